/*
 * Checks that the number given to a StringCodec alone decides how game bytes become UTF-8 text and
 * back, which characters are reported as lost, and which texts count as the same. Each row builds
 * its own codec, so nothing carries over between rows. Encoded bytes are compared as hex, so
 * expected values must be spelled exactly as toHex prints them.
 */
#include "stringcodec.h"

#include "testbytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mhs {
namespace {

using test::fromHex;
using test::toHex;

TEST(StringCodec, EachNumberSelectsItsRoutine)
{
    // Rows are checked in both directions, so they need bytes that survive a round trip. In the -1
    // row, 48 45 4F load as Cyrillic while 4C stays a Latin L.
    const struct
    {
        int codePage;
        const char *gameBytes;
        const char *text;
    } cases[] = {
        // Russian: Latin look-alikes are Cyrillic, no code page takes part.
        {-1, "48 45 4C 4C 4F 80", "\u041D\u0415LL\u041E\x80"},
        // The game encodings, not the plain code pages of the same numbers.
        {852, "EE", "ą"},
        {949, "CA 44", "괌"},
        {0, "C3 A9 FF", "é\xFF"},
        {65001, "C3 A9 FF", "é\xFF"},
        {850, "82", "é"},
        {865, "9B 86", "øå"},
        {932, "82 A0", "あ"},
        {936, "D6 D0", "中"},
        {1252, "E9", "é"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.codePage);
        const StringCodec codec(c.codePage);
        EXPECT_EQ(codec.codePage(), c.codePage);
        EXPECT_EQ(codec.decode(fromHex(c.gameBytes)), c.text);
        EXPECT_EQ(toHex(codec.encode(c.text)), c.gameBytes);
        EXPECT_EQ(codec.encode(""), "");
    }
}

// The game encodings list what they cannot hold as the code page beneath them does, the
// Russian encoding what is neither ASCII nor its letters; UTF-8 keeps every byte.
TEST(StringCodec, ListsTheCharactersWithoutAnEquivalent)
{
    const struct
    {
        int codePage;
        const char *text;
        const char *gameBytes;
        // In text order: 中 then ♪ for the first row, each leaving one 3F in the bytes.
        std::vector<char32_t> missing;
    } cases[] = {
        {852, "ą中♪", "EE 3F 3F", {0x4E2D, 0x266A}},
        {949, "ㄳก", "A4 A3 3F", {0x0E01}},
        {850, "•", "3F", {0x2022}},
        {-1, "Ж中", "B4 3F", {0x4E2D}},
        {-1, "Cancel «%s»", "43 61 6E 63 65 6C 20 3F 25 73 3F", {0xAB, 0xBB}},
        {852, "10°", "31 30 3F", {0xB0}},
        {65001, "中", "E4 B8 AD", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.codePage);
        std::string bytes;
        std::vector<char32_t> missing;
        StringCodec(c.codePage).appendEncoded(c.text, bytes, &missing);
        EXPECT_EQ(toHex(bytes), c.gameBytes);
        EXPECT_EQ(missing, c.missing);
    }
}

TEST(StringCodec, OnlyTheRussianEncodingHasLookAlikes)
{
    for (const int codePage : {-1, 852, 949, 1251, 65001}) {
        SCOPED_TRACE(codePage);
        const StringCodec codec(codePage);
        EXPECT_EQ(codec.lookAlikes(), codePage == -1);
        // With -1, U+041C saves as 4D and U+043E as 6F, the bytes of Latin M and o.
        EXPECT_EQ(codec.sameToGame("\u041Curkh\u043Eld", "Murkhold"), codePage == -1);
        EXPECT_TRUE(codec.sameToGame("Murkhold", "Murkhold"));
        EXPECT_FALSE(codec.sameToGame("Murkhold", "murkhold"));
    }
}

TEST(StringCodec, RefusesAnUnsupportedNumberBeforeConverting)
{
    for (int number : {1, 2, 3, 65535}) {
        SCOPED_TRACE(number);
        try {
            StringCodec codec(number);
            // Reached only if the constructor returns; no conversion is called, so the error has
            // to come from construction.
            ADD_FAILURE() << "no error";
        } catch (const UnsupportedCodePageError &error) {
            EXPECT_EQ(std::string(error.what()),
                      "Code page " + std::to_string(number) + " is not supported");
        }
    }
}

} // namespace
} // namespace mhs
