#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace mhs {

// How many bytes of `bytes` are zero: eight at a time in a 64-bit word, without a branch per
// byte.
inline std::size_t countZeroBytes(std::string_view bytes)
{
    constexpr std::uint64_t HighBits = 0x8080808080808080u;
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    std::size_t count = 0;
    while (end - p >= 8) {
        // One count per byte lane; 255 words at most, so that no lane overflows.
        std::uint64_t lanes = 0;
        for (int words = 0; words < 255 && end - p >= 8; ++words, p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            // The high bit of each zero byte, exactly: no carry runs from one byte into the
            // next, so a byte beside a zero is never counted too.
            const std::uint64_t zeros = ~(((word & ~HighBits) + ~HighBits) | word) & HighBits;
            lanes += zeros >> 7;
        }
        // The eight lanes summed in four of sixteen bits, as their total may pass 255.
        const std::uint64_t pairs =
            (lanes & 0x00FF00FF00FF00FFu) + (lanes >> 8 & 0x00FF00FF00FF00FFu);
        count += static_cast<std::size_t>((pairs * 0x0001000100010001u) >> 48);
    }
    for (; p < end; ++p)
        count += *p == '\0';
    return count;
}

} // namespace mhs
