#include "findreplace.h"

#include "stringtable.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <iterator>
#include <thread>
#include <utility>

namespace mhs {

namespace {

// A byte that is not part of valid UTF-8 stands for itself: it gets a value above every code
// point, so it only ever matches the same byte.
constexpr UChar32 InvalidByteBase = 0x110000;

// One character of a text with its upper-case form: full case mappings give at most three
// code points ("ﬃ" -> "FFI", "ΐ" -> three).
struct UpperChar
{
    std::array<UChar32, 3> codePoints;
    int count;
    std::size_t length; // bytes of the character in the text
};

// Decodes the character at `pos` (below s.size()). Overlong forms, surrogates and values
// above U+10FFFF are invalid; an invalid sequence yields its first byte alone.
UChar32 decodeUtf8(std::string_view s, std::size_t pos, std::size_t &length)
{
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byteAt(pos);
    length = 1;
    if (b0 < 0x80)
        return b0;
    std::size_t need = 0;
    UChar32 c = 0;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        c = b0 & 0x0F;
        if (b0 == 0xE0)
            low = 0xA0;
        else if (b0 == 0xED)
            high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        c = b0 & 0x07;
        if (b0 == 0xF0)
            low = 0x90;
        else if (b0 == 0xF4)
            high = 0x8F;
    } else {
        return InvalidByteBase + b0;
    }
    if (s.size() - pos <= need)
        return InvalidByteBase + b0; // cut short by the end of the text
    for (std::size_t i = 1; i <= need; ++i) {
        const unsigned char b = byteAt(pos + i);
        if (b < low || b > high)
            return InvalidByteBase + b0;
        low = 0x80;
        high = 0xBF;
        c = (c << 6) | (b & 0x3F);
    }
    length = need + 1;
    return c;
}

// Upper-case data of the code points below U+10000, worked out once from ICU so that the
// search loops need no library call per character. (No character above U+FFFF upper-cases
// into that range or the other way round, and none has a special full mapping.)
struct CaseTables
{
    // The simple upper case of each code point, or Special where the full mapping differs
    // (sharp s, ligatures, some Greek and Armenian letters: about a hundred).
    static constexpr UChar32 Special = -1;
    std::vector<UChar32> upper;
    // (code point of the upper-case form, code point), sorted, for every code point whose
    // form is not just itself: with a code point's own form, the characters whose form holds
    // a given code point.
    std::vector<std::pair<UChar32, UChar32>> byContainedUpper;
};

int icuFullUpper(UChar32 c, std::array<UChar32, 3> &out)
{
    UChar source[2];
    int32_t sourceLength = 0;
    U16_APPEND_UNSAFE(source, sourceLength, c);
    UChar upper[16];
    UErrorCode error = U_ZERO_ERROR;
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

const CaseTables &caseTables()
{
    static const CaseTables tables = [] {
        CaseTables t;
        t.upper.resize(0x10000);
        for (UChar32 c = 0; c < 0x10000; ++c) {
            const auto index = static_cast<std::size_t>(c);
            if (U_IS_SURROGATE(c)) {
                t.upper[index] = c;
                continue;
            }
            std::array<UChar32, 3> full;
            const int count = icuFullUpper(c, full);
            t.upper[index] =
                (count == 1 && full[0] == u_toupper(c)) ? full[0] : CaseTables::Special;
            if (count != 1 || full[0] != c) {
                for (int i = 0; i < count; ++i) {
                    const UChar32 u = full[static_cast<std::size_t>(i)];
                    if (std::find(full.begin(), full.begin() + i, u) == full.begin() + i)
                        t.byContainedUpper.emplace_back(u, c);
                }
            }
        }
        std::sort(t.byContainedUpper.begin(), t.byContainedUpper.end());
        return t;
    }();
    return tables;
}

void fullUpperCase(UChar32 c, UpperChar &out)
{
    if (c < 0x10000) {
        const UChar32 simple = caseTables().upper[static_cast<std::size_t>(c)];
        if (simple != CaseTables::Special) {
            out.codePoints[0] = simple;
            out.count = 1;
            return;
        }
    }
    out.count = icuFullUpper(c, out.codePoints);
}

inline UChar32 asciiUpper(unsigned char b)
{
    return (b >= 'a' && b <= 'z') ? b - ('a' - 'A') : b;
}

// Filled in place: copying a partly written UpperChar costs more than the lookup.
inline void upperCharAt(std::string_view s, std::size_t pos, UpperChar &u)
{
    const auto b = static_cast<unsigned char>(s[pos]);
    if (b < 0x80) {
        u.codePoints[0] = asciiUpper(b);
        u.count = 1;
        u.length = 1;
        return;
    }
    const UChar32 c = decodeUtf8(s, pos, u.length);
    if (c >= InvalidByteBase) {
        u.codePoints[0] = c;
        u.count = 1;
    } else {
        fullUpperCase(c, u);
    }
}

#if defined(__GNUC__)
// Sixteen bytes handled at once by the compiler's vector extension.
using Block = unsigned char __attribute__((vector_size(16)));
#endif

struct Occurrence
{
    std::size_t begin;
    std::size_t end;
};

inline void appendUtf8(UChar32 c, std::string &out)
{
    char bytes[4];
    int32_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, c);
    out.append(bytes, static_cast<std::size_t>(length));
}

// The start of the character that ends with the byte at `end`, not before `from` (a character
// boundary), or npos when that byte does not end a character that starts there.
std::size_t characterEndingAt(std::string_view text, std::size_t from, std::size_t end)
{
    if (static_cast<unsigned char>(text[end]) < 0x80)
        return end;
    for (std::size_t back = 1; back <= 3 && end >= from + back; ++back) {
        const std::size_t start = end - back;
        const auto b = static_cast<unsigned char>(text[start]);
        if (b >= 0x80 && b <= 0xBF)
            continue; // a continuation byte: the start lies further back
        std::size_t length;
        decodeUtf8(text, start, length); // an invalid sequence has length 1
        return length == back + 1 ? start : std::string_view::npos;
    }
    return std::string_view::npos;
}

// The start of the character that ends just before `pos`; `pos` and `from` (not after it)
// are character boundaries. A valid sequence is unambiguous read backwards: its lead byte
// always starts a character, so a continuation byte without one is a character of its own.
std::size_t characterBefore(std::string_view text, std::size_t from, std::size_t pos)
{
    if (static_cast<unsigned char>(text[pos - 1]) < 0x80)
        return pos - 1;
    for (std::size_t back = 1; back <= 4 && pos >= from + back; ++back) {
        const std::size_t start = pos - back;
        const auto b = static_cast<unsigned char>(text[start]);
        if (b >= 0x80 && b <= 0xBF)
            continue;
        std::size_t length;
        decodeUtf8(text, start, length);
        return length == back ? start : pos - 1;
    }
    return pos - 1;
}

// Calls `f` for each code point whose upper-case form holds `u` (below U+10000).
template <typename F> void forEachCharacterUpperCasingTo(UChar32 u, F &&f)
{
    UpperChar own;
    fullUpperCase(u, own);
    if (std::find(own.codePoints.begin(), own.codePoints.begin() + own.count, u) !=
        own.codePoints.begin() + own.count)
        f(u);
    const auto &index = caseTables().byContainedUpper;
    const auto range =
        std::equal_range(index.begin(), index.end(), std::make_pair(u, UChar32{0}),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second != u)
            f(it->second);
    }
}

