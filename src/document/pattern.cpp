// The scan for a find text: a byte search with matchCase, otherwise a scan for the anchor
// code point followed by a comparison of the characters' forms, character by character.

#include "pattern.h"

#include "casefolding.h"
#include "utf8.h"

#include <algorithm>
#include <cstring>

namespace mhs {

namespace {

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

} // namespace

Pattern::Pattern(std::string_view findText, Matching matching)
    : m_bytes(findText),
      m_form(matching.lookAlikes ? (matching.matchCase ? Form::LookAlikes : Form::UpperLookAlikes)
                                 : (matching.matchCase ? Form::Bytes : Form::Upper))
{
    if (findText.empty())
        return;
    if (m_form == Form::Bytes) {
        // Skipping ahead pays off once the text is a few bytes long; for shorter ones the
        // library's search for the first byte is quicker.
        if (findText.size() >= 4)
            m_searcher.emplace(m_bytes.begin(), m_bytes.end());
        return;
    }
    m_case = &CaseFolding::instance();
    for (std::size_t pos = 0; pos < findText.size();) {
        UpperChar u;
        formAt(findText, pos, u);
        m_upper.insert(m_upper.end(), u.codePoints.begin(), u.codePoints.begin() + u.count);
        pos += u.length;
    }
    prepareAnchorFilter();
}

inline void Pattern::formAt(std::string_view text, std::size_t pos, UpperChar &out) const
{
    if (m_form == Form::Upper) {
        m_case->upperCharAt(text, pos, out);
        return;
    }
    if (m_form == Form::UpperLookAlikes) {
        m_case->upperCharAt(text, pos, out);
        for (int i = 0; i < out.count; ++i)
            out.codePoints[static_cast<std::size_t>(i)] =
                m_case->lookAlikeForm(out.codePoints[static_cast<std::size_t>(i)], true);
        return;
    }
    // With case: each character is itself, a look-alike its byte.
    const auto b = static_cast<unsigned char>(text[pos]);
    out.count = 1;
    if (b < 0x80) {
        out.codePoints[0] = b;
        out.length = 1;
        return;
    }
    const UChar32 c = codePointAt(text, pos, out.length);
    out.codePoints[0] = c < 0 ? InvalidByteBase + b : m_case->lookAlikeForm(c, false);
}

std::vector<UChar32> Pattern::charactersWithForm(UChar32 u) const
{
    if (m_form == Form::Upper)
        return m_case->charactersUpperCasingTo(u);
    return m_case->charactersWithLookAlikeForm(u, m_form == Form::UpperLookAlikes);
}

// The first occurrence that starts at or after `from` (a character boundary).
// The steps of the scan are inline: they serve findIgnoringCase alone, and a call for each
// candidate costs more than the step.

inline std::size_t Pattern::findByte(std::string_view text, std::size_t from, char byte)
{
    const void *found = std::memchr(text.data() + from, byte, text.size() - from);
    return found ? static_cast<std::size_t>(static_cast<const char *>(found) - text.data())
                 : text.size();
}

// Picks the anchor, the code point of the find text's upper-case form that the scan looks
// for: a rare one with few characters upper-casing to it. Marks the last two UTF-8 bytes
// of those characters. Code points above U+FFFF and invalid bytes are never anchors;
// without any other, the text is searched character by character.
void Pattern::prepareAnchorFilter()
{
    constexpr std::size_t FewCharacters = 8; // what the sixteen-byte scan tests at once
    int bestCost = 0;
    for (std::size_t k = 0; k < m_upper.size(); ++k) {
        const UChar32 u = m_upper[k];
        if (u >= 0x10000)
            continue;
        const std::size_t characters = charactersWithForm(u).size();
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
        appendCodePoint(c, encoded);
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
    for (const UChar32 c : charactersWithForm(m_upper[m_anchor]))
        mark(c);
    // One or two ASCII bytes, such as a letter in both cases: the library's byte search
    // is quicker than the general scan.
    if (allAscii)
        m_asciiAnchorCount = asciiCount;
}

// The leftmost match holding the anchor character that starts at `anchorStart`, with that
// character's form giving the anchor code point. Its form may hold it more than once.
inline std::optional<Occurrence> Pattern::matchAtAnchor(std::string_view text, std::size_t from,
                                                        std::size_t anchorStart) const
{
    UpperChar c;
    formAt(text, anchorStart, c);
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
inline std::optional<Occurrence> Pattern::matchThrough(std::string_view text, std::size_t from,
                                                       std::size_t at, const UpperChar &c,
                                                       std::size_t j) const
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
        formAt(text, start, before);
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
        formAt(text, pos, next);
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
inline std::size_t Pattern::nextCandidate(const unsigned char *bytes, std::size_t pos,
                                          std::size_t size) const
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
inline void Pattern::blockHits(const unsigned char *block, std::uint64_t (&halves)[2]) const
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

inline bool Pattern::isCandidate(const unsigned char *bytes, std::size_t pos) const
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
inline std::optional<std::size_t> Pattern::matchFrom(std::string_view text, std::size_t pos,
                                                     std::size_t &firstLength) const
{
    UpperChar c;
    formAt(text, pos, c);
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
        formAt(text, pos, c);
    }
}

std::optional<Occurrence> Pattern::findIgnoringCase(std::string_view text, std::size_t from) const
{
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
            const std::size_t at = m_asciiAnchorCount == 1 ? next[0] : std::min(next[0], next[1]);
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

std::string Pattern::replaceFrom(std::string_view text, std::optional<Occurrence> occurrence,
                                 std::string_view replacement, std::size_t *count) const
{
    std::string result;
    result.reserve(text.size() + replacement.size());
    std::size_t done = 0;
    while (occurrence) {
        result.append(text.substr(done, occurrence->begin - done));
        result.append(replacement);
        done = occurrence->end;
        if (count)
            ++*count;
        occurrence = find(text, done);
    }
    result.append(text.substr(done));
    return result;
}

} // namespace mhs
