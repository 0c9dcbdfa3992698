// The batch converter's direct conversions between strings data and plain text give exactly
// the bytes of the way through a table.
#include "datformat.h"
#include "directconversion.h"
#include "stringcodec.h"
#include "textformat.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace mhs {
namespace {

using namespace std::string_literals;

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
    const std::vector<std::string> cases = inputs();
    for (const int codePage : CodePages) {
        const StringCodec codec(codePage);
        for (const std::string &bytes : cases) {
            // Small pieces too, so that strings and held-back line ends meet a piece's end.
            for (const std::size_t chunkSize : {DefaultChunkSize, std::size_t(3)}) {
                SCOPED_TRACE(testing::Message()
                             << "code page " << codePage << ", pieces of " << chunkSize
                             << ", input " << testing::PrintToString(bytes));
                const std::optional<std::vector<std::string>> texts = readDat(bytes, codec);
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
