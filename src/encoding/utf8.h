#pragma once

#include <unicode/utf8.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace mhs {

// Stepping through UTF-8 text whose bytes need not be valid. Overlong forms, surrogates and
// values above U+10FFFF are invalid; a byte that does not start a valid sequence is a
// character of its own, one byte long. Inline: the search loops call these per character.

// The code point of the character at `pos` (below text.size()) and its length in bytes, or -1
// and length 1 for an invalid byte.
inline UChar32 codePointAt(std::string_view text, std::size_t pos, std::size_t &length)
{
    // No character is longer than four bytes, which also keeps ICU's int32_t index small.
    const auto available =
        static_cast<int32_t>(std::min<std::size_t>(text.size() - pos, U8_MAX_LENGTH));
    int32_t i = 0;
    UChar32 c = 0;
    U8_NEXT(text.data() + pos, i, available, c);
    length = c < 0 ? 1 : static_cast<std::size_t>(i);
    return c < 0 ? -1 : c;
}

// Whether every byte belongs to a valid character.
inline bool isValidUtf8(std::string_view text)
{
    // Plain ASCII, most of most texts, eight bytes at a time.
    std::size_t pos = 0;
    for (; pos + 8 <= text.size(); pos += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, text.data() + pos, 8);
        if (bytes & 0x8080808080808080u)
            break;
    }
    std::size_t length = 0;
    for (; pos < text.size(); pos += length) {
        if (codePointAt(text, pos, length) < 0)
            return false;
    }
    return true;
}

// Appends the UTF-8 form of a Unicode scalar value.
inline void appendCodePoint(UChar32 codePoint, std::string &out)
{
    char bytes[U8_MAX_LENGTH];
    int32_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, codePoint);
    out.append(bytes, static_cast<std::size_t>(length));
}

// The start of the character that ends with the byte at `end`, not before `from` (a character
// boundary), or npos when that byte does not end a character that starts there.
inline std::size_t characterEndingAt(std::string_view text, std::size_t from, std::size_t end)
{
    if (static_cast<unsigned char>(text[end]) < 0x80)
        return end;
    for (std::size_t back = 1; back <= 3 && end >= from + back; ++back) {
        const std::size_t start = end - back;
        if (U8_IS_TRAIL(text[start]))
            continue; // the start lies further back
        std::size_t length;
        codePointAt(text, start, length);
        return length == back + 1 ? start : std::string_view::npos;
    }
    return std::string_view::npos;
}

// The start of the character that ends just before `pos`; `pos` and `from` (not after it)
// are character boundaries. A valid sequence is unambiguous read backwards: its lead byte
// always starts a character, so a continuation byte without one is a character of its own.
inline std::size_t characterBefore(std::string_view text, std::size_t from, std::size_t pos)
{
    if (static_cast<unsigned char>(text[pos - 1]) < 0x80)
        return pos - 1;
    for (std::size_t back = 1; back <= 4 && pos >= from + back; ++back) {
        const std::size_t start = pos - back;
        if (U8_IS_TRAIL(text[start]))
            continue;
        std::size_t length;
        codePointAt(text, start, length);
        return length == back ? start : pos - 1;
    }
    return pos - 1;
}

} // namespace mhs