// A guess at how common an upper-case code point is in the games' texts, higher for more
// common ones. Blanks and the frequent letters of western languages make poor anchors for
// the scan; anything else is rarer.
int commonness(UChar32 u)
{
    if (u == ' ')
        return 100;
    if (u >= 'A' && u <= 'Z') {
        static constexpr char byFrequency[] = "ETAOINSHRDLCUMWFGYPBVKJXQZ";
        return 90 - static_cast<int>(std::strchr(byFrequency, static_cast<char>(u)) - byFrequency);
    }
    if (u >= '0' && u <= '9')
        return 50;
    return u < 0x80 ? 45 : 60;
}

// The find text prepared once for a search over many texts: no allocation per text examined.
class Pattern
{
public:
    Pattern(std::string_view findText, bool matchCase) : m_bytes(findText), m_matchCase(matchCase)
    {
        if (findText.empty())
            return;
        if (matchCase) {
            // Skipping ahead pays off once the text is a few bytes long; for shorter ones the
            // library's search for the first byte is quicker.
            if (findText.size() >= 4)
                m_searcher.emplace(m_bytes.begin(), m_bytes.end());
            return;
        }
        for (std::size_t pos = 0; pos < findText.size();) {
            UpperChar u;
            upperCharAt(findText, pos, u);
            m_upper.insert(m_upper.end(), u.codePoints.begin(), u.codePoints.begin() + u.count);
            pos += u.length;
        }
        prepareAnchorFilter();
    }

