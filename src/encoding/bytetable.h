#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace mhs {

// The UTF-8 form of one byte of a single-byte encoding. Decoders copy all four bytes and
// advance by the length, which spares a branch per byte.
struct Utf8Char
{
    char bytes[4] = {};
    unsigned char length = 0;
};

// By byte: what an encoding that decodes byte by byte gives it. Every length is 1 to 4.
using ByteTable = std::array<Utf8Char, 256>;

// Bytes that stand for themselves (UTF-8 read unchecked).
inline const ByteTable &identityByteTable()
{
    static const ByteTable table = [] {
        ByteTable t{};
        for (int b = 0; b < 256; ++b)
            t[static_cast<std::size_t>(b)] = Utf8Char{{static_cast<char>(b)}, 1};
        return t;
    }();
    return table;
}

// A byte's text of one to three bytes with its length in the byte after them, as one word:
// a walk stores the whole word and advances by the length, which spares a branch and a
// second load per byte.
using PackedUtf8 = std::uint32_t;
using PackedByteTable = std::array<PackedUtf8, 256>;

inline PackedUtf8 packUtf8(std::string_view text)
{
    char bytes[4] = {};
    text.copy(bytes, 3);
    bytes[3] = static_cast<char>(text.size());
    PackedUtf8 word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

inline std::size_t packedLength(PackedUtf8 word)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return word & 0xFF;
#else
    return word >> 24;
#endif
}

// The texts of `bytes` from `out` on, by `table`; gives the end of what it wrote. It may
// write up to three bytes past that end, which the caller leaves room for.
inline char *appendPacked(const PackedByteTable &table, std::string_view bytes, char *out)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const unsigned char *const end = p + bytes.size();
    const auto store = [&out, &table](unsigned char byte) {
        const PackedUtf8 word = table[byte];
        std::memcpy(out, &word, sizeof word);
        out += packedLength(word);
    };
    // Four bytes a step: a quarter of the loop's own work.
    for (; end - p >= 4; p += 4) {
        store(p[0]);
        store(p[1]);
        store(p[2]);
        store(p[3]);
    }
    for (; p < end; ++p)
        store(*p);
    return out;
}

// UTF-8 text to single bytes by pairs of consecutive bytes: the entry for a byte and the one
// before it (at pairIndex) says what that byte completes, up to two bytes to write and how
// many, and whether the walk stops there. A byte that may begin a character of two bytes
// writes nothing until the next one decides; the walk then needs no branch per character.
using PairEntry = std::uint32_t;
using PairTable = std::vector<PairEntry>; // 65536 entries, at pairIndex

// The walk stops at the byte, having written what the entry holds; it stops at the byte
// before, which began a character that it cannot take; the second byte of a character of
// three, which the caller decides.
constexpr unsigned PairStop = 4;
constexpr unsigned PairStopBefore = 8;
constexpr unsigned PairThreeBytes = 16;

// By byte before, a row of 256 entries.
constexpr std::size_t pairIndex(unsigned char before, unsigned char byte)
{
    return static_cast<std::size_t>(before) << 8 | byte;
}

// `bytes` (at most two) to write, and the flags. The count is in the top two bits and the
// flags below them, so that the walk gets each with one step.
inline PairEntry makePairEntry(std::string_view bytes, unsigned flags = 0)
{
    PairEntry entry = static_cast<PairEntry>(bytes.size()) << 30 | flags << 22;
    for (std::size_t i = 0; i < bytes.size() && i < 2; ++i)
        entry |= static_cast<PairEntry>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return entry;
}
constexpr PairEntry PairFlagBits = (PairStop | PairStopBefore | PairThreeBytes) << 22;

// The count of bytes to write and the flags.
inline unsigned pairInfo(PairEntry entry)
{
    return entry >> 30 | (entry & PairFlagBits) >> 22;
}

// The bytes that an entry writes.
inline std::string pairBytes(PairEntry entry)
{
    const char bytes[2] = {static_cast<char>(entry & 0xFF), static_cast<char>(entry >> 8 & 0xFF)};
    return std::string(bytes, entry >> 30);
}

// A pair table in the form the walk reads: the bytes before that give the same entry with
// every byte share one row, which keeps what the walk reads within the processor's nearest
// cache (a few kinds of byte before matter: those that begin a character, and CR).
struct PairWalk
{
    explicit PairWalk(const PairTable &pairs)
    {
        for (unsigned before = 0; before < 256; ++before) {
            const auto row = pairs.begin() + static_cast<std::ptrdiff_t>(
                                                 pairIndex(static_cast<unsigned char>(before), 0));
            // Rows of different kinds mostly differ in their first entries.
            std::size_t at = 0;
            while (at < entries.size() &&
                   !std::equal(row, row + 256, entries.begin() + static_cast<std::ptrdiff_t>(at)))
                at += 256;
            if (at == entries.size())
                entries.insert(entries.end(), row, row + 256);
            rows[before] = static_cast<std::uint32_t>(at);
        }
    }

    std::array<std::uint32_t, 256> rows{}; // by byte before: where its row starts
    std::vector<PairEntry> entries;        // rows of 256, by byte
};

// Encodes `text` from its start at `out` (room for text.size() + 1 bytes) by `walk`, up to
// the first byte where an entry stops, and moves `out` past what it wrote; gives where it
// stopped, or text.size(). At the second byte of a character of three bytes,
// threeBytes(i, out) writes it and moves `i` to its last byte, or gives false to stop before
// it. At the end, a byte that waited for the next is not written.
template <typename ThreeBytes>
std::size_t encodeByPairs(const PairWalk &walk, std::string_view text, char *&out,
                          ThreeBytes threeBytes)
{
    const auto *s = reinterpret_cast<const unsigned char *>(text.data());
    const std::size_t n = text.size();
    // Locals, which the stores through `next` cannot be taken to change.
    const PairEntry *const table = walk.entries.data();
    const std::uint32_t *const rows = walk.rows.data();
    char *next = out;
    std::size_t row = rows[static_cast<unsigned char>(' ')];
    std::size_t i = 0;
    for (; i < n; ++i) {
        const PairEntry entry = table[row + s[i]];
        row = rows[s[i]];
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        next[0] = static_cast<char>(entry);
        next[1] = static_cast<char>(entry >> 8);
#else
        std::memcpy(next, &entry, 2);
#endif
        next += entry >> 30;
        if (entry & PairFlagBits) {
            if ((entry & PairThreeBytes << 22) && threeBytes(i, next)) {
                row = rows[s[i]];
                continue;
            }
            if (entry & (PairStopBefore | PairThreeBytes) << 22)
                --i;
            break;
        }
    }
    out = next;
    return i;
}

} // namespace mhs
