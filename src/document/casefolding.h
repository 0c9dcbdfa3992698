#pragma once

#include "utf8.h"

#include <unicode/umachine.h>

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace mhs {

// A byte that is not part of valid UTF-8 stands for itself: it gets a value above every code
// point, so it only ever matches the same byte.
inline constexpr UChar32 InvalidByteBase = 0x110000;

// One character of a text with its upper-case form: full case mappings give at most three
// code points ("ﬃ" -> "FFI", "ΐ" -> three).
struct UpperChar
{
    std::array<UChar32, 3> codePoints;
    int count;
    std::size_t length; // bytes of the character in the text
};

// The upper-case forms that matching without case compares: Unicode's full upper-case
// mappings in the root locale, no language rules, taken character by character. The data of
// the code points below U+10000 is worked out once from ICU, so that the search loops need no
// library call per character. (No character above U+FFFF upper-cases into that range or the
// other way round, and none has a special full mapping.)
class CaseFolding
{
public:
    // The one instance, its tables built on first use.
    static const CaseFolding &instance();

    // The character at `pos` (below text.size()) and its form. Filled in place: copying a
    // partly written UpperChar costs more than the lookup.
    void upperCharAt(std::string_view text, std::size_t pos, UpperChar &out) const
    {
        const auto b = static_cast<unsigned char>(text[pos]);
        if (b < 0x80) {
            out.codePoints[0] = (b >= 'a' && b <= 'z') ? b - ('a' - 'A') : b;
            out.count = 1;
            out.length = 1;
            return;
        }
        const UChar32 c = codePointAt(text, pos, out.length);
        if (c < 0) {
            out.codePoints[0] = InvalidByteBase + b;
            out.count = 1;
            return;
        }
        fullUpperCase(c, out);
    }

    // The code points whose form holds `u` (below U+10000), `u` itself first when its own
    // form holds it.
    std::vector<UChar32> charactersUpperCasingTo(UChar32 u) const;

    // Under the Russian encoding, whose twenty look-alike letters are the same to the game as
    // the ASCII bytes they save as: a code point with a look-alike taken as its byte. With
    // `upper`, `u` is an upper-case form and so is the result: Ъ, the upper case of ъ, is B,
    // since Ъ saves as b; У, the upper case of у (y), is Y.
    UChar32 lookAlikeForm(UChar32 u, bool upper) const
    {
        return u >= FirstCyrillic && u < FirstCyrillic + 256
                   ? m_lookAlikes[upper][static_cast<std::size_t>(u - FirstCyrillic)]
                   : u;
    }
    // The code points (below U+10000) whose form, look-alikes taken as their bytes, holds `u`;
    // with `upper`, of the upper-case form.
    std::vector<UChar32> charactersWithLookAlikeForm(UChar32 u, bool upper) const;

private:
    CaseFolding();
    // The form of a code point: codePoints and count of `out`.
    void fullUpperCase(UChar32 c, UpperChar &out) const
    {
        if (c < 0x10000) {
            const UChar32 simple = m_simpleUpper[static_cast<std::size_t>(c)];
            if (simple != Special) {
                out.codePoints[0] = simple;
                out.count = 1;
                return;
            }
        }
        out.count = fullMapping(c, out.codePoints);
    }
    // ICU's full upper-case mapping of `c`; returns the number of code points.
    static int fullMapping(UChar32 c, std::array<UChar32, 3> &out);

    // The simple upper case of each code point below U+10000, or Special where the full
    // mapping differs (sharp s, ligatures, some Greek and Armenian letters: about a hundred).
    static constexpr UChar32 Special = -1;
    std::vector<UChar32> m_simpleUpper;
    // (code point of the upper-case form, code point), sorted, for every code point whose
    // form is not just itself: with a code point's own form, the characters whose form holds
    // a given code point.
    std::vector<std::pair<UChar32, UChar32>> m_byContainedUpper;
    // lookAlikeForm by code point of the Cyrillic block, without and with `upper`.
    static constexpr UChar32 FirstCyrillic = 0x400;
    std::array<std::array<UChar32, 256>, 2> m_lookAlikes{};
};

} // namespace mhs