    bool empty() const { return m_bytes.empty(); }

    // The first occurrence that starts at or after `from` (a character boundary).
    std::optional<Occurrence> find(std::string_view text, std::size_t from) const
    {
        if (m_matchCase)
            return findBytes(text, from);
        if (!m_filtered) {
            for (std::size_t pos = from; pos < text.size();) {
                std::size_t length;
                if (const auto end = matchFrom(text, pos, length))
                    return Occurrence{pos, *end};
                pos += length;
            }
            return std::nullopt;
        }
        // Only characters whose last bytes can end an anchor character are decoded. A match
        // holding an earlier anchor character never starts later, so the first anchor
        // character with a match gives the leftmost one.
        if (m_asciiAnchorCount > 0) {
            std::array<std::size_t, 2> next{};
            for (std::size_t i = 0; i < m_asciiAnchorCount; ++i)
                next[i] = findByte(text, from, m_asciiAnchors[i]);
            for (;;) {
                const std::size_t at =
                    m_asciiAnchorCount == 1 ? next[0] : std::min(next[0], next[1]);
                if (at >= text.size())
                    return std::nullopt;
                if (const auto occurrence = matchAtAnchor(text, from, at))
                    return occurrence;
                for (std::size_t i = 0; i < m_asciiAnchorCount; ++i) {
                    if (next[i] == at)
                        next[i] = findByte(text, at + 1, m_asciiAnchors[i]);
                }
            }
        }
        const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
        const std::size_t size = text.size();
        for (std::size_t end = nextCandidate(bytes, from, size); end < size;
             end = nextCandidate(bytes, end + 1, size)) {
            const std::size_t start = characterEndingAt(text, from, end);
            if (start == std::string_view::npos)
                continue;
            if (const auto occurrence = matchAtAnchor(text, from, start))
                return occurrence;
        }
        return std::nullopt;
    }

    // The text with every occurrence replaced; nothing when there is none.
    std::optional<std::string> replace(std::string_view text, std::string_view replacement) const
    {
        if (empty())
            return std::nullopt;
        auto occurrence = find(text, 0);
        if (!occurrence)
            return std::nullopt;
        std::string result;
        result.reserve(text.size() + replacement.size());
        std::size_t done = 0;
        while (occurrence) {
            result.append(text.substr(done, occurrence->begin - done));
            result.append(replacement);
            done = occurrence->end;
            occurrence = find(text, done);
        }
        result.append(text.substr(done));
        return result;
    }

    bool matches(std::string_view text) const { return !empty() && find(text, 0).has_value(); }

private:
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

    static std::size_t findByte(std::string_view text, std::size_t from, char byte)
    {
        const void *found = std::memchr(text.data() + from, byte, text.size() - from);
        return found ? static_cast<std::size_t>(static_cast<const char *>(found) - text.data())
                     : text.size();
    }

