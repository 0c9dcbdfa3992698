// The batch converter's direct conversions between strings data and plain text give exactly
// the bytes of the way through a table.
#include "csvformat.h"
#include "datformat.h"
#include "directconversion.h"
#include "potformat.h"
#include "stringcodec.h"
#include "stringtable.h"
#include "textformat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <random>

namespace mhs {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

const int CodePages[] = {-1, 0, 850, 852, 932, 936, 949, 1251, 65001};

std::vector<std::string> inputs()
{
    std::vector<std::string> cases = {
        ""s,
        "\0"s,
        "\0\0\0"s,
        "a\0b\0"s,
        "a\0\0b\0\0\0"s,
        "\0a\0"s,
        "abc"s,
        "a\0bc"s,
        "Caf\x82\0\xCA\x44\xB1\xA1\0\xEE\xFD\0HELLO\0"s,
        "line\r\nnext\rlast\n\n"s,
        "\xEF\xBB\xBFmarked\r\ntext\r\n"s,
        "\xFF\xFEu\0t\0f\0\r\0\n\0\x31\0\x36\0"s,
        "\xFE\xFF\0b\0e\0\n\0\r"s,
        "\r\n\r\n"s,
        "\x80\x81\xFF\x7F\0\xD0\xD1\0"s,
    };
    // Random texts of whole characters and pieces of them beside line ends and zeros: the
    // letters of the game encodings and code pages in two and three bytes, characters that
    // no single-byte page holds, and forms that are not UTF-8 (overlong, a surrogate, a
    // character cut short).
    const std::string_view characters[] = {
        "a"sv, " "sv, "\r"sv, "\n"sv, "\r\n"sv, "\0"sv, "\x7F"sv,
        // é ą Ż П я Ё, and a lead byte alone
        "\xC3\xA9"sv, "\xC4\x85"sv, "\xC5\xBB"sv, "\xD0\x9F"sv, "\xD1\x8F"sv, "\xD0\x81"sv,
        "\xD0"sv,
        // ─ ╬ €, the first two bytes of ─, an overlong "/", a surrogate, an emoji
        "\xE2\x94\x80"sv, "\xE2\x95\xAC"sv, "\xE2\x82\xAC"sv, "\xE2\x94"sv, "\xE0\x80\xAF"sv,
        "\xED\xA0\x80"sv, "\xF0\x9F\x98\x80"sv, "\xC0\xAF"sv, "\xBF"sv};
    std::mt19937 pick(11);
    for (int n = 0; n < 150; ++n) {
        std::string text;
        for (std::size_t count = pick() % 24; count > 0; --count) {
            text += characters[pick() % std::size(characters)];
        }
        cases.push_back(text);
    }
    // Random bytes with many terminators and line ends, so every rule meets every byte.
    std::mt19937 random(7);
    const char pool[] = {'\0',   '\r',   '\n',   'a',    'Z',    '\x7F', '\x80',
                         '\xA1', '\xCA', '\xD0', '\xEE', '\xFF', 'D',    ' '};
    for (int n = 0; n < 200; ++n) {
        std::string bytes(random() % 40, ' ');
        for (char &c : bytes)
            c = pool[random() % sizeof pool];
        cases.push_back(bytes);
    }
    return cases;
}

// The output handed on in pieces, joined again.
struct Collected
{
    std::string bytes;
    std::size_t pieces = 0;
    ChunkSink sink()
    {
        return [this](std::string_view piece) {
            EXPECT_FALSE(piece.empty());
            bytes += piece;
            ++pieces;
        };
    }
};

TEST(DirectConversion, GivesTheBytesOfTheWayThroughATable)
{
    std::vector<std::string> cases = inputs();
    // Pieces dense with empty strings before a string with a line break: the strings are
    // counted a piece at a time.
    std::string dense;
    for (int n = 0; n < 6; ++n)
        dense += "x"s + std::string(300, '\0');
    cases.push_back(dense + "line\rbreak"s + '\0');
    for (const int codePage : CodePages) {
        const StringCodec codec(codePage);
        for (const std::string &bytes : cases) {
            // Small pieces too, so that strings and held-back line ends meet a piece's end.
            for (const std::size_t chunkSize :
                 {DefaultChunkSize, std::size_t(3), std::size_t(600)}) {
                SCOPED_TRACE(testing::Message()
                             << "code page " << codePage << ", pieces of " << chunkSize
                             << ", input " << testing::PrintToString(bytes));
                const std::optional<StringTable> texts = readDat(bytes, codec);
                Collected text;
                ASSERT_EQ(datToText(bytes, codec, text.sink(), chunkSize), texts.has_value());
                EXPECT_EQ(text.bytes, texts ? writeText(*texts) : std::string());

                // The same file arriving in pieces split anywhere.
                Collected fed;
                DatToText converter(codec, fed.sink(), chunkSize);
                for (std::size_t at = 0; at < bytes.size(); at += chunkSize + 1)
                    converter.feed(std::string_view(bytes).substr(at, chunkSize + 1));
                EXPECT_EQ(converter.finish(), texts.has_value());
                EXPECT_EQ(fed.bytes, text.bytes);
                // And it names the strings that a text file splits.
                std::vector<std::size_t> lineBreaks;
                for (std::size_t row = 0; texts && row < texts->size(); ++row) {
                    if (hasLineBreak((*texts)[row]))
                        lineBreaks.push_back(row);
                }
                EXPECT_EQ(converter.rowsWithLineBreaks(), lineBreaks);

                // Text to strings data loses what the writer loses, and says so alike.
                Collected dat;
                DatLosses direct;
                DatLosses throughTable;
                textToDat(bytes, codec, dat.sink(), &direct, chunkSize);
                EXPECT_EQ(dat.bytes, writeDat(readText(bytes), codec, &throughTable));
                EXPECT_EQ(direct.unencodable, throughTable.unencodable);
                EXPECT_EQ(direct.cutAtZero, throughTable.cutAtZero);
            }
        }
    }
}

// CSV shapes beside the inputs above: quotes, separators, records across lines, unmarked
// UTF-16, files written with ";" or tabs.
std::vector<std::string> csvInputs()
{
    std::vector<std::string> cases = {
        "Nr,Text\r\n0,\"a, \"\"b\"\"\"\r\n1,plain\r\n"s,
        "n,t\n0,\"two\nlines\"\n1,\"unclosed\n2,x"s,
        "n;t\r\n0;a\r\n1;b;c\r\n"s,
        "n\tt\n0\tx\n"s,
        "only\n\n;\n\t\t\n"s,
        "\"q\" ,\"r\"  \r\n0, \"x\"y\" \r"s,
        "a,\r\n,\r\n\r\n0,"s,
        "\xEF\xBB\xBFn,t\r\n0,caf\xC3\xA9\r\n"s,
        "n\0,\0t\0\n\0\x30\0,\0\x3D\xD8\x00\xDE\n\0"s,
        "\0n\0,\0t\0\n\0\x30\0,\xD8\x3D"s,
        "\xFF\xFEn\0,\0t\0\r\0\n\0\x31\0,\0\xAC\x20\x00"s,
    };
    std::mt19937 random(9);
    const char pool[] = {',', '"', ' ', '\r', '\n', ';', '\t', 'a', '\0', '\xD0', '\xFF'};
    for (int n = 0; n < 150; ++n) {
        std::string bytes(random() % 40, ' ');
        for (char &c : bytes)
            c = pool[random() % sizeof pool];
        cases.push_back(bytes);
    }
    return cases;
}

// What loading `bytes` as a file of `kind` into a new table and saving it as `output` give.
struct ThroughTable
{
    bool loaded = false;
    std::string bytes;
    FileNotes read;
    FileNotes written;
};

ThroughTable throughTable(FileKind kind, FileKind output, const std::string &bytes,
                          const StringCodec &codec)
{
    ThroughTable result;
    StringTable table;
    if (kind == FileKind::StringsData) {
        std::optional<StringTable> texts = readDat(bytes, codec);
        if (!texts)
            return result;
        table.setTexts(std::move(*texts));
    } else if (kind == FileKind::Text) {
        table.setTexts(readText(bytes));
    } else {
        CsvContent content = readCsv(bytes);
        result.read.csvSeparator = content.separator;
        applyCsvContent(std::move(content), table);
    }
    result.loaded = true;
    if (output == FileKind::StringsData) {
        result.bytes = writeDat(table.texts(), codec, &result.written.dat);
        result.written.emptyStringsData = table.size() == 0;
    } else if (output == FileKind::Text) {
        result.bytes = writeText(table.texts());
        for (std::size_t row = 0; row < table.size(); ++row) {
            if (hasLineBreak(table.text(row)))
                result.written.lineBreaks.push_back(row);
        }
    } else if (output == FileKind::Csv) {
        result.bytes = writeCsv(table);
    } else {
        result.bytes = writePot(table.texts(), "2024-03-05 14:07:09");
    }
    return result;
}

TEST(DirectConversion, EveryPairOfFormatsInPiecesGivesTheBytesOfTheWayThroughATable)
{
    const FileKind kinds[] = {FileKind::StringsData, FileKind::Text, FileKind::Csv};
    const FileKind outputs[] = {FileKind::StringsData, FileKind::Text, FileKind::Csv,
                                FileKind::Template};
    std::vector<std::string> cases = inputs();
    const std::vector<std::string> csv = csvInputs();
    cases.insert(cases.end(), csv.begin(), csv.end());
    for (const int codePage : CodePages) {
        const StringCodec codec(codePage);
        for (const FileKind input : kinds) {
            for (const FileKind output : outputs) {
                for (const std::string &bytes : cases) {
                    const ThroughTable expected = throughTable(input, output, bytes, codec);
                    for (const std::size_t piece :
                         {std::size_t(1), std::size_t(2), std::size_t(5), bytes.size() + 1}) {
                        SCOPED_TRACE(testing::Message()
                                     << "code page " << codePage << ", " << int(input) << " -> "
                                     << int(output) << ", pieces of " << piece << ", input "
                                     << testing::PrintToString(bytes));
                        Collected collected;
                        PieceConversion conversion(input, output, &codec, &codec, collected.sink(),
                                                   3, "2024-03-05 14:07:09");
                        for (std::size_t at = 0; at < bytes.size(); at += piece)
                            conversion.feed(std::string_view(bytes).substr(at, piece));
                        conversion.finish();
                        ASSERT_EQ(conversion.hadStrings(), expected.loaded);
                        if (!expected.loaded) {
                            EXPECT_EQ(collected.bytes, "");
                            continue;
                        }
                        EXPECT_EQ(collected.bytes, expected.bytes);
                        EXPECT_EQ(conversion.inputNotes().csvSeparator, expected.read.csvSeparator);
                        const FileNotes &notes = conversion.outputNotes();
                        EXPECT_EQ(notes.dat.unencodable, expected.written.dat.unencodable);
                        EXPECT_EQ(notes.dat.cutAtZero, expected.written.dat.cutAtZero);
                        EXPECT_EQ(notes.emptyStringsData, expected.written.emptyStringsData);
                        EXPECT_EQ(notes.lineBreaks, expected.written.lineBreaks);
                    }
                }
            }
        }
    }
}

// A text of several megabytes, which the conversion shares out among threads in parts: lines
// with every kind of line end, runs of empty lines dense enough that a part's cut falls on a
// CR, its LF or between them, and lines that go the general way scattered through every part
// (a character that no single-byte page holds, a zero, bytes that are not UTF-8, a letter of
// some pages only).
std::string largeText()
{
    const std::string_view ends[] = {"\r\n"sv, "\n"sv, "\r"sv};
    const std::string_view letters[] = {"a"sv,
                                        "Z"sv,
                                        " "sv,
                                        "7"sv,
                                        "\xC3\xA9"sv,
                                        "\xC4\x85"sv,
                                        "\xD0\x9F"sv,
                                        "\xE2\x94\x80"sv,
                                        "\xC5\xBB"sv,
                                        "\xD1\x8F"sv,
                                        "\xE2\x95\xAC"sv,
                                        "\xE6\x97\xA5"sv,
                                        "\xED\x95\x9C"sv};
    const std::string_view general[] = {"\xF0\x9F\x98\x80"sv, "\0"sv, "\xC3("sv, "\xE2\x82\xAC"sv,
                                        "\xED\xA0\x80"sv};
    std::mt19937 random(5);
    std::string text;
    while (text.size() < (std::size_t(9) << 19)) {
        if (random() % 400 == 0) {
            for (int n = 0; n < 300; ++n)
                text += "\r\n\r\r\n\n\r"sv.substr(random() % 7, random() % 3);
            continue;
        }
        for (std::size_t count = random() % 40; count > 0; --count)
            text += letters[random() % std::size(letters)];
        if (random() % 300 == 0)
            text += general[random() % std::size(general)];
        text += ends[random() % std::size(ends)];
    }
    return text;
}

// Where two large outputs first differ (npos where they do not), so that a failure shows a
// place instead of megabytes.
std::size_t firstDifference(std::string_view a, std::string_view b)
{
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return at.first == a.end() && at.second == b.end()
               ? std::string_view::npos
               : static_cast<std::size_t>(at.first - a.begin());
}

TEST(DirectConversion, LargeTextInPartsGivesTheBytesAndLossesOfTheWayThroughATable)
{
    const std::string body = largeText();
    // What the last part leaves: an empty last string, a last string with text, a line
    // without its end, a last line that goes the general way, a CR whose LF may follow.
    const std::string_view endings[] = {"\r\n\r\n"sv, "last\r\n"sv, "no end"sv,
                                        "\xF0\x9F\x98\x80\n"sv, "\r"sv};
    // The double-byte pages encode every line the general way, in parts all the same; two
    // endings are enough for them, whose conversions take long.
    for (const int codePage : {-1, 850, 852, 1251, 65001, 932, 936, 949}) {
        const StringCodec codec(codePage);
        for (const std::string_view ending : endings) {
            if (!codec.pairTable() && ending != endings[1] && ending != endings[4])
                continue;
            const std::string text = body + std::string(ending);
            DatLosses expectedLosses;
            const std::string expected = writeDat(readText(text), codec, &expectedLosses);
            // Whole; and in pieces cut inside lines, large ones shared out between small ones
            // walked on one thread, the output handed on after every string, so that what the
            // parts of one piece hold back meets what the next adds.
            struct Feeding
            {
                std::size_t large;
                std::size_t small;
                std::size_t chunkSize;
            };
            for (const Feeding feeding : {Feeding{text.size(), 0, DefaultChunkSize},
                                          Feeding{(std::size_t(3) << 19) + 7, 100001, 1}}) {
                SCOPED_TRACE(testing::Message() << "code page " << codePage << ", ending "
                                                << testing::PrintToString(ending) << ", pieces of "
                                                << feeding.large << " and " << feeding.small);
                Collected collected;
                PieceConversion conversion(FileKind::Text, FileKind::StringsData, nullptr, &codec,
                                           collected.sink(), feeding.chunkSize);
                // Every loss listed, so that the numbers from every part are checked.
                conversion.setListedLosses(std::size_t(-1));
                bool large = true;
                for (std::size_t at = 0; at < text.size(); large = !large) {
                    const std::size_t piece =
                        large || feeding.small == 0 ? feeding.large : feeding.small;
                    conversion.feed(std::string_view(text).substr(at, piece));
                    at += piece;
                }
                conversion.finish();
                EXPECT_EQ(collected.bytes.size(), expected.size());
                EXPECT_EQ(firstDifference(collected.bytes, expected), std::string_view::npos);
                const DatLosses &losses = conversion.outputNotes().dat;
                ASSERT_EQ(losses.unencodable.size(), expectedLosses.unencodable.size());
                for (std::size_t i = 0; i < losses.unencodable.size(); ++i) {
                    ASSERT_EQ(losses.unencodable[i], expectedLosses.unencodable[i]) << "loss " << i;
                }
                EXPECT_EQ(losses.cutAtZero, expectedLosses.cutAtZero);
            }
        }
    }
}

// Enough distinct texts that the template's table grows several times, with repeats far apart.
TEST(DirectConversion, TemplateOfManyStringsGroupsEqualTexts)
{
    const StringCodec codec(850);
    std::vector<std::string> texts;
    std::string image;
    for (int i = 0; i < 20000; ++i) {
        texts.push_back(i % 3 == 0 ? "text " + std::to_string(i * 7919 % 4001)
                                   : std::to_string(i) + " \"q\"\n");
        image += texts.back() + '\0';
    }
    Collected collected;
    PieceConversion conversion(FileKind::StringsData, FileKind::Template, &codec, nullptr,
                               collected.sink(), 4096, "2024-03-05 14:07:09");
    for (std::size_t at = 0; at < image.size(); at += 1000)
        conversion.feed(std::string_view(image).substr(at, 1000));
    conversion.finish();
    EXPECT_EQ(collected.bytes, writePot(texts, "2024-03-05 14:07:09"));
}

// Strings data of several megabytes is decoded (and, for a template, hashed and grouped) on
// several threads, and a template's entries are written in batches on several threads: runs
// of empty strings, repeats and texts that need escapes fall across the parts.
TEST(DirectConversion, LargeStringsDataSharedOutAmongThreadsGivesTheBytesOfTheWayThroughATable)
{
    std::string image;
    std::mt19937 random(15);
    for (int i = 0; i < 300000; ++i) {
        switch (random() % 8) {
        case 0:
            break; // an empty string
        case 1:
            image += "repeated " + std::to_string(random() % 5000);
            break;
        case 2:
            image += "q\"\\\n\r" + std::to_string(i);
            break;
        case 3:
            image += "\xB0\xA1\xCA\x44\x82 " + std::to_string(i); // pairs, a game pair, a lone byte
            break;
        default:
            image += "string " + std::to_string(i);
        }
        image += '\0';
    }
    image += std::string(5, '\0'); // padding after the last string
    ASSERT_GT(image.size(), std::size_t(3) << 20);
    for (const int codePage : {850, 949}) {
        const StringCodec codec(codePage);
        for (const FileKind output : {FileKind::Template, FileKind::Csv, FileKind::Text}) {
            const ThroughTable expected = throughTable(FileKind::StringsData, output, image, codec);
            for (const std::size_t piece :
                 {std::size_t(1) << 20, (std::size_t(3) << 20) + 7, image.size()}) {
                SCOPED_TRACE(testing::Message() << "code page " << codePage << ", output "
                                                << int(output) << ", pieces of " << piece);
                Collected collected;
                PieceConversion conversion(FileKind::StringsData, output, &codec, nullptr,
                                           collected.sink(), DefaultChunkSize,
                                           "2024-03-05 14:07:09");
                conversion.setListedLosses(std::size_t(-1));
                for (std::size_t at = 0; at < image.size(); at += piece)
                    conversion.feed(std::string_view(image).substr(at, piece));
                conversion.finish();
                EXPECT_TRUE(collected.bytes == expected.bytes);
                EXPECT_EQ(conversion.outputNotes().lineBreaks, expected.written.lineBreaks);
            }
        }
    }
}

// A conversion lists the first strings of each kind of loss and counts the others, however
// large the file: the list of every one would grow with it.
TEST(DirectConversion, ListsTheFirstLossesAndCountsTheRest)
{
    const StringCodec codec(850);
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += i % 2 ? "\xE2\x99\xAA " + std::to_string(i) + "\r\n"
                      : "plain\r\n"; // a note: not in 850
    std::string csv = "n,t\r\n";
    for (int i = 0; i < 30; ++i)
        csv += std::to_string(i) + ",\"a\nb\"\r\n";
    for (const std::size_t piece : {std::size_t(7), text.size()}) {
        Collected collected;
        PieceConversion encoding(FileKind::Text, FileKind::StringsData, nullptr, &codec,
                                 collected.sink());
        for (std::size_t at = 0; at < text.size(); at += piece)
            encoding.feed(std::string_view(text).substr(at, piece));
        encoding.finish();
        const DatLosses &losses = encoding.outputNotes().dat;
        ASSERT_EQ(losses.unencodable.size(), ListedLosses);
        EXPECT_EQ(losses.unencodable.front().row, 1u);
        EXPECT_EQ(losses.unencodable.back().row, 2 * ListedLosses - 1);
        EXPECT_EQ(losses.unencodable.size() + losses.unencodableNotListed, 20u);

        PieceConversion breaking(FileKind::Csv, FileKind::Text, nullptr, nullptr, collected.sink());
        for (std::size_t at = 0; at < csv.size(); at += piece)
            breaking.feed(std::string_view(csv).substr(at, piece));
        breaking.finish();
        const FileNotes &notes = breaking.outputNotes();
        EXPECT_EQ(notes.lineBreaks, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        EXPECT_EQ(notes.lineBreaksNotListed, 20u);
        EXPECT_EQ(noteMessages(notes, "x.txt"),
                  std::vector<std::string>{"30 strings hold a line break and will be read back as "
                                           "several: string 0, string 1, string 2, string 3, "
                                           "string 4, string 5, string 6, string 7, string 8, "
                                           "string 9, ..."});
    }
    // Strings data to text keeps its own list of line breaks.
    std::string image;
    for (int i = 0; i < 25; ++i)
        image += "a\nb" + std::string(1, '\0');
    Collected collected;
    DatToText decoding(codec, collected.sink(), 5);
    for (std::size_t at = 0; at < image.size(); at += 3)
        decoding.feed(std::string_view(image).substr(at, 3));
    ASSERT_TRUE(decoding.finish());
    EXPECT_EQ(decoding.rowsWithLineBreaks().size(), ListedLosses);
    EXPECT_EQ(decoding.lineBreaksNotListed(), 15u);
}

TEST(DirectConversion, HandsOnPiecesOfTheChosenSize)
{
    const StringCodec codec(850);
    std::string image;
    for (int i = 0; i < 1000; ++i)
        image += "string number " + std::to_string(i) + '\0';
    Collected text;
    ASSERT_TRUE(datToText(image, codec, text.sink(), 1000));
    // Each piece is handed on once it holds at least 1000 bytes.
    EXPECT_GE(text.pieces, text.bytes.size() / 1100);
    EXPECT_LE(text.pieces, text.bytes.size() / 1000 + 1);
}

} // namespace
} // namespace mhs
