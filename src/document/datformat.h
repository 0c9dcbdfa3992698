#pragma once

#include "parallel.h"
#include "stringtable.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mhs {

class StringCodec;

// A string that the code page could not hold whole: its number and the characters written
// as "?", each once, in the order of the text.
struct UnencodableString
{
    std::size_t row = 0;
    std::vector<char32_t> characters;
    bool operator==(const UnencodableString &other) const
    {
        return row == other.row && characters == other.characters;
    }
};

// What writing strings data lost: the strings with characters written as "?", and those
// cut at a zero byte of their text (a zero ends a string).
struct DatLosses
{
    std::vector<UnencodableString> unencodable;
    std::vector<std::size_t> cutAtZero;
    // Strings past those listed, where a conversion of a file of any size lists only the
    // first few (see keepListedLosses).
    std::size_t unencodableNotListed = 0;
    std::size_t cutAtZeroNotListed = 0;
};

// Strings data file: zero-terminated byte strings, no header. The bytes after the last zero
// form one more string; empty strings after the last non-empty one are not strings of the table.

// Calls `string(bytes)` for every string of a file image in file order, empty ones
// included, trailing ones too (the readers drop those).
template <typename StringFunction>
void forEachDatString(std::string_view image, StringFunction string)
{
    std::size_t pos = 0;
    while (pos < image.size()) {
        std::size_t end = image.find('\0', pos);
        if (end == std::string_view::npos)
            end = image.size();
        string(image.substr(pos, end - pos));
        pos = end + 1;
    }
}

// The number of strings in a file image: its zero bytes, plus one for an unterminated tail.
std::size_t CountStrings(std::string_view image);

// Strings of a run of strings data decoded on several threads: part by part, the texts one
// after another and the length of each.
struct DecodedPart
{
    std::string texts;
    std::vector<std::size_t> lengths;
};
// Decodes runs of strings data on several threads, run after run (a file in pieces). The
// parts' codecs, threads and buffers are kept from one run to the next: a large file read in
// pieces then neither starts threads nor takes fresh memory for every piece.
class DatPartDecoder
{
public:
    explicit DatPartDecoder(const StringCodec &codec);
    ~DatPartDecoder();
    DatPartDecoder(const DatPartDecoder &) = delete;
    DatPartDecoder &operator=(const DatPartDecoder &) = delete;

    // `whole` holds whole strings, every one ended by its zero byte, cut into at most `parts`
    // parts after zero bytes. Part 0 is decoded with the codec given, each other with a codec
    // of its own (a converter keeps state); `afterDecoding(part, decoded)`, if given, runs on
    // the part's thread once it is decoded. The parts stay valid until the next run.
    std::vector<DecodedPart> &
    decode(std::string_view whole, std::size_t parts,
           const std::function<void(std::size_t, DecodedPart &)> &afterDecoding = {});

private:
    const StringCodec &m_codec;
    std::vector<std::unique_ptr<StringCodec>> m_partCodecs; // for parts 1 and on
    std::vector<DecodedPart> m_decoded;
    PartThreads m_threads;
};

// Strings data arriving in pieces split anywhere, handed on as whole strings in file order:
// `string(bytes)` for each, or, where the whole strings of a piece are worth several threads,
// `inParts(bytes, parts)` for all of them at once, every one ended by its zero byte.
// finish() hands on an unterminated last string.
class DatPieces
{
public:
    template <typename String, typename InParts>
    void feed(std::string_view piece, String string, InParts inParts)
    {
        m_anyByte = m_anyByte || !piece.empty();
        std::size_t pos = 0;
        if (!m_carry.empty()) {
            const std::size_t end = piece.find('\0');
            if (end == std::string_view::npos) {
                m_carry.append(piece);
                return;
            }
            m_carry.append(piece.substr(0, end));
            string(std::string_view(m_carry));
            m_carry.clear();
            pos = end + 1;
        }
        const std::size_t lastZero = piece.rfind('\0');
        if (lastZero != std::string_view::npos && lastZero >= pos) {
            const std::string_view whole = piece.substr(pos, lastZero + 1 - pos);
            // Decoding is most of the time of reading a large file: a megabyte is worth a
            // thread.
            const std::size_t parts = partsFor(whole.size(), std::size_t(1) << 20);
            if (parts >= 2)
                inParts(whole, parts);
            else
                forEachDatString(whole, string);
            pos = lastZero + 1;
        }
        m_carry.append(piece.substr(pos));
    }
    template <typename String> void finish(String string)
    {
        if (!m_carry.empty())
            string(std::string_view(m_carry));
        m_carry.clear();
    }
    // Whether any byte arrived: a file of no bytes holds no strings.
    bool anyByte() const { return m_anyByte; }
    void clear()
    {
        m_carry.clear();
        m_anyByte = false;
    }

private:
    std::string m_carry; // the start of a string that the last piece cut
    bool m_anyByte = false;
};

// Builds a table from strings data that arrives in pieces split anywhere, as readDat does
// from the whole image: a file of any size is read without holding its bytes.
class DatTableReader
{
public:
    // `expectedBytes`, the size of the file if known, lets the table take its room at once.
    DatTableReader(const StringCodec &codec, std::size_t expectedBytes);
    void feed(std::string_view piece);
    // The table; nothing when no byte arrived.
    std::optional<StringTable> finish();

private:
    void addString(std::string_view bytes);
    // The strings of `whole`, every one ended by its zero byte, decoded on several threads.
    void addStringsInParts(std::string_view whole, std::size_t parts);

    const StringCodec &m_codec;
    DatPartDecoder m_parts;
    StringTable m_table;
    DatPieces m_pieces;
    std::size_t m_lastNonEmpty = 0; // one past the last string that holds text
};

// Decodes every non-empty string once with `codec`. Nothing for an empty image (a file that
// holds no strings at all is refused); three zero bytes give an empty list.
std::optional<StringTable> readDat(std::string_view image, const StringCodec &codec);

// Appends one text encoded and its terminator; with `losses`, notes what string `row` lost.
void appendDatString(std::string_view text, const StringCodec &codec, std::string &out,
                     DatLosses *losses = nullptr, std::size_t row = 0);

// Each text encoded, each followed by a zero byte, plus one more zero when the last text is
// not empty. No strings give no bytes. With `losses`, notes what each string lost.
// writeDatInPieces hands the bytes to `sink` in order, a few megabytes at a time, the losses
// of each piece noted before it is handed on: a large table is saved without a copy of the
// whole file.
void writeDatInPieces(const StringTable &texts, const StringCodec &codec, DatLosses *losses,
                      const std::function<void(std::string_view)> &sink);
std::string writeDat(const StringTable &texts, const StringCodec &codec,
                     DatLosses *losses = nullptr);

} // namespace mhs