    // Picks the anchor, the code point of the find text's upper-case form that the scan looks
    // for: a rare one with few characters upper-casing to it. Marks the last two UTF-8 bytes
    // of those characters. Code points above U+FFFF and invalid bytes are never anchors;
    // without any other, the text is searched character by character.
    void prepareAnchorFilter()
    {
        constexpr std::size_t FewCharacters = 8; // what the sixteen-byte scan tests at once
        int bestCost = 0;
        for (std::size_t k = 0; k < m_upper.size(); ++k) {
            const UChar32 u = m_upper[k];
            if (u >= 0x10000)
                continue;
            std::size_t characters = 0;
            forEachCharacterUpperCasingTo(u, [&](UChar32) { ++characters; });
            const int cost = (characters > FewCharacters ? 1000 : 0) + 16 * commonness(u) +
                             static_cast<int>(std::min<std::size_t>(characters, 15));
            if (!m_filtered || cost < bestCost) {
                bestCost = cost;
                m_anchor = k;
                m_filtered = true;
            }
        }
        if (!m_filtered)
            return;
        std::string encoded;
        bool allAscii = true;
        std::size_t asciiCount = 0;
        const auto mark = [&](UChar32 c) {
            encoded.clear();
            appendUtf8(c, encoded);
            const auto last = static_cast<unsigned char>(encoded.back());
            const bool hasPrevious = encoded.size() > 1;
            const unsigned char previous =
                hasPrevious ? static_cast<unsigned char>(encoded.end()[-2]) : 0;
            if (hasPrevious ? m_previousBytes[last - 0x80u].test(previous) : m_firstLastBytes[last])
                return; // already marked
            m_firstLastBytes[last] = true;
            if (hasPrevious) {
                m_previousBytes[last - 0x80u].set(previous);
                allAscii = false;
            } else if (asciiCount < m_asciiAnchors.size()) {
                m_asciiAnchors[asciiCount] = static_cast<char>(last);
                ++asciiCount;
            } else {
                allAscii = false;
            }
#if defined(__GNUC__)
            if (m_lastTwoCount < m_lastTwo.size()) {
                LastTwo &pair = m_lastTwo[m_lastTwoCount];
                std::memset(&pair.last, last, sizeof pair.last);
                std::memset(&pair.previous, previous, sizeof pair.previous);
                std::memset(&pair.anyPrevious, hasPrevious ? 0 : 0xFF, sizeof pair.anyPrevious);
            }
#endif
            ++m_lastTwoCount;
        };
        forEachCharacterUpperCasingTo(m_upper[m_anchor], mark);
        // One or two ASCII bytes, such as a letter in both cases: the library's byte search
        // is quicker than the general scan.
        if (allAscii)
            m_asciiAnchorCount = asciiCount;
    }

    // The leftmost match holding the anchor character that starts at `anchorStart`, with that
    // character's form giving the anchor code point. Its form may hold it more than once.
    std::optional<Occurrence> matchAtAnchor(std::string_view text, std::size_t from,
                                            std::size_t anchorStart) const
    {
        UpperChar c;
        upperCharAt(text, anchorStart, c);
        std::optional<Occurrence> best;
        for (std::size_t j = 0; j < static_cast<std::size_t>(c.count) && j <= m_anchor; ++j) {
            if (c.codePoints[j] != m_upper[m_anchor])
                continue;
            const auto occurrence = matchThrough(text, from, anchorStart, c, j);
            if (occurrence && (!best || occurrence->begin < best->begin))
                best = occurrence;
        }
        return best;
    }

    // The match in which code point `j` of the character `c` at `at` is the anchor: whole
    // characters before it give the find text's form up to the anchor, and whole characters
    // from it the rest, none of them before `from`.
    std::optional<Occurrence> matchThrough(std::string_view text, std::size_t from, std::size_t at,
                                           const UpperChar &c, std::size_t j) const
    {
        // The anchor character's form lies wholly in the match, also before the anchor.
        for (std::size_t i = 0; i < j; ++i) {
            if (c.codePoints[i] != m_upper[m_anchor - j + i])
                return std::nullopt;
        }
        std::size_t start = at;
        for (std::size_t need = m_anchor - j; need > 0;) {
            if (start <= from)
                return std::nullopt;
            start = characterBefore(text, from, start);
            UpperChar before;
            upperCharAt(text, start, before);
            const auto count = static_cast<std::size_t>(before.count);
            if (count > need)
                return std::nullopt; // the match would start inside this character's form
            need -= count;
            for (std::size_t i = 0; i < count; ++i) {
                if (before.codePoints[i] != m_upper[need + i])
                    return std::nullopt;
            }
        }
        const std::size_t n = m_upper.size();
        std::size_t matched = m_anchor;
        const auto count = static_cast<std::size_t>(c.count);
        if (matched + (count - j) > n)
            return std::nullopt;
        for (std::size_t i = j; i < count; ++i) {
            if (c.codePoints[i] != m_upper[matched++])
                return std::nullopt;
        }
        std::size_t pos = at + c.length;
        UpperChar next;
        while (matched < n) {
            if (pos >= text.size())
                return std::nullopt;
            upperCharAt(text, pos, next);
            const auto nextCount = static_cast<std::size_t>(next.count);
            if (matched + nextCount > n)
                return std::nullopt;
            for (std::size_t i = 0; i < nextCount; ++i) {
                if (next.codePoints[i] != m_upper[matched + i])
                    return std::nullopt;
            }
            matched += nextCount;
            pos += next.length;
        }
        return Occurrence{start, pos};
    }

