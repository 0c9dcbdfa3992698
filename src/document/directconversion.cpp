#include "directconversion.h"

#include "datformat.h"
#include "exchangedecoding.h"
#include "stringcodec.h"
#include "textformat.h"

#include <array>
#include <cstring>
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

private:
    ChunkSink m_sink;
    std::size_t m_size;
    std::string m_bytes;
};

} // namespace

struct DatToText::Impl
{
    Impl(const StringCodec &codec, const ChunkSink &sink, std::size_t chunkSize)
        : codec(codec), buffer(sink, chunkSize), table(codec.byteTable())
    {
        for (std::size_t b = 0; table && b < 256; ++b) {
            const Utf8Char &c = (*table)[b];
            if (c.length == 0 || c.length > sizeof c.bytes)
                table = nullptr; // every byte must give text for the walk below
            for (unsigned char i = 0; table && i < c.length; ++i)
                breaksLine[b] |= c.bytes[i] == '\r' || c.bytes[i] == '\n';
        }
    }

    // For encodings that decode byte by byte: one walk over the piece, each string decoded
    // straight into the output, a string that the piece cuts going on with the next.
    void feedByTable(std::string_view bytes)
    {
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            std::size_t end = bytes.find('\0', pos);
            const bool ends = end != std::string_view::npos;
            if (!ends)
                end = bytes.size();
            if (end > pos) {
                std::string &out = buffer.bytes();
                if (!inString) {
                    inString = true;
                    for (; heldBack > 0; --heldBack)
                        out += "\r\n";
                }
                const std::size_t start = out.size();
                out.resize(start + (end - pos) * sizeof(Utf8Char::bytes));
                char *next = out.data() + start;
                bool lineBreak = false;
                for (std::size_t i = pos; i < end; ++i) {
                    const auto b = static_cast<unsigned char>(bytes[i]);
                    const Utf8Char &c = (*table)[b];
                    std::memcpy(next, c.bytes, sizeof c.bytes);
                    next += c.length;
                    lineBreak |= breaksLine[b];
                }
                out.resize(static_cast<std::size_t>(next - out.data()));
                stringBreaksLine |= lineBreak;
            }
            if (!ends)
                return;
            endString();
            pos = end + 1;
        }
    }
    void endString()
    {
        if (inString) {
            if (stringBreaksLine)
                lineBreaks.push_back(rows);
            buffer.bytes() += "\r\n";
            buffer.handOnWhenFull();
        } else {
            ++heldBack;
        }
        ++rows;
        inString = false;
        stringBreaksLine = false;
    }

    // One string of the file, without its terminator.
    void string(std::string_view bytes)
    {
        const std::size_t row = rows++;
        std::string &out = buffer.bytes();
        const std::size_t start = out.size();
        if (!bytes.empty())
            codec.appendDecoded(bytes, out);
        // Empty strings are held back until a string with text follows: those after the
        // last one are the empty strings that readDat drops.
        if (out.size() == start) {
            ++heldBack;
            return;
        }
        if (hasLineBreak(std::string_view(out).substr(start)))
            lineBreaks.push_back(row);
        if (heldBack > 0) {
            std::string lineEnds;
            for (; heldBack > 0; --heldBack)
                lineEnds += "\r\n";
            out.insert(start, lineEnds);
        }
        out += "\r\n";
        buffer.handOnWhenFull();
    }

    const StringCodec &codec;
    ChunkBuffer buffer;
    std::size_t heldBack = 0;
    std::size_t rows = 0;
    std::vector<std::size_t> lineBreaks;
    std::string partial; // the start of a string that the next piece goes on with
    bool anyByte = false;
    // The walk by byte table: the table, which bytes give a line break, and the string that
    // the last piece ended in.
    const ByteTable *table;
    std::array<bool, 256> breaksLine{};
    bool inString = false;
    bool stringBreaksLine = false;
};

DatToText::DatToText(const StringCodec &codec, const ChunkSink &sink, std::size_t chunkSize)
    : d(std::make_unique<Impl>(codec, sink, chunkSize))
{
}

DatToText::~DatToText() = default;

void DatToText::feed(std::string_view bytes)
{
    if (bytes.empty())
        return;
    d->anyByte = true;
    if (d->table) {
        d->feedByTable(bytes);
        return;
    }
    std::size_t pos = 0;
    for (;;) {
        const std::size_t end = bytes.find('\0', pos);
        if (end == std::string_view::npos)
            break;
        const std::string_view piece = bytes.substr(pos, end - pos);
        if (d->partial.empty()) {
            d->string(piece);
        } else {
            d->partial += piece;
            d->string(d->partial);
            d->partial.clear();
        }
        pos = end + 1;
    }
    d->partial += bytes.substr(pos);
}

bool DatToText::finish()
{
    if (!d->anyByte)
        return false;
    // Bytes after the last terminator are one more string.
    if (d->inString)
        d->endString();
    if (!d->partial.empty()) {
        d->string(d->partial);
        d->partial.clear();
    }
    d->buffer.handOn();
    return true;
}

const std::vector<std::size_t> &DatToText::rowsWithLineBreaks() const
{
    return d->lineBreaks;
}

bool datToText(std::string_view image, const StringCodec &codec, const ChunkSink &sink,
               std::size_t chunkSize)
{
    DatToText converter(codec, sink, chunkSize);
    converter.feed(image);
    return converter.finish();
}

void textToDat(std::string_view bytes, const StringCodec &codec, const ChunkSink &sink,
               DatLosses *losses, std::size_t chunkSize)
{
    std::string converted;
    const std::string_view text = unicodeText(bytes, converted, false);
    ChunkBuffer buffer(sink, chunkSize);
    bool lastHasText = false;
    std::size_t row = 0;
    forEachTextLine(text, [&](std::string_view line) {
        appendDatString(line, codec, buffer.bytes(), losses, row++);
        lastHasText = !line.empty();
        buffer.handOnWhenFull();
    });
    if (lastHasText)
        buffer.bytes().push_back('\0');
    buffer.handOn();
}

} // namespace mhs
