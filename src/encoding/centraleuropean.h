#pragma once

#include "codepageconverter.h"

#include <string>
#include <string_view>

namespace mhs {

// The game's Central European encoding (code page number 852): code page 852 whose bytes
// 0xEE..0xFD hold the 16 Polish letters ą Ą ć Ć ę Ę ł Ł ń Ń ś Ś ź Ź ż Ż.

// The converter that the functions below take: code page 852 with the letters at the
// game's bytes in its tables.
CodePageConverter centralEuropeanConverter();

// Game bytes (without terminator) to UTF-8, and back. With `unencodable`, the characters
// written as "?" are appended there.
std::string centralEuropeanToUtf8(std::string_view game, const CodePageConverter &cp852);
std::string utf8ToCentralEuropean(std::string_view text, const CodePageConverter &cp852,
                                  Unencodable *unencodable = nullptr);

} // namespace mhs
