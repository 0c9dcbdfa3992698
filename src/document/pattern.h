#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/umachine.h>

namespace mhs {

class CaseFolding;
struct UpperChar;

// Where an occurrence lies in a text: bytes `begin` up to `end`.
struct Occurrence
{
    std::size_t begin;
    std::size_t end;
};

// How a find text matches: with or without case, and whether the Russian encoding's
// look-alike letters are the ASCII bytes they save as (with -1 in force, "Murkhold" finds
// "Мurkhоld"). Made from matchCase alone where no look-alikes count.
struct Matching
{
    Matching(bool matchCase, bool lookAlikes = false) : matchCase(matchCase), lookAlikes(lookAlikes)
    {
    }
    bool matchCase;
    bool lookAlikes;
};

// A find text prepared once for a search over many texts: no allocation per text examined.
// With matchCase and no look-alikes the bytes are searched as they are. Otherwise the scan
// looks for a rare code point of the find text's form (upper-case without matchCase, the
// look-alikes taken as their bytes), the anchor, found through the last two UTF-8 bytes of
// the characters whose form holds it, and matches whole characters around it. The find text
// must outlive the pattern.
class Pattern
{
public:
    Pattern(std::string_view findText, Matching matching);

    bool empty() const { return m_bytes.empty(); }
    // The first occurrence that starts at or after `from` (a character boundary).
    std::optional<Occurrence> find(std::string_view text, std::size_t from) const
    {
        return m_form == Form::Bytes ? findBytes(text, from) : findIgnoringCase(text, from);
    }
    // The text with every occurrence replaced; nothing when there is none. With `count`, adds
    // the number of occurrences replaced to it.
    std::optional<std::string> replace(std::string_view text, std::string_view replacement,
                                       std::size_t *count = nullptr) const
    {
        if (empty())
            return std::nullopt;
        std::optional<Occurrence> first = find(text, 0);
        if (!first)
            return std::nullopt;
        return replaceFrom(text, first, replacement, count);
    }
    bool matches(std::string_view text) const { return !empty() && find(text, 0).has_value(); }

private:
#if defined(__GNUC__)
    // Sixteen bytes handled at once by the compiler's vector extension.
    using Block = unsigned char __attribute__((vector_size(16)));
#endif

    // Inline, like find and replace above: the table searches call them once per string, and
    // a call into another file for each costs more than a short text's search.
    std::optional<Occurrence> findBytes(std::string_view text, std::size_t from) const
    {
        std::size_t at;
        if (m_searcher) {
            const char *begin = text.data() + from;
            const char *end = text.data() + text.size();
            const char *found = (*m_searcher)(begin, end).first;
            at = found == end ? std::string_view::npos
                              : static_cast<std::size_t>(found - text.data());
        } else {
            at = text.find(m_bytes, from);
        }
        if (at == std::string_view::npos)
            return std::nullopt;
        return Occurrence{at, at + m_bytes.size()};
    }
    std::optional<Occurrence> findIgnoringCase(std::string_view text, std::size_t from) const;
    // The text with the occurrence `first` and every later one replaced; with `count`, adds the
    // number replaced to it.
    std::string replaceFrom(std::string_view text, std::optional<Occurrence> first,
                            std::string_view replacement, std::size_t *count) const;
    static std::size_t findByte(std::string_view text, std::size_t from, char byte);
    void prepareAnchorFilter();
    std::optional<Occurrence> matchAtAnchor(std::string_view text, std::size_t from,
                                            std::size_t anchorStart) const;
    std::optional<Occurrence> matchThrough(std::string_view text, std::size_t from, std::size_t at,
                                           const UpperChar &c, std::size_t j) const;
    std::size_t nextCandidate(const unsigned char *bytes, std::size_t pos, std::size_t size) const;
#if defined(__GNUC__)
    void blockHits(const unsigned char *block, std::uint64_t (&halves)[2]) const;
#endif
    bool isCandidate(const unsigned char *bytes, std::size_t pos) const;
    std::optional<std::size_t> matchFrom(std::string_view text, std::size_t pos,
                                         std::size_t &firstLength) const;

    // What a search compares: the bytes, or each character's upper-case form, its form with
    // the look-alikes taken as their bytes, or both.
    enum class Form : unsigned char { Bytes, Upper, LookAlikes, UpperLookAlikes };
    // The form of the character at `pos`, as CaseFolding::upperCharAt gives it.
    void formAt(std::string_view text, std::size_t pos, UpperChar &out) const;
    std::vector<UChar32> charactersWithForm(UChar32 u) const;

    std::string_view m_bytes;
    Form m_form;
    std::optional<std::boyer_moore_horspool_searcher<std::string_view::const_iterator>> m_searcher;
    const CaseFolding *m_case = nullptr; // for every form but the bytes
    std::vector<UChar32> m_upper;        // the find text's form, for every form but the bytes
    std::array<bool, 256> m_firstLastBytes{};
    // For each of those bytes that is a continuation byte (0x80 to 0xBF): the bytes that
    // precede it in those characters.
    std::array<std::bitset<256>, 64> m_previousBytes{};
#if defined(__GNUC__)
    // The same pairs of last bytes, each byte repeated over a block, while there are few.
    struct LastTwo
    {
        Block last;
        Block previous;
        Block anyPrevious; // all bits set when the character is one byte long
    };
    std::array<LastTwo, 8> m_lastTwo{};
#endif
    std::size_t m_lastTwoCount = 0; // pairs marked, also beyond the capacity of m_lastTwo
    bool m_filtered = false;
    std::size_t m_anchor = 0; // index in m_upper of the code point the scan looks for
    // The anchor characters when they are one or two ASCII bytes.
    std::array<char, 2> m_asciiAnchors{};
    std::size_t m_asciiAnchorCount = 0;
};

} // namespace mhs
