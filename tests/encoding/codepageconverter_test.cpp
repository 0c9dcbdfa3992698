#include "codepageconverter.h"

#include "codepage.h"
#include "testbytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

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

// What has no equivalent becomes "?" and is listed, in the order of the text; a close
// equivalent that is a letter is no loss to list.
TEST(CodePageConverter, ListsTheCharactersWithoutAnEquivalent)
{
    const struct
    {
        int codePage;
        const char *text;
        const char *bytes;
        std::vector<char32_t> missing;
    } cases[] = {
        {850, "café ?", "63 61 66 82 20 3F", {}},
        {850, "Жa中", "3F 61 3F", {0x0416, 0x4E2D}},
        {1252, "€Ж", "80 3F", {0x0416}},
        {20127, "é", "3F", {0x00E9}},
        {932, "日ก", "93 FA 3F", {0x0E01}},
        {936, "中Жก", "D6 D0 A7 A8 3F", {0x0E01}},
        {50220, "ก", "3F", {0x0E01}},
        // A default-ignorable character (the soft hyphen) is no exception: "?", as in the
        // single-byte code pages, not dropped without a trace.
        {932, "a\u00ADb", "61 3F 62", {0x00AD}},
        {437, "a\u00ADb", "61 3F 62", {0x00AD}},
        // Bytes that are not UTF-8 stand for no character: listed as U+FFFD.
        {850, "a\x80", "61 3F", {0xFFFD}},
        {932, "\xFF", "3F", {0xFFFD}},
        {65001, "\xFFЖ", "FF D0 96", {}},
        {0, "中", "E4 B8 AD", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.codePage) + ": " + c.text);
        const CodePageConverter converter(c.codePage);
        std::string bytes = "x";
        std::vector<char32_t> missing{0x41};
        converter.appendEncoded(c.text, bytes, &missing);
        EXPECT_EQ(toHex(bytes), "78" + std::string(c.bytes[0] ? " " : "") + c.bytes);
        std::vector<char32_t> expected{0x41};
        expected.insert(expected.end(), c.missing.begin(), c.missing.end());
        EXPECT_EQ(missing, expected);
    }
}

// A "close equivalent" that is a control byte would end a line or a string when read back
// (U+266A as 0x0D, U+25D9 as 0x0A, U+2022 as 0x07): no character but the control itself
// may encode to 0x00..0x1F or 0x7F. Every character of the Basic Multilingual Plane.
TEST(CodePageConverter, NoCharacterButAControlEncodesToAControlByte)
{
    const auto isControlByte = [](unsigned char b) { return b < 0x20 || b == 0x7F; };
    std::string all;
    std::vector<char32_t> characters;
    for (char32_t c = 0x20; c < 0x10000; ++c) {
        if (c == 0x7F || (c >= 0xD800 && c <= 0xDFFF))
            continue;
        characters.push_back(c);
        all += test::utf8(c);
    }
    // One byte per character: byte i is character i.
    for (int number :
         {437,   720,   737,   775,   850,   852,   855,   857,   858,   860,   861,
          862,   863,   865,   866,   869,   874,   1250,  1251,  1252,  1253,  1254,
          1255,  1256,  1257,  1258,  10000, 10006, 10007, 10029, 10081, 20866, 21866,
          28591, 28592, 28593, 28594, 28595, 28596, 28597, 28598, 28599, 28603, 28605}) {
        SCOPED_TRACE(number);
        const std::string bytes = CodePageConverter(number).fromUtf8(all);
        ASSERT_EQ(bytes.size(), characters.size());
        std::string offenders;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (isControlByte(static_cast<unsigned char>(bytes[i])))
                offenders += test::utf8(characters[i]) + " ";
        }
        EXPECT_EQ(offenders, "");
    }
    for (int number : {932, 936, 949, 950, 51932, 51949, 54936}) {
        SCOPED_TRACE(number);
        const CodePageConverter converter(number);
        std::string offenders;
        for (char32_t c : characters) {
            const std::string bytes = converter.fromUtf8(test::utf8(c));
            if (std::any_of(bytes.begin(), bytes.end(),
                            [&](char b) { return isControlByte(static_cast<unsigned char>(b)); }))
                offenders += test::utf8(c) + " ";
        }
        EXPECT_EQ(offenders, "");
    }
    // The controls themselves stay.
    for (int number : {850, 932}) {
        std::string controls;
        for (int c = 0; c < 0x20; ++c)
            controls += static_cast<char>(c);
        controls += '\x7F';
        EXPECT_EQ(CodePageConverter(number).fromUtf8(controls), controls);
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

// Random strings for the double-byte code pages: bytes drawn mostly from their lead and trail
// ranges, and texts of the characters their pairs give mixed with others, invalid UTF-8 and
// controls among them.
std::vector<std::string> doubleByteInputs(const CodePageConverter &reference)
{
    std::mt19937 random(11);
    const auto byte = [&random]() -> char {
        switch (random() % 6) {
        case 0:
            return static_cast<char>(random() % 0x80);
        case 1:
            return static_cast<char>("\x00\x1A\x1C\x7F\x80\xFF\xA1\xCA"[random() % 8]);
        default:
            return static_cast<char>(0x80 + random() % 0x80);
        }
    };
    std::vector<std::string> inputs;
    for (int n = 0; n < 3000; ++n) {
        std::string bytes(random() % 12, ' ');
        for (char &c : bytes)
            c = byte();
        inputs.push_back(bytes);
    }
    // Texts: what those bytes decode to, and that with odd pieces in between.
    const std::string others[] = {
        "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xC5",   "\xED\xA0\x80", "\x1A",
        "\x7F",         "\u00A6",           "\uFFFD", "\u00E9",       "a"};
    for (int n = 0; n < 3000; ++n) {
        std::string text = reference.toUtf8(inputs[static_cast<std::size_t>(n)]);
        if (n % 2)
            text.insert(random() % (text.size() + 1), others[random() % std::size(others)]);
        inputs.push_back(text);
    }
    return inputs;
}

TEST(CodePageConverter, DoubleByteTablesGiveWhatIcuGives)
{
    for (int number : {932, 936, 949, 950, 51949, 1361}) {
        if (!isCodePageSupported(number))
            continue;
        SCOPED_TRACE(number);
        const CodePageConverter tables(number);
        const CodePageConverter icu(number, CodePageConverter::DoubleByteWay::Icu);
        // Every byte and every pair alone, in both directions.
        for (int lead = 0; lead < 256; ++lead) {
            for (int trail = -1; trail < 256; ++trail) {
                std::string bytes(1, static_cast<char>(lead));
                if (trail >= 0)
                    bytes += static_cast<char>(trail);
                const std::string text = icu.toUtf8(bytes);
                ASSERT_EQ(tables.toUtf8(bytes), text) << toHex(bytes);
                ASSERT_EQ(toHex(tables.fromUtf8(text)), toHex(icu.fromUtf8(text))) << toHex(bytes);
            }
        }
        for (const std::string &input : doubleByteInputs(icu)) {
            SCOPED_TRACE(toHex(input));
            EXPECT_EQ(tables.toUtf8(input), icu.toUtf8(input));
            Unencodable fromTables;
            Unencodable fromIcu;
            std::string viaTables = "x";
            std::string viaIcu = "x";
            tables.appendEncoded(input, viaTables, &fromTables);
            icu.appendEncoded(input, viaIcu, &fromIcu);
            EXPECT_EQ(toHex(viaTables), toHex(viaIcu));
            EXPECT_EQ(fromTables, fromIcu);
        }
    }
}

} // namespace
} // namespace mhs
