// Plain text files. The input is read as a file, and also taken as a table: its pieces
// between LF bytes, with every CR removed, are the texts. Checked:
// - reading any file gives lines without CR or LF, and writing then reading them gives the
//   same lines, unless the first line starts with bytes that the reader takes for a byte
//   order mark (FF FE, FE FF, EF BB BF);
// - writing a table whose texts hold no CR or LF and reading the file gives the same texts,
//   when the first text does not start with such a mark; one starting with the UTF-8 mark
//   comes back without its first three bytes;
// - the converter's ways from text to text, CSV and strings data, the file fed in pieces,
//   give what the way through the table gives (strings data in the code page that the
//   second byte picks: a double-byte one, single-byte ones, the Russian encoding, UTF-8).

#include "fuzzcheck.h"

#include "csvformat.h"
#include "datformat.h"
#include "piececonversion.h"
#include "stringcodec.h"
#include "stringtable.h"
#include "textformat.h"

#include <algorithm>
#include <iterator>

namespace {

enum class Mark { None, Utf8, Utf16 };

Mark markAtStart(std::string_view bytes)
{
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")
        return Mark::Utf16;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return Mark::Utf8;
    return Mark::None;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input = mhs::fuzz::bytesOf(data, size);

    const std::vector<std::string> lines = mhs::readText(input);
    {
        // The converter's ways, the file fed in pieces: what the way through the table gives.
        using mhs::FileKind;
        static const mhs::StringCodec codecs[] = {mhs::StringCodec(949),  mhs::StringCodec(850),
                                                  mhs::StringCodec(852),  mhs::StringCodec(-1),
                                                  mhs::StringCodec(1252), mhs::StringCodec(65001)};
        const mhs::StringCodec &codec = codecs[size > 1 ? data[1] % std::size(codecs) : 0];
        const std::size_t step = size > 0 ? 1 + data[0] % 11 : 1;
        FUZZ_CHECK(mhs::fuzz::convertInPieces(FileKind::Text, FileKind::Text, nullptr, input,
                                              step) == mhs::writeText(lines));
        FUZZ_CHECK(mhs::fuzz::convertInPieces(FileKind::Text, FileKind::Csv, nullptr, input,
                                              step) == mhs::writeCsv(mhs::StringTable(lines)));
        FUZZ_CHECK(mhs::fuzz::convertInPieces(FileKind::Text, FileKind::StringsData, &codec, input,
                                              step) == mhs::writeDat(lines, codec));
    }
    for (const std::string &line : lines)
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
    if (lines.empty() || markAtStart(lines.front()) == Mark::None)
        FUZZ_CHECK(mhs::readText(mhs::writeText(lines)) == lines);

    std::vector<std::string> texts = mhs::fuzz::splitAt(input, '\n');
    for (std::string &text : texts)
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    const Mark mark = markAtStart(texts.front());
    const std::string file = mhs::writeText(texts);
    if (mark == Mark::Utf8)
        texts.front().erase(0, 3);
    if (mark != Mark::Utf16)
        FUZZ_CHECK(mhs::readText(file) == texts);
    return 0;
}
