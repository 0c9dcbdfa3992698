#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mhs {

class StringCodec;

// Conversions between a strings data file and a plain text file that give the same bytes as
// reading the one into a table and writing the other, but decode or encode every string
// straight into the output: no table of a million strings is built and freed again.

// writeText(readDat(image)); nothing for an empty image, as readDat.
std::optional<std::string> datToText(std::string_view image, const StringCodec &codec);
// writeDat(readText(bytes)).
std::string textToDat(std::string_view bytes, const StringCodec &codec);

} // namespace mhs