    // The position of the next byte at or after `pos` that can end an anchor character, or
    // `size`. With few such characters, sixteen bytes are tested at a time.
    std::size_t nextCandidate(const unsigned char *bytes, std::size_t pos, std::size_t size) const
    {
#if defined(__GNUC__)
        if (m_lastTwoCount <= m_lastTwo.size() && size > 16) {
            if (pos == 0) {
                if (isCandidate(bytes, 0))
                    return 0;
                pos = 1;
            }
            while (pos < size) {
                // A block needs the byte before it; the last one may overlap the one before.
                const std::size_t block = std::min(pos, size - 16);
                std::uint64_t halves[2];
                blockHits(bytes + block, halves);
                for (std::size_t half = 0; half < 2; ++half) {
                    for (std::uint64_t bits = halves[half]; bits != 0; bits &= bits - 1) {
                        const std::size_t at =
                            block + 8 * half + static_cast<std::size_t>(__builtin_ctzll(bits)) / 8;
                        if (at >= pos && isCandidate(bytes, at))
                            return at;
                    }
                }
                pos = block + 16;
            }
            return size;
        }
#endif
        for (; pos < size; ++pos) {
            if (isCandidate(bytes, pos))
                return pos;
        }
        return size;
    }

#if defined(__GNUC__)
    // The high bit of byte i of the two halves is set when the byte block[i] and the one
    // before it are the last two bytes of an anchor character; false hits are possible and are
    // sorted out by isCandidate.
    void blockHits(const unsigned char *block, std::uint64_t (&halves)[2]) const
    {
        Block here, previous;
        std::memcpy(&here, block, 16);
        std::memcpy(&previous, block - 1, 16);
        Block hits = {};
        for (std::size_t i = 0; i < m_lastTwoCount; ++i) {
            const LastTwo &c = m_lastTwo[i];
            hits |= reinterpret_cast<Block>(here == c.last) &
                    (reinterpret_cast<Block>(previous == c.previous) | c.anyPrevious);
        }
        std::memcpy(halves, &hits, 16);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        halves[0] = __builtin_bswap64(halves[0]);
        halves[1] = __builtin_bswap64(halves[1]);
#endif
        halves[0] &= 0x8080808080808080u;
        halves[1] &= 0x8080808080808080u;
    }
#endif

    bool isCandidate(const unsigned char *bytes, std::size_t pos) const
    {
        const unsigned char b = bytes[pos];
        if (!m_firstLastBytes[b])
            return false;
        // A continuation byte also needs the byte before it to fit: Cyrillic letters, for one,
        // share last bytes with letters of other blocks.
        return b < 0x80 || (pos > 0 && m_previousBytes[b - 0x80u].test(bytes[pos - 1]));
    }

    // The end of a match at `pos`, when the upper-case form of whole characters from there
    // equals the find text's. `firstLength` gets the length of the character at `pos`.
    std::optional<std::size_t> matchFrom(std::string_view text, std::size_t pos,
                                         std::size_t &firstLength) const
    {
        UpperChar c;
        upperCharAt(text, pos, c);
        firstLength = c.length;
        const std::size_t n = m_upper.size();
        std::size_t matched = 0;
        for (;;) {
            const auto count = static_cast<std::size_t>(c.count);
            if (matched + count > n)
                return std::nullopt; // the match would end inside this character's form
            for (std::size_t i = 0; i < count; ++i) {
                if (c.codePoints[i] != m_upper[matched + i])
                    return std::nullopt;
            }
            matched += count;
            pos += c.length;
            if (matched == n)
                return pos;
            if (pos >= text.size())
                return std::nullopt;
            upperCharAt(text, pos, c);
        }
    }

