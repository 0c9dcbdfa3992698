/*
 * Helpers that let the encoding tests write byte strings as hex, build UTF-8 from code points
 * without the converters under test, and print bytes readably.
 */
#pragma once

#include <string>
#include <string_view>

namespace mhs::test {

// Bytes written as hex pairs, blanks ignored: fromHex("CA 44") is "\xCA\x44".
inline std::string fromHex(std::string_view hex)
{
    std::string bytes;
    int high = -1;
    for (char c : hex) {
        int value = -1;
        if (c >= '0' && c <= '9')
            value = c - '0';
        else if (c >= 'A' && c <= 'F')
            value = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            value = c - 'a' + 10;
        if (value < 0)
            continue;
        // Digits pair up across anything skipped: C is held in high, then A completes 0xCA. A
        // single digit left at the end adds no byte.
        if (high < 0) {
            high = value;
        } else {
            bytes += static_cast<char>(high << 4 | value);
            high = -1;
        }
    }
    return bytes;
}

// The UTF-8 form of one code point.
inline std::string utf8(char32_t c)
{
    // No range check is made, so a surrogate is encoded like any other value. For U+0410 the
    // two-byte branch gives 0xC0 | 0x10 = D0 and 0x80 | 0x10 = 90.
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | c >> 6);
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | c >> 12);
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | c >> 18);
        s += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// Bytes as hex pairs, for readable failure messages.
inline std::string toHex(std::string_view bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    // The unsigned type matters: where char is signed, a byte such as 0xCA would be negative and b
    // >> 4 would index before the digits.
    for (unsigned char b : bytes) {
        if (!hex.empty())
            hex += ' ';
        hex += digits[b >> 4];
        hex += digits[b & 0xF];
    }
    return hex;
}

} // namespace mhs::test
