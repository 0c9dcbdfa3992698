#include "directconversion.h"

#include "bytescan.h"
#include "csvformat.h"
#include "datformat.h"
#include "exchangedecoding.h"
#include "parallel.h"
#include "potformat.h"
#include "stringcodec.h"
#include "stringtable.h"
#include "textformat.h"
#include "textgroups.h"
#include "utf16.h"
#include "utf8.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

namespace mhs {

namespace {

// Collects output and hands it on in pieces of about `chunkSize` bytes.
class ChunkBuffer
{
public:
    ChunkBuffer(const ChunkSink &sink, std::size_t chunkSize) : m_sink(sink), m_size(chunkSize)
    {
        // A string rarely passes the piece's end by more than a few hundred bytes.
        m_bytes.reserve(chunkSize + 4096);
    }

    std::string &bytes() { return m_bytes; }
    void handOnWhenFull()
    {
        if (m_bytes.size() >= m_size)
            handOn();
    }
    void handOn()
    {
        if (!m_bytes.empty())
            m_sink(m_bytes);
        m_bytes.clear();
    }
    // What is held, then `bytes` as they are, without a copy.
    void handOn(std::string_view bytes)
    {
        handOn();
        if (!bytes.empty())
            m_sink(bytes);
    }

private:
    ChunkSink m_sink;
    std::size_t m_size;
    std::string m_bytes;
};

} // namespace

struct DatToText::Impl
{
    Impl(const StringCodec &codec, const ChunkSink &sink, std::size_t chunkSize)
        : sink(sink), chunkSize(chunkSize)
    {
        const ByteTable *table = codec.byteTable();
        for (std::size_t b = 1; table && b < 256; ++b) {
            const std::string_view text((*table)[b].bytes, (*table)[b].length);
            if (text.empty() || text.size() > 3) {
                table = nullptr; // every byte must give a packed text for the walk below
                break;
            }
            packed[b] = packUtf8(text);
            if (text.find_first_of("\r\n") != std::string_view::npos)
                breaking.push_back(static_cast<char>(b));
        }
        if (!table) {
            general = std::make_unique<PieceConversion>(FileKind::StringsData, FileKind::Text,
                                                        &codec, nullptr, sink, chunkSize);
            return;
        }
        // The terminator ends the line of its string.
        packed[0] = packUtf8("\r\n");
        // A piece not yet handed on, and room for the next slice.
        output.resize(chunkSize + maxOutput(chunkSize));
    }

    // Each byte gives at most three bytes, and the walk may write three past its last one.
    static std::size_t maxOutput(std::size_t input) { return input * 3 + 3; }

    // One walk over every slice of the piece.
    void feedByTable(std::string_view bytes)
    {
        for (std::size_t at = 0; at < bytes.size(); at += chunkSize)
            walk(bytes.substr(at, chunkSize));
    }
    // The slice through the table, a zero giving CR LF; the empty strings at its end are
    // then taken back and held, as those after the last string with text are the padding
    // that readDat drops. A string that the slice cuts goes on with the next.
    void walk(std::string_view slice)
    {
        const std::size_t size = slice.size();
        std::size_t zeros = 0; // at the end of the slice
        while (zeros < size && slice[size - 1 - zeros] == '\0')
            ++zeros;
        if (zeros == size) {
            // No text: the first zero may end the open string, the rest are empty strings.
            if (inString)
                appendLineEnds(1);
            heldBack += inString ? size - 1 : size;
            inString = false;
            rows += size;
            return;
        }
        appendLineEnds(heldBack);
        reserve(maxOutput(size));
        char *const end = appendPacked(packed, slice, output.data() + used);
        heldBack = zeros > 0 ? zeros - 1 : 0;
        inString = zeros == 0;
        used = static_cast<std::size_t>(end - output.data()) - 2 * heldBack;
        if (holdsLineBreak(slice))
            noteLineBreaks(slice);
        else
            rows += countZeroBytes(slice);
        if (used >= chunkSize)
            handOn();
    }
    bool holdsLineBreak(std::string_view slice) const
    {
        return std::any_of(breaking.begin(), breaking.end(), [slice](char byte) {
            return slice.find(byte) != std::string_view::npos;
        });
    }
    // The numbers of the strings of the slice that hold a line break (rare: a byte at a time).
    void noteLineBreaks(std::string_view slice)
    {
        for (const char byte : slice) {
            if (byte == '\0')
                ++rows;
            else if (std::find(breaking.begin(), breaking.end(), byte) != breaking.end() &&
                     lastLineBreak != rows)
                notes.lineBreaks.push_back(lastLineBreak = rows);
        }
        keepListedLosses(notes);
    }
    void appendLineEnds(std::size_t count)
    {
        while (count > 0) {
            const std::size_t now = std::min(count, chunkSize);
            reserve(2 * now);
            for (std::size_t i = 0; i < now; ++i) {
                output[used++] = '\r';
                output[used++] = '\n';
            }
            count -= now;
        }
    }
    void reserve(std::size_t size)
    {
        if (used + size <= output.size())
            return;
        handOn();
        if (size > output.size())
            output.resize(size);
    }
    void handOn()
    {
        if (used > 0)
            sink(std::string_view(output.data(), used));
        used = 0;
    }

