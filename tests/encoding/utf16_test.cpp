/*
 * Checks utf16ToUtf8 in both byte orders from one table, including unpaired surrogates and input
 * that ends in the middle of a unit.
 */
#include "utf16.h"

#include "testbytes.h"

#include <gtest/gtest.h>

#include <string>

namespace mhs {
namespace {

using test::fromHex;

TEST(Utf16ToUtf8, Cases)
{
    const struct
    {
        const char *name;
        const char *littleEndian;
        // A std::string rather than a pointer, so that the "zero" case keeps its leading zero byte
        // and its length of 2.
        std::string text;
    } cases[] = {
        {"ascii", "41 00 0D 00 0A 00", "A\r\n"},
        {"bmp", "E9 00 2D 4E", "é中"},
        {"surrogate pair", "3D D8 00 DE", "\U0001F600"},
        {"unpaired high surrogate", "3D D8 41 00", "\uFFFDA"},
        {"unpaired low surrogate", "00 DE", "\uFFFD"},
        // Half a unit is undecodable like any other, not dropped.
        {"odd last byte", "41 00 42", "A\uFFFD"},
        {"one byte", "42", "\uFFFD"},
        {"zero", "00 00 41 00", std::string("\0A", 2)},
        {"empty", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string little = fromHex(c.littleEndian);
        std::string big = little;
        // Swapping stops before an odd last byte, which stays at the end: 41 00 42 becomes 00 41
        // 42, and both orders must give the same text.
        for (std::size_t i = 0; i + 1 < big.size(); i += 2)
            std::swap(big[i], big[i + 1]);
        EXPECT_EQ(utf16ToUtf8(little, false), c.text);
        EXPECT_EQ(utf16ToUtf8(big, true), c.text);
    }
}

} // namespace
} // namespace mhs
