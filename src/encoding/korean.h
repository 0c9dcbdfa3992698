#pragma once

#include "codepageconverter.h"

#include <string>
#include <string_view>

namespace mhs {

// The game's Korean encoding (code page number 949): code page 949 in which 24 syllables
// 0xB1..0xC8 0xA1 are stored as 0xCA 0x44..0x5B. Both rewrites act only on pairs that begin a
// character of the code page 949 text.

// The converter that the functions below take: code page 949 with the 24 syllables stored
// at the game's pairs in its tables.
CodePageConverter koreanConverter();

// Game bytes (without terminator) to UTF-8, and back. With `unencodable`, the characters
// written as "?" are appended there.
std::string koreanToUtf8(std::string_view game, const CodePageConverter &cp949);
std::string utf8ToKorean(std::string_view text, const CodePageConverter &cp949,
                         Unencodable *unencodable = nullptr);
// The same two, appending to `out`.
void appendKoreanAsUtf8(std::string_view game, const CodePageConverter &cp949, std::string &out);
void appendUtf8AsKorean(std::string_view text, const CodePageConverter &cp949, std::string &out,
                        Unencodable *unencodable = nullptr);

} // namespace mhs