    ChunkSink sink;
    std::size_t chunkSize;
    std::vector<char> output;
    std::size_t used = 0;
    // The empty strings not yet written, the strings so far, and those with a line break.
    std::size_t heldBack = 0;
    std::size_t rows = 0;
    FileNotes notes;
    std::size_t lastLineBreak = std::size_t(-1);
    bool anyByte = false;
    // Encodings that do not decode byte by byte go the general way.
    std::unique_ptr<PieceConversion> general;
    // The walk by byte table: what each byte gives, the bytes that give a line break, and
    // whether the last slice ended in a string with text.
    PackedByteTable packed{};
    std::vector<char> breaking;
    bool inString = false;
};

DatToText::DatToText(const StringCodec &codec, const ChunkSink &sink, std::size_t chunkSize)
    : d(std::make_unique<Impl>(codec, sink, chunkSize))
{
}

DatToText::~DatToText() = default;

void DatToText::feed(std::string_view bytes)
{
    if (d->general) {
        d->general->feed(bytes);
        return;
    }
    if (bytes.empty())
        return;
    d->anyByte = true;
    d->feedByTable(bytes);
}

bool DatToText::finish()
{
    if (d->general) {
        d->general->finish();
        return d->general->hadStrings();
    }
    if (!d->anyByte)
        return false;
    // Bytes after the last terminator are one more string.
    if (d->inString)
        d->appendLineEnds(1);
    d->handOn();
    return true;
}

const std::vector<std::size_t> &DatToText::rowsWithLineBreaks() const
{
    return d->general ? d->general->outputNotes().lineBreaks : d->notes.lineBreaks;
}

std::size_t DatToText::lineBreaksNotListed() const
{
    return d->general ? d->general->outputNotes().lineBreaksNotListed
                      : d->notes.lineBreaksNotListed;
}

bool datToText(std::string_view image, const StringCodec &codec, const ChunkSink &sink,
               std::size_t chunkSize)
{
    DatToText converter(codec, sink, chunkSize);
    converter.feed(image);
    return converter.finish();
}

namespace {

struct HashedString
{
    std::string_view text;
    std::uint32_t hash;
};

// What a conversion writes: the titles (CSV keeps them), then every string of the table.
class StringWriter
{
public:
    StringWriter(const ChunkSink &sink, std::size_t chunkSize) : buffer(sink, chunkSize) {}
    virtual ~StringWriter() = default;
    virtual void titles(std::string_view, std::string_view) {}
    virtual void string(std::string_view text) = 0;
    // A template hashes every text; the hashes of a strings data input are made beside its
    // decoding, on several threads.
    virtual bool wantsHashes() const { return false; }
    virtual void hashedString(std::string_view text, std::uint32_t) { string(text); }
    virtual void hashedStrings(const std::vector<HashedString> &strings)
    {
        for (const HashedString &string : strings)
            hashedString(string.text, string.hash);
    }
    virtual void finish() { buffer.handOn(); }

    ChunkBuffer buffer;
    FileNotes notes;
    std::size_t rows = 0;
};

// Nothing written: the strings are counted, and handed to `strings` if it is set.
class CountingWriter : public StringWriter
{
public:
    CountingWriter(const ChunkSink &sink, std::size_t chunkSize,
                   const std::function<void(std::string_view)> &strings)
        : StringWriter(sink, chunkSize), m_strings(strings)
    {
    }
    void string(std::string_view text) override
    {
        ++rows;
        if (m_strings)
            m_strings(text);
    }
    void hashedStrings(const std::vector<HashedString> &strings) override
    {
        rows += strings.size();
        if (m_strings) {
            for (const HashedString &string : strings)
                m_strings(string.text);
        }
    }

private:
    const std::function<void(std::string_view)> &m_strings;
};

// writeText: every text and CR LF.
class TextWriter : public StringWriter
{
public:
    using StringWriter::StringWriter;
    void string(std::string_view text) override
    {
        if (hasLineBreak(text))
            notes.lineBreaks.push_back(rows);
        ++rows;
        buffer.bytes() += text;
        buffer.bytes() += "\r\n";
        buffer.handOnWhenFull();
    }
};

// writeDat: every text encoded and a zero, one more zero after a last text.
class DatWriter : public StringWriter
{
public:
    DatWriter(const StringCodec &codec, const ChunkSink &sink, std::size_t chunkSize)
        : StringWriter(sink, chunkSize), m_codec(codec)
    {
    }
    void string(std::string_view text) override
    {
        append(text, buffer.bytes());
        buffer.handOnWhenFull();
    }
    void finish() override
    {
        if (m_lastHasText)
            buffer.bytes().push_back('\0');
        notes.emptyStringsData = rows == 0;
        StringWriter::finish();
    }

protected:
    // The next string, encoded and ended, appended to `out`.
    void append(std::string_view text, std::string &out)
    {
        appendDatString(text, m_codec, out, &notes.dat, rows++);
        m_lastHasText = !text.empty();
    }

