#include "stringcodec.h"

#include "testbytes.h"

#include <gtest/gtest.h>

#include <string>

namespace mhs {
namespace {

using test::fromHex;
using test::toHex;

TEST(StringCodec, EachNumberSelectsItsRoutine)
{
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

TEST(StringCodec, RefusesAnUnsupportedNumberBeforeConverting)
{
    for (int number : {1, 2, 3, 65535}) {
        SCOPED_TRACE(number);
        try {
            StringCodec codec(number);
            ADD_FAILURE() << "no error";
        } catch (const UnsupportedCodePageError &error) {
            EXPECT_EQ(std::string(error.what()),
                      "Code page " + std::to_string(number) + " is not supported");
        }
    }
}

} // namespace
} // namespace mhs
