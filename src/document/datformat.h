#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mhs {

class StringCodec;

// Strings data file: zero-terminated byte strings, no header. The bytes after the last zero
// form one more string; empty strings after the last non-empty one are not strings of the table.

// The number of strings in a file image: its zero bytes, plus one for an unterminated tail.
std::size_t CountStrings(std::string_view image);

// Decodes every non-empty string once with `codec`. Nothing for an empty image (a file that
// holds no strings at all is refused); three zero bytes give an empty list.
std::optional<std::vector<std::string>> readDat(std::string_view image, const StringCodec &codec);

// Each text encoded, each followed by a zero byte, plus one more zero when the last text is
// not empty. No strings give no bytes.
std::string writeDat(const std::vector<std::string> &texts, const StringCodec &codec);

} // namespace mhs
