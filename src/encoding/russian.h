#pragma once

#include "bytetable.h"
#include "codepageconverter.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace mhs {

// The game's own one-byte Russian encoding (code page number -1): 63 byte values stand for
// Cyrillic letters, every other byte for itself. No code page conversion takes part.
//
// The game draws ASCII and the 63 letters; twenty of the letters are ASCII bytes (0x41 A is
// А, 0x70 p is р, 0x62 b is Ъ, 0x7F is Л), so a Latin letter typed for one of them is the
// same to the game. Every other character cannot be held: its UTF-8 bytes would read back as
// other letters (« as Зы), so it is written as "?", as a code page writes what it lacks.

// Game bytes (without terminator) to UTF-8. Bytes outside the table are copied unchanged.
std::string russianToUtf8(std::string_view game);
// UTF-8 to game bytes, without terminator. A byte that is not part of valid UTF-8 is kept
// when it is outside the table (it reads back as itself, as it was loaded), else it counts as
// U+FFFD. So loading then saving gives back every byte, unless the bytes outside the table
// happen to form a character that the game cannot hold.
std::string utf8ToRussian(std::string_view text, Unencodable *unencodable = nullptr);
// The same two conversions appending to `out`, for writers that build one buffer. With
// `unencodable`, every character written as "?" is appended there.
void appendRussianAsUtf8(std::string_view game, std::string &out);
void appendUtf8AsRussian(std::string_view text, std::string &out,
                         Unencodable *unencodable = nullptr);
// appendUtf8AsRussian by pairs of bytes (see encodeByPairs): zero bytes, CR, LF and whatever
// is neither ASCII nor a letter stop.
const PairTable &russianPairTable();
// What loading gives each game byte.
const ByteTable &russianByteTable();
// The game byte of the letter whose two UTF-8 bytes form `key` (first byte high), or 0.
unsigned char russianLetterByte(std::uint16_t key);

// Whether the game draws `c` as typed, or as the letter it saves as: ASCII or a letter.
bool russianHolds(char32_t c);
// The ASCII byte that one of the twenty look-alike letters saves as, or 0 for any other
// character. Two texts are the same to the game when they are equal with every look-alike
// letter taken as its byte.
char russianLookAlikeByte(char32_t c);
// `text` with every look-alike letter written as its byte: the form that compares texts as
// the game draws them.
std::string russianLookAlikesAsAscii(std::string_view text);
// Whether two texts are the same to the game: equal with every look-alike letter taken as
// its byte (so those that the game holds save to the same bytes). Allocates nothing.
bool russianSameToGame(std::string_view a, std::string_view b);
// Whether a word of `text` (a run of Latin and Cyrillic letters) holds letters of both
// scripts, as a Latin word loaded with its look-alikes does ("Invеntоrу").
bool russianMixesScripts(std::string_view text);

} // namespace mhs
