#include "datformat.h"

#include "stringcodec.h"

#include <gtest/gtest.h>

namespace mhs {
namespace {

using namespace std::string_literals;
using Texts = std::vector<std::string>;

TEST(DatFormat, CountStringsCountsTerminatorsAndAnUnterminatedTail)
{
    const std::pair<std::string, std::size_t> cases[] = {
        {"a\0b\0"s, 2}, {"a\0b"s, 2}, {"\0\0\0"s, 3}, {"abc", 1}, {"", 0}, {"\0"s, 1},
    };
    for (const auto &[image, count] : cases)
        EXPECT_EQ(CountStrings(image), count) << testing::PrintToString(image);
}

TEST(DatFormat, ReadSplitsAtZerosAndDropsTrailingEmptyStrings)
{
    const StringCodec utf8(0);
    const std::pair<std::string, Texts> cases[] = {
        {"a\0b\0"s, {"a", "b"}},
        {"a\0\0b\0"s, {"a", "", "b"}},
        {"\0a\0"s, {"", "a"}},
        {"a\0\0\0"s, {"a"}},
        {"a\0bc"s, {"a", "bc"}},
        {"abc", {"abc"}},
        {"\0\0\0"s, {}}, // strings, all empty: a table without strings
        {"a\0\0b\0\0"s, {"a", "", "b"}},
    };
    for (const auto &[image, texts] : cases) {
        const auto result = readDat(image, utf8);
        ASSERT_TRUE(result.has_value()) << testing::PrintToString(image);
        EXPECT_EQ(*result, texts) << testing::PrintToString(image);
    }
    EXPECT_FALSE(readDat("", utf8).has_value());
}

// A file is read in pieces that cut strings, terminators and double-byte pairs anywhere; the
// table must be the one the whole image gives.
TEST(DatFormat, ReadingInPiecesGivesTheTableOfTheWholeImage)
{
    const std::pair<int, std::string> images[] = {
        {0, "a\0\0b\0\0"s},
        {0, "\0\0\0"s},
        {0, "abc"},
        {949, "\xB0\xA1 \xC7\xD1\0\xCA\x44\xB1\xDB\0\0tail\xB0\xA1"s}, // pairs and a game pair
        {-1, "A\0\0zz\0"s},
        {850, "\xB0\xB1\xB2\xDB\0\xB0\xB0\xB0\xB0"s}, // three bytes of text for each byte
    };
    for (const auto &[codePage, image] : images) {
        const StringCodec codec(codePage);
        const std::optional<StringTable> whole = readDat(image, codec);
        ASSERT_TRUE(whole.has_value());
        for (const std::size_t pieceSize : {1, 2, 3, 7}) {
            SCOPED_TRACE(testing::Message() << "code page " << codePage << ", pieces of "
                                            << pieceSize << ", " << testing::PrintToString(image));
            DatTableReader reader(codec, 0);
            for (std::size_t at = 0; at < image.size(); at += pieceSize)
                reader.feed(std::string_view(image).substr(at, pieceSize));
            const std::optional<StringTable> pieces = reader.finish();
            ASSERT_TRUE(pieces.has_value());
            EXPECT_EQ(*pieces, *whole);
        }
    }
    // Megabytes at once are decoded on several threads, each with a converter of its own;
    // strings that go to ICU whole (invalid pairs) and empty strings are among them.
    std::string large;
    std::vector<std::string> strings;
    for (std::size_t i = 0; large.size() < (std::size_t(5) << 20); ++i) {
        std::string bytes = "s" + std::to_string(i);
        if (i % 3 == 0)
            bytes += "\xB0\xA1\xC7\xD1";
        if (i % 1000 == 7)
            bytes += "\xC7"; // a lead byte without its trail
        if (i % 11 == 0)
            bytes.clear();
        large += bytes;
        large += '\0';
        strings.push_back(bytes);
    }
    large += "\0\0"s;
    const StringCodec korean(949);
    StringTable expected;
    for (const std::string &bytes : strings)
        expected.append(bytes.empty() ? std::string() : korean.decode(bytes));
    for (const std::size_t pieceSize : {large.size(), (std::size_t(1) << 21) + 7}) {
        SCOPED_TRACE(testing::Message() << "pieces of " << pieceSize);
        DatTableReader reader(korean, large.size());
        for (std::size_t at = 0; at < large.size(); at += pieceSize)
            reader.feed(std::string_view(large).substr(at, pieceSize));
        const std::optional<StringTable> table = reader.finish();
        ASSERT_TRUE(table.has_value());
        EXPECT_EQ(*table, expected);
    }

    const StringCodec utf8(0);
    DatTableReader nothing(utf8, 100);
    nothing.feed("");
    EXPECT_FALSE(nothing.finish().has_value());
}

TEST(DatFormat, ReadDecodesWithTheCodec)
{
    // The game's Russian encoding keeps "A" for the Cyrillic letter А; code page 1251 has it
    // at 0xC0; an unterminated last string is decoded too.
    EXPECT_EQ(*readDat("A\0z"s, StringCodec(-1)), (Texts{"\xD0\x90", "z"}));
    EXPECT_EQ(*readDat("\xC0\0\xC0"s, StringCodec(1251)), (Texts{"\xD0\x90", "\xD0\x90"}));
}

// A large table is encoded in parts on several threads: the bytes and the losses must be
// those of encoding one string after another, across the parts' borders too.
TEST(DatFormat, WritingALargeTableInPartsGivesTheBytesAndLossesOfOneStringAfterAnother)
{
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < 450001; ++i) {
        std::string text = "s" + std::to_string(i);
        if (i % 5 == 0)
            text += "\xC3\xA9"; // é: 850 holds it
        if (i % 9999 == 0)
            text += "\xE2\x82\xAC"; // €: 850 has no euro sign
        if (i % 77777 == 0)
            text += "\0cut"s;
        texts.push_back(text);
    }
    const StringTable table(texts);
    const StringCodec codec(850);
    std::string expected;
    DatLosses expectedLosses;
    for (std::size_t row = 0; row < texts.size(); ++row)
        appendDatString(texts[row], codec, expected, &expectedLosses, row);
    expected.push_back('\0');
    DatLosses losses;
    EXPECT_EQ(writeDat(table, codec, &losses), expected);
    EXPECT_EQ(losses.unencodable, expectedLosses.unencodable);
    EXPECT_EQ(losses.cutAtZero, expectedLosses.cutAtZero);
    EXPECT_EQ(losses.unencodable.size(), 46u);
    EXPECT_EQ(losses.cutAtZero.size(), 6u);
}

TEST(DatFormat, WriteEndsWithAnExtraZeroAfterALastText)
{
    const StringCodec utf8(0);
    const std::pair<Texts, std::string> cases[] = {
        {{"a", "b"}, "a\0b\0\0"s},
        {{"a", ""}, "a\0\0"s},
        {{"", "a"}, "\0a\0\0"s},
        {{""}, "\0"s},
        {{}, ""},
        {{"a"}, "a\0\0"s},
    };
    for (const auto &[texts, image] : cases)
        EXPECT_EQ(writeDat(texts, utf8), image) << testing::PrintToString(texts);
    EXPECT_EQ(writeDat(Texts(886), utf8), std::string(886, '\0'));
}

TEST(DatFormat, WriteEncodesWithTheCodec)
{
    EXPECT_EQ(writeDat({"\xD0\x90", "", "b"}, StringCodec(-1)), "A\0\0b\0\0"s);
    EXPECT_EQ(writeDat({"\xD0\x90"}, StringCodec(1251)), "\xC0\0\0"s);
}

// What the writer loses it names by string: characters written as "?" (each once) and
// texts cut at a zero byte.
TEST(DatFormat, WriteNotesWhatEachStringLost)
{
    const struct
    {
        int codePage;
        Texts texts;
        std::string bytes;
        std::vector<UnencodableString> unencodable;
        std::vector<std::size_t> cutAtZero;
    } cases[] = {
        {850, {"caf\u00E9", "", "x"}, "caf\x82\0\0x\0\0"s, {}, {}},
        {850,
         {"\u0416\u0416\u4E2D", "a", "\u266A"},
         "???\0a\0?\0\0"s,
         {{0, {0x0416, 0x4E2D}}, {2, {0x266A}}},
         {}},
        {850, {"a\0b"s, "c", "\0"s}, "a\0c\0\0\0"s, {}, {0, 2}},
        {-1, {"\u0416\0\u4E2D"s}, "\xB4\0\0"s, {{0, {0x4E2D}}}, {0}},
        {-1, {"Ok", "\u00AB%s\u00BB"}, "Ok\0?%s?\0\0"s, {{1, {0xAB, 0xBB}}}, {}},
        {65001, {"\u4E2D"}, "\xE4\xB8\xAD\0\0"s, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.texts));
        DatLosses losses;
        EXPECT_EQ(writeDat(c.texts, StringCodec(c.codePage), &losses), c.bytes);
        EXPECT_EQ(losses.unencodable, c.unencodable);
        EXPECT_EQ(losses.cutAtZero, c.cutAtZero);
    }
}

