#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace mhs {

class StringCodec;
struct DatLosses;

// Conversions between a strings data file and a plain text file that give the same bytes as
// reading the one into a table and writing the other, but decode or encode every string
// straight into a small output buffer that is handed on whenever it fills: no table of a
// million strings, and no second copy of the file, is built and freed again.

// Takes the output piece by piece, in order.
using ChunkSink = std::function<void(std::string_view)>;
inline constexpr std::size_t DefaultChunkSize = std::size_t(1) << 20;

// writeText(readDat(file)) for a file that arrives in pieces split anywhere, so that the
// file is never held whole. finish() hands on the rest; it is false, with nothing handed
// on, when no byte arrived: like readDat, an empty file holds no strings.
class DatToText
{
public:
    DatToText(const StringCodec &codec, const ChunkSink &sink,
              std::size_t chunkSize = DefaultChunkSize);
    ~DatToText();
    DatToText(const DatToText &) = delete;
    DatToText &operator=(const DatToText &) = delete;

    void feed(std::string_view bytes);
    bool finish();
    // The numbers of the strings so far whose text holds a line break: read back, each
    // comes back as several strings.
    const std::vector<std::size_t> &rowsWithLineBreaks() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// writeText(readDat(image)). False, with nothing handed on, for an empty image: like readDat,
// it holds no strings.
bool datToText(std::string_view image, const StringCodec &codec, const ChunkSink &sink,
               std::size_t chunkSize = DefaultChunkSize);
// writeDat(readText(bytes)), noting in `losses` what writeDat would.
void textToDat(std::string_view bytes, const StringCodec &codec, const ChunkSink &sink,
               DatLosses *losses = nullptr, std::size_t chunkSize = DefaultChunkSize);

} // namespace mhs