    const StringCodec &m_codec;
    bool m_lastHasText = false;
};

// DatWriter for the lines of a text arriving in pieces, as LinePieces splits them. For
// encodings that encode by pairs of bytes, one walk over each piece encodes its lines, each
// line end giving the zero; a line that needs more than the table goes the way of
// DatWriter::string. For the others (the double-byte code pages) every line goes that way.
// A line that a piece cuts goes that way too, once the rest of it has arrived. A large piece
// is cut at line ends into parts encoded on their own threads, while this one hands on the
// parts of the piece before.
class DatLineWriter : public DatWriter
{
public:
    DatLineWriter(const StringCodec &codec, const ChunkSink &sink, std::size_t chunkSize)
        : DatWriter(codec, sink, chunkSize), m_sink(sink)
    {
        if (codec.pairTable())
            m_walk.emplace(linePairs(*codec.pairTable()));
    }
    void text(std::string_view text)
    {
        if (text.empty())
            return;
        if (m_skipLf) {
            m_skipLf = false;
            if (text.front() == '\n')
                text.remove_prefix(1);
        }
        if (!m_carry.empty()) {
            const std::size_t end = text.find_first_of("\r\n");
            if (end == std::string_view::npos) {
                m_carry += text;
                return;
            }
            m_carry += text.substr(0, end);
            // After the parts held, which go first.
            append(m_carry, buffer.bytes());
            m_carry.clear();
            text.remove_prefix(afterLineEnd(text, end));
        }
        if (walk(text))
            return;
        handOnHeld();
        buffer.handOnWhenFull();
    }
    void finish() override
    {
        handOnHeld();
        // A last line without its end.
        if (!m_carry.empty())
            string(m_carry);
        m_carry.clear();
        DatWriter::finish();
    }

private:
    // What the walk over some lines notes: the strings so far, what they lost (numbered from
    // the first of `rows`), and whether the last has text.
    struct LineNotes
    {
        std::size_t &rows;
        DatLosses &losses;
        bool &lastHasText;
    };
    // The lines of one part of a piece, walked on its own with strings numbered from 0, and
    // its converter for the lines that go the general way (made on first use: a converter
    // keeps state and cannot serve two threads).
    struct Part
    {
        std::string bytes; // the first `used` are the output; kept at its size between pieces
        std::size_t used = 0;
        std::size_t rows = 0;
        DatLosses losses;
        bool lastHasText = false;
        std::string line;
    };
    // The least text of a part: a piece of 2 MB goes to seven threads.
    static constexpr std::size_t PartSize = std::size_t(1) << 18;

