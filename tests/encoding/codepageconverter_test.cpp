#include "codepageconverter.h"

#include "codepage.h"
#include "testbytes.h"

#include <gtest/gtest.h>

#include <string>

namespace mhs {
namespace {

using test::fromHex;
using test::toHex;

TEST(CodePageConverter, ConvertsTextBothWays)
{
    const struct
    {
        int codePage;
        const char *bytes;
        const char *text;
    } cases[] = {
        {850, "82", "é"},
        {850, "48 82 6C 6C 6F 20 25 73", "Héllo %s"},
        {1252, "80 9C", "€œ"},
        {1251, "CF F0 E8 E2 E5 F2", "Привет"},
        {20866, "F0 D2 C9 D7 C5 D4", "Привет"},
        {932, "93 FA 96 7B 8C EA", "日本語"},
        {932, "41 82 A0 20 42", "Aあ B"},
        {932, "B1", "ｱ"},
        // Windows keeps DEL and the other controls where they are; ICU's IBM table moves them.
        {932, "1A 1C 7F", "\x1A\x1C\x7F"},
        {850, "1A 1C 7F", "\x1A\x1C\x7F"},
        {936, "D6 D0 CE C4", "中文"},
        {949, "C7 D1 B1 B9 BE EE", "한국어"},
        {950, "A4 A4 A4 E5", "中文"},
        {54936, "81 30 81 30", "\u0080"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.codePage) + ": " + c.text);
        const CodePageConverter converter(c.codePage);
        EXPECT_EQ(toHex(converter.fromUtf8(c.text)), c.bytes);
        EXPECT_EQ(converter.toUtf8(fromHex(c.bytes)), c.text);
    }
}

TEST(CodePageConverter, ReplacesWhatCannotBeConverted)
{
    const struct
    {
        int codePage;
        const char *text;
        const char *bytes;
    } encoding[] = {
        {850, "中文", "3F 3F"},
        {437, "a中b", "61 3F 62"},
        {932, "日\u0E01本", "93 FA 3F 96 7B"},
        // Text that is not UTF-8 (a cell loaded with code page 65001) still saves.
        {850, "a\x80z", "61 3F 7A"},
        {932, "\xFF\xFE", "3F 3F"},
    };
    for (const auto &c : encoding) {
        SCOPED_TRACE(std::to_string(c.codePage) + ": " + toHex(c.text));
        EXPECT_EQ(toHex(CodePageConverter(c.codePage).fromUtf8(c.text)), c.bytes);
    }

    const struct
    {
        int codePage;
        const char *bytes;
        const char *text;
    } decoding[] = {
        {932, "82", "\uFFFD"},          // lead byte without trail
        {932, "41 82 0A", "A\uFFFD\n"}, // the line end after it is kept
        {20127, "80 41", "\uFFFDA"},
    };
    for (const auto &c : decoding) {
        SCOPED_TRACE(std::to_string(c.codePage) + ": " + c.bytes);
        EXPECT_EQ(CodePageConverter(c.codePage).toUtf8(fromHex(c.bytes)), c.text);
    }
}

TEST(CodePageConverter, Utf8NumbersKeepTheBytesUnchecked)
{
    const std::string bytes = fromHex("41 80 C3 FF E4 B8 AD 00 5A");
    for (int number : {0, 65001}) {
        SCOPED_TRACE(number);
        const CodePageConverter converter(number);
        EXPECT_EQ(converter.toUtf8(bytes), bytes);
        EXPECT_EQ(converter.fromUtf8(bytes), bytes);
    }
}

TEST(CodePageConverter, OneConverterServesManyStrings)
{
    // A stateful code page must not carry its state from one string into the next.
    const CodePageConverter converter(50220);
    const std::string first = converter.fromUtf8("日本");
    EXPECT_EQ(converter.toUtf8(first), "日本");
    EXPECT_EQ(converter.fromUtf8("ab"), "ab");
    EXPECT_EQ(converter.fromUtf8("日本"), first);

    CodePageConverter moved = CodePageConverter(932);
    moved = CodePageConverter(850);
    EXPECT_EQ(moved.codePage(), 850);
    EXPECT_EQ(moved.toUtf8("\x82"), "é");
}

} // namespace
} // namespace mhs
