#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mhs {

// How the text of an exchange file is stored, by its first bytes: a UTF-16 byte order mark
// (LE or BE) means UTF-16; the UTF-8 mark is dropped; any other bytes are the text as they
// are, unchecked. With `unmarkedUtf16`, a zero byte among the first two (and a non-zero one
// beside it) also means UTF-16: zero first for BE, second for LE.
struct ExchangeEncoding
{
    std::size_t markLength = 0; // bytes before the text
    bool utf16 = false;
    bool bigEndian = false;
};
// `head` is the file's first three bytes, or the whole file when it is shorter.
ExchangeEncoding exchangeEncoding(std::string_view head, bool unmarkedUtf16);

// The text of an exchange file as UTF-8: UTF-16 is converted into `converted`.
std::string_view unicodeText(std::string_view bytes, std::string &converted, bool unmarkedUtf16);

} // namespace mhs