    // The encoding's pairs with CR, LF and CR LF ending a line: a zero after what waited for
    // them, unless the line end cuts a character.
    static PairWalk linePairs(PairTable pairs)
    {
        for (unsigned before = 0; before < 256; ++before) {
            for (const unsigned char end : {'\r', '\n'}) {
                PairEntry &entry = pairs[pairIndex(static_cast<unsigned char>(before), end)];
                if (pairInfo(entry) & (PairStopBefore | PairThreeBytes))
                    continue;
                entry = makePairEntry(pairBytes(entry) + '\0');
            }
        }
        pairs[pairIndex('\r', '\n')] = makePairEntry({});
        return PairWalk(pairs);
    }
    // True when the lines went in parts, which are held until the next piece or the end.
    bool walk(std::string_view text)
    {
        // The lines that end in this piece; the rest waits for the next.
        const std::size_t lastEnd = text.find_last_of("\r\n");
        const std::size_t end = lastEnd == std::string_view::npos ? 0 : lastEnd + 1;
        m_carry.assign(text.substr(end));
        if (end == 0)
            return false;
        m_skipLf = text[lastEnd] == '\r' && end == text.size();
        const std::string_view lines = text.substr(0, end);
        const std::size_t parts = partsFor(end, PartSize);
        if (parts >= 2) {
            walkInParts(lines, parts);
            return true;
        }
        std::string &out = buffer.bytes();
        const LineNotes state{rows, notes.dat, m_lastHasText};
        if (!m_walk) {
            encodeEachLine(lines, out, state, m_codec);
            return false;
        }
        const std::size_t base = out.size();
        out.resize(base + end + 1);
        char *const next = encodeLines(
            lines, out.data() + base, state, [this]() -> const StringCodec & { return m_codec; },
            m_line);
        out.resize(static_cast<std::size_t>(next - out.data()));
        return false;
    }
    // Each part of `lines` encoded on a thread of its own while this one hands on what the
    // piece before left (the parts held, then the buffer); the parts are then held, their
    // notes following those before.
    void walkInParts(std::string_view lines, std::size_t parts)
    {
        const std::vector<std::string_view> ranges = cutAtLineEnds(lines, parts);
        if (m_parts.size() < ranges.size())
            m_parts.resize(ranges.size());
        if (m_partCodecs.size() < ranges.size())
            m_partCodecs.resize(ranges.size());
        m_threads.run(ranges.size() + 1, [&](std::size_t job) {
            if (job == 0) {
                handOnHeld();
                buffer.handOn();
                return;
            }
            const std::size_t index = job - 1;
            Part &part = m_parts[index];
            part.rows = 0;
            part.losses = {};
            const LineNotes state{part.rows, part.losses, part.lastHasText};
            const auto codec = [&]() -> const StringCodec & {
                if (index == 0)
                    return m_codec;
                // A converter per part number, not per Part: the Parts of the piece before are
                // the ones held, and converters of their own would be twice as many.
                std::unique_ptr<StringCodec> &own = m_partCodecs[index];
                if (!own)
                    own = std::make_unique<StringCodec>(m_codec.codePage());
                return *own;
            };
            if (!m_walk) {
                part.bytes.clear();
                encodeEachLine(ranges[index], part.bytes, state, codec());
                part.used = part.bytes.size();
                return;
            }
            if (part.bytes.size() < ranges[index].size() + 1)
                part.bytes.resize(ranges[index].size() + 1);
            part.used = static_cast<std::size_t>(
                encodeLines(ranges[index], part.bytes.data(), state, codec, part.line) -
                part.bytes.data());
        });
        DatLosses &losses = notes.dat;
        for (std::size_t index = 0; index < ranges.size(); ++index) {
            Part &part = m_parts[index];
            for (UnencodableString &string : part.losses.unencodable) {
                string.row += rows;
                losses.unencodable.push_back(std::move(string));
            }
            for (const std::size_t row : part.losses.cutAtZero)
                losses.cutAtZero.push_back(row + rows);
            rows += part.rows;
            m_lastHasText = part.lastHasText;
        }
        std::swap(m_parts, m_held);
        m_heldCount = ranges.size();
    }
    void handOnHeld()
    {
        for (std::size_t index = 0; index < m_heldCount; ++index)
            m_sink(std::string_view(m_held[index].bytes.data(), m_held[index].used));
        m_heldCount = 0;
    }
    // `lines` in about `parts` ranges of whole lines: each ends after a line end, never
    // between the CR and the LF of one.
    static std::vector<std::string_view> cutAtLineEnds(std::string_view lines, std::size_t parts)
    {
        std::vector<std::string_view> ranges;
        std::size_t begin = 0;
        for (std::size_t part = 1; part <= parts && begin < lines.size(); ++part) {
            std::size_t end = lines.size();
            if (part < parts) {
                const std::size_t lineEnd =
                    lines.find_first_of("\r\n", std::max(begin, lines.size() / parts * part));
                end = lineEnd + 1;
                if (lines[lineEnd] == '\r' && end < lines.size() && lines[end] == '\n')
                    ++end;
            }
            ranges.push_back(lines.substr(begin, end - begin));
            begin = end;
        }
        return ranges;
    }
    // Encodes `lines`, whole lines each with its end, from `first` on, which has room for
    // one byte more than `lines` (no line takes more bytes than it has, its zero taking the
    // place of its end, and the walk may write one byte past what it gives); returns the end
    // of what it wrote. `general()` gives the converter for the lines beyond the table.
    template <typename GeneralCodec>
    char *encodeLines(std::string_view lines, char *const first, const LineNotes &state,
                      const GeneralCodec &general, std::string &line) const
    {
        const std::size_t end = lines.size();
        char *next = first;
        char *counted = first; // the strings before are in `rows`
        bool lastWent = false; // the last line went the way of every string
        std::size_t pos = 0;
        while (pos < end) {
            char *const from = next;
            pos += m_codec.encodeByPairs(*m_walk, lines.substr(pos), next);
            lastWent = false;
            if (pos == end)
                break;
            // The line that holds `pos`, back to its start in the text and in the output.
            const std::size_t before =
                pos == 0 ? std::string_view::npos : lines.find_last_of("\r\n", pos - 1);
            const std::size_t start = before == std::string_view::npos ? 0 : before + 1;
            next =
                std::find(std::make_reverse_iterator(next), std::make_reverse_iterator(from), '\0')
                    .base();
            state.rows +=
                countZeroBytes(std::string_view(counted, static_cast<std::size_t>(next - counted)));
            const std::size_t lineEnd = lines.find_first_of("\r\n", pos);
            const std::string_view text = lines.substr(start, lineEnd - start);
            line.clear();
            appendDatString(text, general(), line, &state.losses, state.rows++);
            state.lastHasText = !text.empty();
            next = std::copy(line.begin(), line.end(), next);
            counted = next;
            lastWent = true;
            // Past the line end: a CR LF is one.
            pos = lineEnd + 1;
            if (lines[lineEnd] == '\r' && pos < end && lines[pos] == '\n')
                ++pos;
        }
        state.rows +=
            countZeroBytes(std::string_view(counted, static_cast<std::size_t>(next - counted)));
        // Every line here ends in its zero: the last has text when a byte comes before it.
        if (!lastWent)
            state.lastHasText = next - first >= 2 && next[-2] != '\0';
        return next;
    }
    // Appends `lines`, whole lines each with its end, to `out`, each line encoded and ended
    // as DatWriter::string does it.
    static void encodeEachLine(std::string_view lines, std::string &out, const LineNotes &state,
                               const StringCodec &codec)
    {
        out.reserve(out.size() + lines.size() + 1);
        for (std::size_t pos = 0; pos < lines.size();) {
            // find_first_of calls memchr for every byte: a quarter of the time.
            std::size_t lineEnd = pos;
            while (lines[lineEnd] != '\r' && lines[lineEnd] != '\n')
                ++lineEnd;
            const std::string_view text = lines.substr(pos, lineEnd - pos);
            appendDatString(text, codec, out, &state.losses, state.rows++);
            state.lastHasText = !text.empty();
            pos = lineEnd + 1;
            if (lines[lineEnd] == '\r' && pos < lines.size() && lines[pos] == '\n')
                ++pos;
        }
    }
    // Past the line end at `pos`: a CR, then an LF, which may begin the next piece.
    std::size_t afterLineEnd(std::string_view text, std::size_t pos)
    {
        if (text[pos] == '\r' && ++pos == text.size()) {
            m_skipLf = true;
            return pos;
        }
        if (text[pos] == '\n')
            ++pos;
        return pos;
    }

