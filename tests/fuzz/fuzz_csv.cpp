// CSV files. The input is read as a file; and its first byte is taken as a separator that
// splits the rest into a table: the number column's title, the text column's title, then the
// texts, any bytes at all. Checked:
// - reading any file gives a title exactly when it gives anything, and writing what was read
//   then reading it again gives the same titles and texts;
// - writing any table and reading the file gives the same titles and texts, unless the file
//   starts with bytes that the reader takes for UTF-16 or a UTF-8 mark (FF FE, FE FF, one
//   zero byte among the first two, EF BB BF), which only a number title starting with such
//   bytes or with a zero byte can give;
// - the converter's ways from CSV to CSV, text and strings data, the file fed in pieces,
//   give what the way through the table gives.

#include "fuzzcheck.h"

#include "csvformat.h"
#include "datformat.h"
#include "piececonversion.h"
#include "stringcodec.h"
#include "stringtable.h"
#include "textformat.h"

namespace {

bool startsLikeMark(std::string_view file)
{
    if (file.size() >= 2) {
        const bool firstZero = file[0] == '\0';
        const bool secondZero = file[1] == '\0';
        if (file.substr(0, 2) == "\xFF\xFE" || file.substr(0, 2) == "\xFE\xFF" ||
            firstZero != secondZero)
            return true;
    }
    return file.substr(0, 3) == "\xEF\xBB\xBF";
}

void checkSameTable(const mhs::CsvContent &read, const mhs::StringTable &table)
{
    FUZZ_CHECK(read.hasTitle);
    FUZZ_CHECK(read.numberTitle == table.numberTitle());
    FUZZ_CHECK(read.textTitle == table.textTitle());
    FUZZ_CHECK(read.texts == table.texts());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input = mhs::fuzz::bytesOf(data, size);

    const mhs::CsvContent content = mhs::readCsv(input);
    {
        // The converter's ways, the file fed in pieces: what the way through the table gives.
        using mhs::FileKind;
        static const mhs::StringCodec codec(850);
        mhs::StringTable read;
        mhs::applyCsvContent(content, read);
        const std::size_t step = size > 0 ? 1 + data[0] % 11 : 1;
        FUZZ_CHECK(mhs::fuzz::convertInPieces(FileKind::Csv, FileKind::Csv, nullptr, input, step) ==
                   mhs::writeCsv(read));
        FUZZ_CHECK(mhs::fuzz::convertInPieces(FileKind::Csv, FileKind::Text, nullptr, input,
                                              step) == mhs::writeText(read.texts()));
        FUZZ_CHECK(mhs::fuzz::convertInPieces(FileKind::Csv, FileKind::StringsData, &codec, input,
                                              step) == mhs::writeDat(read.texts(), codec));
    }
    if (!content.hasTitle) {
        FUZZ_CHECK(content.numberTitle.empty() && content.textTitle.empty());
        FUZZ_CHECK(content.texts.empty());
    } else {
        mhs::StringTable table;
        mhs::applyCsvContent(content, table);
        const std::string file = mhs::writeCsv(table);
        if (!startsLikeMark(file))
            checkSameTable(mhs::readCsv(file), table);
    }

    if (size == 0)
        return 0;
    std::vector<std::string> pieces = mhs::fuzz::splitAt(input.substr(1), input[0]);
    mhs::StringTable table;
    if (pieces.size() >= 2) {
        table.setNumberTitle(std::move(pieces[0]));
        table.setTextTitle(std::move(pieces[1]));
        pieces.erase(pieces.begin(), pieces.begin() + 2);
    }
    table.setTexts(std::move(pieces));
    const std::string file = mhs::writeCsv(table);
    if (!startsLikeMark(file))
        checkSameTable(mhs::readCsv(file), table);
    return 0;
}
