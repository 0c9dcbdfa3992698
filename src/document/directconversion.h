#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace mhs {

class StringCodec;

// Conversions between a strings data file and a plain text file that give the same bytes as
// reading the one into a table and writing the other, but decode or encode every string
// straight into a small output buffer that is handed on whenever it fills: no table of a
// million strings, and no second copy of the file, is built and freed again.

// Takes the output piece by piece, in order.
using ChunkSink = std::function<void(std::string_view)>;
inline constexpr std::size_t DefaultChunkSize = std::size_t(1) << 20;

// writeText(readDat(image)). False, with nothing handed on, for an empty image: like readDat,
// it holds no strings.
bool datToText(std::string_view image, const StringCodec &codec, const ChunkSink &sink,
               std::size_t chunkSize = DefaultChunkSize);
// writeDat(readText(bytes)).
void textToDat(std::string_view bytes, const StringCodec &codec, const ChunkSink &sink,
               std::size_t chunkSize = DefaultChunkSize);

} // namespace mhs