    std::optional<PairWalk> m_walk; // for encodings that encode by pairs
    ChunkSink m_sink;
    std::string m_carry; // the start of a line that a piece cut
    bool m_skipLf = false;
    std::string m_line;
    // The parts being walked, and those of the piece before, of which the first
    // `m_heldCount` wait to be handed on.
    std::vector<Part> m_parts;
    std::vector<std::unique_ptr<StringCodec>> m_partCodecs; // by part number; none for part 0
    std::vector<Part> m_held;
    std::size_t m_heldCount = 0;
    PartThreads m_threads;
};

// writeCsv: the title record, then number and text of every string.
class CsvWriter : public StringWriter
{
public:
    using StringWriter::StringWriter;
    void titles(std::string_view number, std::string_view text) override
    {
        m_numberTitle = number;
        m_textTitle = text;
    }
    void string(std::string_view text) override
    {
        writeTitles();
        appendCsvRecord(buffer.bytes(), std::to_string(rows++), text);
        buffer.handOnWhenFull();
    }
    void finish() override
    {
        writeTitles();
        StringWriter::finish();
    }

private:
    void writeTitles()
    {
        if (m_titlesWritten)
            return;
        m_titlesWritten = true;
        appendCsvRecord(buffer.bytes(), m_numberTitle, m_textTitle);
    }
    // A new table's titles, as a strings data or text file (or CSV without a title) gives.
    std::string m_numberTitle;
    std::string m_textTitle = StringTable::DefaultTextTitle;
    bool m_titlesWritten = false;
};

// writePot: the header, then one entry per distinct text in the order of first occurrence
// with the numbers of its strings. It keeps what it must until the end: each distinct text
// once, with its hash, its first and last string, the link from every string to the next of
// its group (4 bytes each), and a table of distinct text numbers (4 bytes a slot, at most
// half full) to find them. The distinct texts are kept in eight tables by their hash, so that a run
// of strings can be placed on eight threads, each placing the strings of its tables.
class PotWriter : public StringWriter
{
public:
    // `decoded`: the input is strings data, whose decoding puts U+FFFD for bytes it cannot read.
    PotWriter(std::string_view creationDate, bool decoded, const ChunkSink &sink,
              std::size_t chunkSize)
        : StringWriter(sink, chunkSize), m_creationDate(creationDate), m_decoded(decoded)
    {
    }
    static std::uint32_t hashOf(std::string_view text)
    {
        return static_cast<std::uint32_t>(std::hash<std::string_view>()(text));
    }
    bool wantsHashes() const override { return true; }
    void string(std::string_view text) override { hashedString(text, hashOf(text)); }
    void hashedString(std::string_view text, std::uint32_t hash) override
    {
        makeRoom(1);
        check(text, rows);
        const auto row = static_cast<Link>(rows++);
        m_next.push_back(NoLink);
        const std::size_t table = tableOf(hash);
        if (m_tables[table].place(text, hash, row, m_next))
            m_order.push_back(static_cast<std::uint8_t>(table));
    }
    void hashedStrings(const std::vector<HashedString> &strings) override
    {
        makeRoom(strings.size());
        for (std::size_t i = 0; i < strings.size(); ++i)
            check(strings[i].text, rows + i);
        const auto first = static_cast<Link>(rows);
        rows += strings.size();
        m_next.resize(rows, NoLink);
        placeInTables(
            m_threads, m_runs, strings.size(),
            [&](std::size_t i) { return tableOf(strings[i].hash); },
            [&](std::size_t t, std::size_t i) {
                return m_tables[t].place(strings[i].text, strings[i].hash,
                                         first + static_cast<Link>(i), m_next);
            },
            [&](std::size_t t, std::size_t i) { m_tables[t].prefetch(strings[i].hash); }, m_order);
    }
    void finish() override
    {
        appendPoHeader(buffer.bytes(), m_creationDate, {});
        buffer.handOn();
        writeGroupEntries(
            m_order,
            [&](std::size_t t, std::size_t k, std::string &entries) {
                const Table &table = m_tables[t];
                // The empty text has nothing to translate, and msgmerge would take its entry
                // for the header.
                if (!table.text(k).empty())
                    appendPoEntry(entries, m_next, table.firsts[k], {}, table.text(k), {});
            },
            [&](std::string_view entries) { buffer.handOn(entries); });
        StringWriter::finish();
    }

private:
    // Strings are numbered in 32 bits: a link for every string is most of what a large file
    // of distinct texts keeps besides them.
    using Link = std::uint32_t;
    static constexpr Link NoLink = 0xFFFFFFFF;
    void makeRoom(std::size_t more) const
    {
        if (more >= NoLink - rows)
            throw std::length_error("A template holds at most 4294967294 strings");
    }

