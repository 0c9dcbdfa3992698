// The batch converter's direct conversions between strings data and plain text give exactly
// the bytes of the way through a table.
#include "datformat.h"
#include "directconversion.h"
#include "stringcodec.h"
#include "textformat.h"

#include <gtest/gtest.h>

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

TEST(DirectConversion, GivesTheBytesOfTheWayThroughATable)
{
    const std::vector<std::string> cases = inputs();
    for (const int codePage : CodePages) {
        const StringCodec codec(codePage);
        for (const std::string &bytes : cases) {
            SCOPED_TRACE(testing::Message() << "code page " << codePage << ", input "
                                            << testing::PrintToString(bytes));
            const std::optional<std::vector<std::string>> texts = readDat(bytes, codec);
            const std::optional<std::string> text = datToText(bytes, codec);
            ASSERT_EQ(text.has_value(), texts.has_value());
            if (texts) {
                EXPECT_EQ(*text, writeText(*texts));
            }
            EXPECT_EQ(textToDat(bytes, codec), writeDat(readText(bytes), codec));
        }
    }
}

} // namespace
} // namespace mhs
