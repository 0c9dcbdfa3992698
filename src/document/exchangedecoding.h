#pragma once

#include <string>
#include <string_view>

namespace mhs {

// The text of an exchange file as UTF-8, by its first bytes: a UTF-16 byte order mark (LE or
// BE) means UTF-16, converted into `converted`; the UTF-8 mark is dropped; any other bytes
// are the text as they are, unchecked. With `unmarkedUtf16`, a zero byte among the first two
// (and a non-zero one beside it) also means UTF-16: zero first for BE, second for LE.
std::string_view unicodeText(std::string_view bytes, std::string &converted, bool unmarkedUtf16);

} // namespace mhs