    static std::size_t tableOf(std::uint32_t hash) { return hash >> 29; }

    // Notes what gettext's tools will refuse or what the decoding lost, as po-export does.
    void check(std::string_view text, std::size_t row)
    {
        if (!isValidUtf8(text)) {
            notes.invalidUtf8.push_back(row);
        } else if (m_decoded) {
            constexpr std::string_view replacement = "\xEF\xBF\xBD";
            std::size_t count = 0;
            for (std::size_t at = text.find(replacement); at != std::string_view::npos;
                 at = text.find(replacement, at + replacement.size()))
                ++count;
            if (count) {
                notes.replacements.push_back(row);
                notes.undecodable += count;
            }
        }
    }

    // The distinct texts whose hash falls to one table. Tables side by side, each filled by
    // its own thread, would share cache lines.
    struct alignas(64) Table
    {
        // Adds string `row` to the group of its text; true when the text is new.
        bool place(std::string_view text, std::uint32_t hash, Link row, std::vector<Link> &next)
        {
            if (2 * (lasts.size() + 1) > slots.size())
                growSlots(slots, hashes);
            const std::size_t mask = slots.size() - 1;
            std::size_t at = hash & mask;
            for (; slots[at] != EmptySlot; at = (at + 1) & mask) {
                const std::uint32_t k = slots[at];
                if (hashes[k] == hash && this->text(k) == text) {
                    next[lasts[k]] = row;
                    lasts[k] = row;
                    return false;
                }
            }
            slots[at] = static_cast<std::uint32_t>(lasts.size());
            firsts.push_back(row);
            lasts.push_back(row);
            hashes.push_back(hash);
            places.push_back(arena.add(text));
            return true;
        }
        std::string_view text(std::size_t k) const { return arena.text(places[k]); }
        void prefetch(std::uint32_t hash) const
        {
            if (!slots.empty())
                __builtin_prefetch(&slots[hash & (slots.size() - 1)]);
        }
        std::vector<std::uint32_t> slots;
        // By distinct text: its group's first and last string, its hash and where it is in
        // the arena.
        BlockVector<Link> firsts;
        BlockVector<Link> lasts;
        BlockVector<std::uint32_t> hashes;
        BlockVector<std::uint64_t> places;
        TextArena arena;
    };

    std::string m_creationDate;
    bool m_decoded;
    std::array<Table, TableCount> m_tables;
    std::vector<Link> m_next;          // by string: the next string of its group
    std::vector<std::uint8_t> m_order; // by distinct text, in order: its table
    std::array<TableRun, TableCount> m_runs;
    PartThreads m_threads;
};

// The text of an exchange file arriving in pieces, as unicodeText reads it whole: the mark
// decided on the first three bytes, UTF-16 converted a piece at a time (a unit, or a high
// surrogate that its low one may follow, waits for the next piece).
class UnicodePieces
{
public:
    UnicodePieces(bool unmarkedUtf16, std::function<void(std::string_view)> text)
        : m_unmarkedUtf16(unmarkedUtf16), m_text(std::move(text))
    {
    }
    void feed(std::string_view bytes)
    {
        if (!m_decided) {
            m_head += bytes;
            if (m_head.size() >= 3)
                decide();
            return;
        }
        convert(bytes, false);
    }
    void finish()
    {
        if (!m_decided)
            decide();
        convert({}, true);
    }

private:
    void decide()
    {
        m_decided = true;
        m_encoding = exchangeEncoding(std::string_view(m_head).substr(0, 3), m_unmarkedUtf16);
        const std::string head = std::move(m_head);
        m_head.clear();
        convert(std::string_view(head).substr(m_encoding.markLength), false);
    }
    void convert(std::string_view bytes, bool last)
    {
        if (!m_encoding.utf16) {
            if (!bytes.empty())
                m_text(bytes);
            return;
        }
        m_carry += bytes;
        std::size_t usable = last ? m_carry.size() : m_carry.size() & ~std::size_t(1);
        if (!last && usable >= 2) {
            const auto a = static_cast<unsigned char>(m_carry[usable - 2]);
            const auto b = static_cast<unsigned char>(m_carry[usable - 1]);
            const unsigned unit = m_encoding.bigEndian ? a << 8 | b : b << 8 | a;
            if (unit >= 0xD800 && unit < 0xDC00)
                usable -= 2;
        }
        if (usable > 0) {
            const std::string text =
                utf16ToUtf8(std::string_view(m_carry).substr(0, usable), m_encoding.bigEndian);
            m_carry.erase(0, usable);
            if (!text.empty())
                m_text(text);
        }
    }

