#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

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

} // namespace mhs
