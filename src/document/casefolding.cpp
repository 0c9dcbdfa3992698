/*
 * Builds tables from ICU's upper-casing and answers two reverse questions: which characters have a
 * given one in their upper case, and which take a given form once Russian look-alikes are folded
 * together. The constructor fills a forward table for U+0000 to U+FFFF, a sorted list of pairs for
 * the way back and the look-alike forms of 256 characters from FirstCyrillic. The look-alike query
 * builds on the upper-case query, and instance() shares one constant object.
 */
#include "casefolding.h"

#include "russian.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>

namespace mhs {

const CaseFolding &CaseFolding::instance()
{
    // Built on the first call; the language makes this initialization happen once even when
    // threads race for it.
    static const CaseFolding folding;
    return folding;
}

CaseFolding::CaseFolding() : m_simpleUpper(0x10000)
{
    for (UChar32 c = 0; c < 0x10000; ++c) {
        const auto index = static_cast<std::size_t>(c);
        if (U_IS_SURROGATE(c)) {
            m_simpleUpper[index] = c;
            continue;
        }
        std::array<UChar32, 3> full;
        const int count = fullMapping(c, full);
        // Special marks what one simple mapping cannot express: ß becomes "SS", so its count is 2.
        m_simpleUpper[index] = (count == 1 && full[0] == u_toupper(c)) ? full[0] : Special;
        if (count != 1 || full[0] != c) {
            for (int i = 0; i < count; ++i) {
                const UChar32 u = full[static_cast<std::size_t>(i)];
                // Records a repeated letter once: the "SS" of ß gives a single pair of S and ß.
                if (std::find(full.begin(), full.begin() + i, u) == full.begin() + i)
                    m_byContainedUpper.emplace_back(u, c);
            }
        }
    }
    // equal_range in charactersUpperCasingTo needs this order.
    std::sort(m_byContainedUpper.begin(), m_byContainedUpper.end());

    for (auto &forms : m_lookAlikes) {
        for (std::size_t i = 0; i < forms.size(); ++i)
            forms[i] = FirstCyrillic + static_cast<UChar32>(i);
    }
    for (UChar32 c = FirstCyrillic; c < FirstCyrillic + 256; ++c) {
        const auto byte =
            static_cast<unsigned char>(russianLookAlikeByte(static_cast<char32_t>(c)));
        if (!byte)
            continue;
        m_lookAlikes[0][static_cast<std::size_t>(c - FirstCyrillic)] = byte;
        const UChar32 upper = m_simpleUpper[static_cast<std::size_t>(c)];
        // For a lower-case look-alike the capital's slot is filled: Cyrillic es with byte c (0x63)
        // gives C (0x43) at its capital. That capital must lie within the 256 characters.
        m_lookAlikes[1][static_cast<std::size_t>(upper - FirstCyrillic)] =
            byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte;
    }
}

int CaseFolding::fullMapping(UChar32 c, std::array<UChar32, 3> &out)
{
    UChar source[2];
    int32_t sourceLength = 0;
    U16_APPEND_UNSAFE(source, sourceLength, c);
    UChar upper[16];
    UErrorCode error = U_ZERO_ERROR;
    // The empty locale name selects ICU's root rules, so the result does not depend on the
    // system's language.
    const int32_t n = u_strToUpper(upper, 16, source, sourceLength, "", &error);
    int count = 0;
    if (U_SUCCESS(error)) {
        for (int32_t i = 0; i < n && count < 3;) {
            UChar32 u;
            U16_NEXT(upper, i, n, u);
            out[static_cast<std::size_t>(count++)] = u;
        }
    }
    if (count == 0) {
        out[0] = c;
        count = 1;
    }
    return count;
}

std::vector<UChar32> CaseFolding::charactersUpperCasingTo(UChar32 u) const
{
    std::vector<UChar32> characters;
    UpperChar form;
    fullUpperCase(u, form);
    // The pairs leave out characters that upper-case to themselves, so u is added here: S
    // qualifies, s does not.
    if (std::find(form.codePoints.begin(), form.codePoints.begin() + form.count, u) !=
        form.codePoints.begin() + form.count)
        characters.push_back(u);
    const auto range = std::equal_range(
        m_byContainedUpper.begin(), m_byContainedUpper.end(), std::make_pair(u, UChar32{0}),
        [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second != u)
            characters.push_back(it->second);
    }
    return characters;
}

std::vector<UChar32> CaseFolding::charactersWithLookAlikeForm(UChar32 u, bool upper) const
{
    const auto charactersWithForm = [&](UChar32 v) {
        return upper ? charactersUpperCasingTo(v) : std::vector<UChar32>{v};
    };
    std::vector<UChar32> characters;
    // A character whose own form differs from u is left out, even if it is u itself.
    if (lookAlikeForm(u, upper) == u)
        characters = charactersWithForm(u);
    for (UChar32 v = FirstCyrillic; v < FirstCyrillic + 256; ++v) {
        if (v != u && lookAlikeForm(v, upper) == u) {
            for (const UChar32 c : charactersWithForm(v)) {
                if (std::find(characters.begin(), characters.end(), c) == characters.end())
                    characters.push_back(c);
            }
        }
    }
    return characters;
}

} // namespace mhs
