#include "directconversion.h"

#include "datformat.h"
#include "stringcodec.h"
#include "textencoding.h"
#include "textformat.h"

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
    const ChunkSink &m_sink;
    std::size_t m_size;
    std::string m_bytes;
};

} // namespace

bool datToText(std::string_view image, const StringCodec &codec, const ChunkSink &sink,
               std::size_t chunkSize)
{
    if (image.empty())
        return false;
    ChunkBuffer buffer(sink, chunkSize);
    std::string &out = buffer.bytes();
    // Empty strings are held back until a string with text follows: those after the last
    // one are the empty strings that readDat drops.
    std::size_t heldBack = 0;
    forEachDatString(image, [&](std::string_view bytes) {
        const std::size_t start = out.size();
        if (!bytes.empty())
            codec.appendDecoded(bytes, out);
        if (out.size() == start) {
            ++heldBack;
            return;
        }
        if (heldBack > 0) {
            std::string lineEnds;
            for (; heldBack > 0; --heldBack)
                lineEnds += "\r\n";
            out.insert(start, lineEnds);
        }
        out += "\r\n";
        buffer.handOnWhenFull();
    });
    buffer.handOn();
    return true;
}

void textToDat(std::string_view bytes, const StringCodec &codec, const ChunkSink &sink,
               std::size_t chunkSize)
{
    std::string converted;
    const std::string_view text = unicodeText(bytes, converted, false);
    ChunkBuffer buffer(sink, chunkSize);
    bool lastHasText = false;
    forEachTextLine(text, [&](std::string_view line) {
        appendDatString(line, codec, buffer.bytes());
        lastHasText = !line.empty();
        buffer.handOnWhenFull();
    });
    if (lastHasText)
        buffer.bytes().push_back('\0');
    buffer.handOn();
}

} // namespace mhs