TEST(DatFormat, WriteCutsATextAtAZeroByteSoLaterNumbersStay)
{
    // A zero is the terminator: written as it is, it would split the text in two and give
    // every later string the next number.
    // Digits, so that every encoding gives back the same text.
    const Texts texts{"12\0 34"s, "56", "\0 78"s};
    for (const int codePage : {-1, 0, 850, 852, 949, 1251, 65001}) {
        SCOPED_TRACE(codePage);
        const StringCodec codec(codePage);
        const std::string image = writeDat(texts, codec);
        EXPECT_EQ(image, "12\0"
                         "56\0\0\0"s);
        EXPECT_EQ(*readDat(image, codec), (Texts{"12", "56"}));
    }
}

TEST(DatFormat, SavingWhatWasLoadedKeepsInnerEmptyStrings)
{
    const StringCodec russian(-1);
    const std::pair<std::string, std::string> cases[] = {
        {"a\0\0b\0"s, "a\0\0b\0\0"s},
        {"a\0\0\0"s, "a\0\0"s},
        {"\x41\x9E\xFF\0\x80"s, "\x41\x9E\xFF\0\x80\0\0"s}, // bytes outside the table survive
    };
    for (const auto &[loaded, saved] : cases)
        EXPECT_EQ(writeDat(*readDat(loaded, russian), russian), saved);
}

} // namespace
} // namespace mhs
