#pragma once

#include "bytetable.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace mhs {

// The game's own one-byte Russian encoding (code page number -1): 63 byte values stand for
// Cyrillic letters, every other byte for itself. No code page conversion takes part.

// Game bytes (without terminator) to UTF-8. Bytes outside the table are copied unchanged,
// so loading then saving gives back every byte.
std::string RussianToUTF8(std::string_view game);
// UTF-8 to game bytes, without terminator. Characters outside the table keep their UTF-8 bytes.
std::string UTF8ToRussian(std::string_view text);
// The same two conversions appending to `out`, for writers that build one buffer.
void appendRussianAsUtf8(std::string_view game, std::string &out);
void appendUtf8AsRussian(std::string_view text, std::string &out);
// appendUtf8AsRussian by pairs of bytes (see encodeByPairs); zero bytes, CR and LF stop.
const PairTable &russianPairTable();
// What loading gives each game byte.
const ByteTable &russianByteTable();
// The game byte of the letter whose two UTF-8 bytes form `key` (first byte high), or 0.
unsigned char UTF8ToMHRuss(std::uint16_t key);

} // namespace mhs