    bool m_unmarkedUtf16;
    std::function<void(std::string_view)> m_text;
    bool m_decided = false;
    std::string m_head;
    ExchangeEncoding m_encoding;
    std::string m_carry;
};

// The lines of a text arriving in pieces, as forEachTextLine gives them from the whole.
class LinePieces
{
public:
    explicit LinePieces(std::function<void(std::string_view)> line) : m_line(std::move(line)) {}
    void feed(std::string_view text)
    {
        if (m_carry.empty()) {
            scan(text);
            return;
        }
        m_carry += text;
        const std::string joined = std::move(m_carry);
        m_carry.clear();
        scan(joined);
    }
    void finish()
    {
        forEachTextLine(m_carry, m_line);
        m_carry.clear();
    }

private:
    void scan(std::string_view text)
    {
        const std::size_t n = text.size();
        std::size_t pos = 0;
        while (pos < n) {
            std::size_t end = pos;
            while (end < n && text[end] != '\r' && text[end] != '\n')
                ++end;
            // A line without its end, or a CR whose LF may be in the next piece, waits.
            if (end == n || (text[end] == '\r' && end + 1 == n))
                break;
            m_line(text.substr(pos, end - pos));
            pos = end;
            if (text[pos] == '\r')
                ++pos;
            if (pos < n && text[pos] == '\n')
                ++pos;
        }
        m_carry.assign(text.substr(pos));
    }

    std::function<void(std::string_view)> m_line;
    std::string m_carry;
};

} // namespace

struct PieceConversion::Impl : CsvPieceReader::Handler
{
    Impl(FileKind input, FileKind output, const StringCodec *inputCodec,
         const StringCodec *outputCodec, const ChunkSink &sink, std::size_t chunkSize,
         std::string_view creationDate)
        : input(input), output(output), inputCodec(inputCodec), outputCodec(outputCodec),
          sink(sink), chunkSize(chunkSize), creationDate(creationDate)
    {
        datLines = nullptr;
        switch (output) {
        case FileKind::StringsData:
            if (input == FileKind::Text) {
                auto lineWriter = std::make_unique<DatLineWriter>(*outputCodec, sink, chunkSize);
                datLines = lineWriter.get();
                writer = std::move(lineWriter);
            } else {
                writer = std::make_unique<DatWriter>(*outputCodec, sink, chunkSize);
            }
            break;
        case FileKind::Csv:
            writer = std::make_unique<CsvWriter>(sink, chunkSize);
            break;
        case FileKind::Template:
            writer = std::make_unique<PotWriter>(creationDate, input == FileKind::StringsData, sink,
                                                 chunkSize);
            break;
        case FileKind::Unknown:
            writer = std::make_unique<CountingWriter>(sink, chunkSize, strings);
            break;
        default:
            writer = std::make_unique<TextWriter>(sink, chunkSize);
        }
        if (input == FileKind::Csv) {
            csv = std::make_unique<CsvPieceReader>(*this);
            unicode = std::make_unique<UnicodePieces>(
                true, [this](std::string_view text) { csv->feed(text); });
        } else if (datLines) {
            unicode = std::make_unique<UnicodePieces>(
                false, [this](std::string_view text) { datLines->text(text); });
        } else if (input == FileKind::Text) {
            lines = std::make_unique<LinePieces>(
                [this](std::string_view line) { writer->string(line); });
            unicode = std::make_unique<UnicodePieces>(
                false, [this](std::string_view text) { lines->feed(text); });
        }
    }

    // CsvPieceReader::Handler
    void title(std::string_view number, std::string_view text) override
    {
        writer->titles(number, text);
    }
    void text(std::string_view text) override { writer->string(text); }

    // One string of a strings data input: empty ones wait for a string with text, as those
    // after the last one are the padding that readDat drops.
    void datString(std::string_view bytes)
    {
        decoded.clear();
        if (!bytes.empty())
            inputCodec->appendDecoded(bytes, decoded);
        decodedString(decoded, writer->wantsHashes() ? PotWriter::hashOf(decoded) : 0);
    }
    void decodedString(std::string_view text, std::uint32_t hash)
    {
        if (text.empty()) {
            ++heldBack;
            return;
        }
        const std::uint32_t emptyHash = writer->wantsHashes() ? PotWriter::hashOf({}) : 0;
        for (; heldBack > 0; --heldBack)
            writer->hashedString({}, emptyHash);
        writer->hashedString(text, hash);
    }

