#pragma once

#include "documentfiles.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace mhs {

class StringCodec;

// Conversions between strings data, plain text and CSV files that give the same bytes as
// reading the one into a table and writing the other, but decode or encode every string
// straight into a small output buffer that is handed on whenever it fills: no table of a
// million strings, and no copy of the file, is built and freed again.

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
    // Those past the first few listed (see keepListedLosses).
    std::size_t lineBreaksNotListed() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// writeText(readDat(image)). False, with nothing handed on, for an empty image: like readDat,
// it holds no strings.
bool datToText(std::string_view image, const StringCodec &codec, const ChunkSink &sink,
               std::size_t chunkSize = DefaultChunkSize);
// Any of strings data, text and CSV to any of them or a template, as loading the input into a new
// table and saving the table give (loadFile and saveFile), with the input arriving in pieces split
// anywhere: only a string (a record, a line) at a time is held, never the table.
class PieceConversion
{
public:
    // An output of FileKind::Unknown writes nothing: the strings are only counted (strings()).
    // `inputCodec` decodes a strings data input, `outputCodec` encodes a strings data output;
    // either may be null for the other kinds. The output may be a template too (writePot
    // with `creationDate`), handed on only once the input has ended: it holds each distinct
    // text once, with the numbers of its strings.
    PieceConversion(FileKind input, FileKind output, const StringCodec *inputCodec,
                    const StringCodec *outputCodec, const ChunkSink &sink,
                    std::size_t chunkSize = DefaultChunkSize, std::string_view creationDate = {});
    ~PieceConversion();
    PieceConversion(const PieceConversion &) = delete;
    PieceConversion &operator=(const PieceConversion &) = delete;

    // For an output of FileKind::Unknown: each string, as the table would hold it, is handed
    // to `strings` as well as counted. A text lasts only the call.
    void setStringSink(std::function<void(std::string_view)> strings);
    // How many strings of each kind of loss the notes list: ListedLosses unless set.
    void setListedLosses(std::size_t count);

    void feed(std::string_view bytes);
    // Ends the input and hands on the rest.
    void finish();
    // After finish(): false for a strings data input of no bytes, which holds no strings
    // (nothing was handed on).
    bool hadStrings() const;
    // After finish(): how many strings the input holds, as the table loaded from it would.
    std::size_t strings() const;
    // After finish(): how the input was read (the CSV separator its title record gave), and
    // what the output lost
    // (the first few strings of each kind of loss listed, see keepListedLosses).
    const FileNotes &inputNotes() const;
    const FileNotes &outputNotes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// writeDat(readText(bytes)), noting in `losses` what writeDat would.
void textToDat(std::string_view bytes, const StringCodec &codec, const ChunkSink &sink,
               DatLosses *losses = nullptr, std::size_t chunkSize = DefaultChunkSize);

} // namespace mhs
