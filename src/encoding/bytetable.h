#pragma once

#include <array>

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

} // namespace mhs