    std::string_view m_bytes;
    bool m_matchCase;
    std::optional<std::boyer_moore_horspool_searcher<std::string_view::const_iterator>> m_searcher;
    std::vector<UChar32> m_upper; // upper-case form of the find text, without matchCase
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

} // namespace

bool textMatches(std::string_view text, std::string_view findText, bool matchCase)
{
    return Pattern(findText, matchCase).matches(text);
}

std::string replaceOccurrences(std::string_view text, std::string_view findText,
                               std::string_view replacement, bool matchCase)
{
    if (auto replaced = Pattern(findText, matchCase).replace(text, replacement))
        return std::move(*replaced);
    return std::string(text);
}

std::size_t countOccurrences(std::string_view text, std::string_view findText, bool matchCase)
{
    const Pattern pattern(findText, matchCase);
    std::size_t count = 0;
    if (pattern.empty())
        return count;
    for (auto found = pattern.find(text, 0); found; found = pattern.find(text, found->end))
        ++count;
    return count;
}

std::optional<std::size_t> findString(const StringTable &table, std::size_t fromRow, bool forward,
                                      std::string_view findText, bool matchCase)
{
    const Pattern pattern(findText, matchCase);
    const std::size_t lastRow = table.size(); // grid rows run from 1 to the string count
    if (pattern.empty() || lastRow == 0)
        return std::nullopt;
    if (forward) {
        if (fromRow >= lastRow)
            return std::nullopt;
        for (std::size_t row = fromRow + 1; row <= lastRow; ++row) {
            if (pattern.matches(table.text(row - 1)))
                return row;
        }
        return std::nullopt;
    }
    // A row past the end can be left behind when the table became shorter: the search then
    // starts at the last row that exists.
    std::size_t row = fromRow > lastRow ? lastRow : (fromRow == 0 ? 0 : fromRow - 1);
    for (; row >= 1; --row) {
        if (pattern.matches(table.text(row - 1)))
            return row;
    }
    return std::nullopt;
}

std::vector<StringChange> replaceInTable(const StringTable &table, std::string_view findText,
                                         std::string_view replacement, bool matchCase)
{
    const Pattern pattern(findText, matchCase);
    const auto replaceRange = [&](std::size_t first, std::size_t last,
                                  std::vector<StringChange> &changes) {
        for (std::size_t index = first; index < last; ++index) {
            if (auto replaced = pattern.replace(table.text(index), replacement))
                changes.push_back({index, std::move(*replaced)});
        }
    };

    // A table of a million strings is shared out among the processor's cores, each part
    // searched on its own thread; the changes are joined in table order before returning.
    constexpr std::size_t StringsPerThread = 100000;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t parts = std::min({cores, std::size_t(8), table.size() / StringsPerThread});
    if (parts < 2) {
        std::vector<StringChange> changes;
        replaceRange(0, table.size(), changes);
        return changes;
    }
    std::vector<std::vector<StringChange>> partChanges(parts);
    std::vector<std::exception_ptr> failures(parts);
    std::vector<std::thread> threads;
    threads.reserve(parts - 1);
    const std::size_t partSize = (table.size() + parts - 1) / parts;
    for (std::size_t part = 1; part < parts; ++part) {
        threads.emplace_back([&, part] {
            try {
                replaceRange(part * partSize, std::min(table.size(), (part + 1) * partSize),
                             partChanges[part]);
            } catch (...) {
                failures[part] = std::current_exception();
            }
        });
    }
    try {
        replaceRange(0, partSize, partChanges[0]);
    } catch (...) {
        failures[0] = std::current_exception();
    }
    for (std::thread &thread : threads)
        thread.join();
    for (const std::exception_ptr &failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }

    std::size_t total = 0;
    for (const std::vector<StringChange> &changes : partChanges)
        total += changes.size();
    std::vector<StringChange> changes = std::move(partChanges[0]);
    changes.reserve(total);
    for (std::size_t part = 1; part < parts; ++part)
        std::move(partChanges[part].begin(), partChanges[part].end(), std::back_inserter(changes));
    return changes;
}

} // namespace mhs