    void feedDat(std::string_view bytes)
    {
        // For a template, the hashes are made beside the decoding.
        datPieces.feed(
            bytes, [this](std::string_view string) { datString(string); },
            [this](std::string_view whole, std::size_t parts) { datStringsInParts(whole, parts); });
    }
    void datStringsInParts(std::string_view whole, std::size_t parts)
    {
        const bool hashes = writer->wantsHashes();
        if (!datParts)
            datParts = std::make_unique<DatPartDecoder>(*inputCodec);
        partHashes.resize(parts);
        const std::vector<DecodedPart> &decodedParts =
            datParts->decode(whole, parts, [&](std::size_t part, DecodedPart &strings) {
                if (!hashes)
                    return;
                // Built apart and stored once done (see runPartsInto).
                std::vector<std::uint32_t> out = std::move(partHashes[part]);
                out.clear();
                out.reserve(strings.lengths.size());
                std::size_t at = 0;
                for (const std::size_t length : strings.lengths) {
                    out.push_back(
                        PotWriter::hashOf(std::string_view(strings.texts).substr(at, length)));
                    at += length;
                }
                partHashes[part] = std::move(out);
            });
        // The empty strings wait for a string with text, as one at a time.
        batch.clear();
        for (std::size_t part = 0; part < decodedParts.size(); ++part) {
            const DecodedPart &strings = decodedParts[part];
            const std::string_view texts = strings.texts;
            std::size_t at = 0;
            for (std::size_t i = 0; i < strings.lengths.size(); ++i) {
                const std::size_t length = strings.lengths[i];
                if (length == 0) {
                    ++heldBack;
                    continue;
                }
                for (; heldBack > 0; --heldBack)
                    batch.push_back({{}, hashes ? PotWriter::hashOf({}) : 0});
                batch.push_back({texts.substr(at, length), hashes ? partHashes[part][i] : 0});
                at += length;
            }
        }
        writer->hashedStrings(batch);
    }

    FileKind input;
    FileKind output;
    const StringCodec *inputCodec;
    const StringCodec *outputCodec;
    ChunkSink sink;
    std::size_t chunkSize;
    std::string creationDate;

    std::unique_ptr<StringWriter> writer;
    DatLineWriter *datLines = nullptr; // the writer, where it finds the lines itself
    std::unique_ptr<CsvPieceReader> csv;
    std::unique_ptr<LinePieces> lines;
    std::unique_ptr<UnicodePieces> unicode;
    bool hadStrings = true;
    // A strings data input: its pieces made whole strings, the empty strings held back, and
    // one string decoded.
    DatPieces datPieces;
    std::size_t heldBack = 0;
    std::string decoded;
    std::function<void(std::string_view)> strings; // where an output of no kind hands them
    std::unique_ptr<DatPartDecoder> datParts;
    std::vector<std::vector<std::uint32_t>> partHashes; // of the decoded parts, for a template
    std::vector<HashedString> batch;
    FileNotes inputNotes;
    std::size_t listed = ListedLosses;
};

PieceConversion::PieceConversion(FileKind input, FileKind output, const StringCodec *inputCodec,
                                 const StringCodec *outputCodec, const ChunkSink &sink,
                                 std::size_t chunkSize, std::string_view creationDate)
    : d(std::make_unique<Impl>(input, output, inputCodec, outputCodec, sink, chunkSize,
                               creationDate))
{
}

PieceConversion::~PieceConversion() = default;

void PieceConversion::feed(std::string_view bytes)
{
    if (d->input == FileKind::StringsData)
        d->feedDat(bytes);
    else
        d->unicode->feed(bytes);
    keepListedLosses(d->writer->notes, d->listed);
}

void PieceConversion::setListedLosses(std::size_t count)
{
    d->listed = count;
}

void PieceConversion::finish()
{
    if (d->input == FileKind::StringsData) {
        // Bytes after the last terminator are one more string.
        d->datPieces.finish([this](std::string_view string) { d->datString(string); });
        d->hadStrings = d->datPieces.anyByte();
        if (!d->hadStrings)
            return; // like readDat: an empty file holds no strings
    } else {
        d->unicode->finish();
        if (d->lines)
            d->lines->finish();
        if (d->csv) {
            d->csv->finish();
            d->inputNotes.csvSeparator = d->csv->separator();
        }
    }
    d->writer->finish();
    keepListedLosses(d->writer->notes, d->listed);
}

void PieceConversion::setStringSink(std::function<void(std::string_view)> strings)
{
    d->strings = std::move(strings);
}

bool PieceConversion::hadStrings() const
{
    return d->hadStrings;
}

std::size_t PieceConversion::strings() const
{
    return d->writer->rows;
}

const FileNotes &PieceConversion::inputNotes() const
{
    return d->inputNotes;
}

const FileNotes &PieceConversion::outputNotes() const
{
    return d->writer->notes;
}

void textToDat(std::string_view bytes, const StringCodec &codec, const ChunkSink &sink,
               DatLosses *losses, std::size_t chunkSize)
{
    PieceConversion conversion(FileKind::Text, FileKind::StringsData, nullptr, &codec, sink,
                               chunkSize);
    conversion.feed(bytes);
    conversion.finish();
    if (losses)
        *losses = conversion.outputNotes().dat;
}

} // namespace mhs
