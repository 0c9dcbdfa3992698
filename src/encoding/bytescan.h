#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace mhs {

// Scans that look at eight bytes at a time in a 64-bit word, without a branch per byte.

inline constexpr std::uint64_t EveryByte = 0x0101010101010101u;
inline constexpr std::uint64_t HighBits = 0x8080808080808080u;

inline std::uint64_t loadWord(const char *bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The high bit of each byte of `word` that is zero. Exact: no carry runs from one byte into
// the next, so a byte beside a zero is never flagged too.
constexpr std::uint64_t zeroBytes(std::uint64_t word)
{
    return ~(((word & ~HighBits) + ~HighBits) | word) & HighBits;
}

// The high bit of each byte of `word` equal to `byte`.
constexpr std::uint64_t bytesEqualTo(std::uint64_t word, unsigned char byte)
{
    return zeroBytes(word ^ (EveryByte * byte));
}

// Where the first flagged byte of a word loaded from memory lies (0 to 7); `flags` is not 0.
inline std::size_t firstFlaggedByte(std::uint64_t flags)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return static_cast<std::size_t>(__builtin_clzll(flags)) / 8;
#else
    return static_cast<std::size_t>(__builtin_ctzll(flags)) / 8;
#endif
}

// How many bytes of `bytes` are zero.
inline std::size_t countZeroBytes(std::string_view bytes)
{
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    std::size_t count = 0;
    while (end - p >= 8) {
        // One count per byte lane; 255 words at most, so that no lane overflows.
        std::uint64_t lanes = 0;
        for (int words = 0; words < 255 && end - p >= 8; ++words, p += 8)
            lanes += zeroBytes(loadWord(p)) >> 7;
        count += static_cast<std::size_t>((lanes * EveryByte) >> 56);
    }
    for (; p < end; ++p)
        count += *p == '\0';
    return count;
}

} // namespace mhs
