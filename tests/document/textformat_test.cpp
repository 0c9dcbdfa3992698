#include "textformat.h"

#include <gtest/gtest.h>

namespace mhs {
namespace {

using namespace std::string_literals;
using Texts = std::vector<std::string>;

TEST(TextFormat, ReadSplitsLinesAtCrLfLfAndCr)
{
    const std::pair<std::string, Texts> cases[] = {
        {"Hello\r\n\r\nWorld\r\n", {"Hello", "", "World"}},
        {"", {}},
        {"\r\n", {""}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}}, // LF CR is two line ends
        {"a\r\n\r\n", {"a", ""}},
        {"\n\n", {"", ""}},
        {" \ta \t\r\n", {" \ta \t"}},
        {"caf\xE9\r\n\xFF", {"caf\xE9", "\xFF"}}, // not UTF-8: kept byte for byte
        {"a\0b\n"s, {"a\0b"s}},
    };
    for (const auto &[bytes, lines] : cases)
        EXPECT_EQ(readText(bytes), lines) << testing::PrintToString(bytes);
}

TEST(TextFormat, ReadTakesTheEncodingFromTheMark)
{
    const std::pair<std::string, Texts> cases[] = {
        {"\xEF\xBB\xBF"
         "a\r\nb",
         {"a", "b"}},
        {"\xFF\xFE"
         "a\0\r\0\n\0\x16\x04"s,
         {"a", "\xD0\x96"}},
        {"\xFE\xFF"
         "\0a\0\r\0\n\x04\x16"s,
         {"a", "\xD0\x96"}},
        {"\xFF\xFE"s, {}},
        // An odd last byte is half a unit: undecodable, so U+FFFD, never dropped.
        {"\xFF\xFE"
         "a\0b"s,
         {"a\uFFFD"}},
        {"\xFE\xFF"
         "\0a\0"s,
         {"a\uFFFD"}},
        // Only the first bytes count as a mark.
        {"a\xEF\xBB\xBF", {"a\xEF\xBB\xBF"}},
        {"\xEF\xBB", {"\xEF\xBB"}},
    };
    for (const auto &[bytes, lines] : cases)
        EXPECT_EQ(readText(bytes), lines) << testing::PrintToString(bytes);
}

TEST(TextFormat, WriteEndsEveryLineWithCrLf)
{
    EXPECT_EQ(writeText({"Hello", "", "World"}), "Hello\r\n\r\nWorld\r\n");
    EXPECT_EQ(writeText({}), "");
    EXPECT_EQ(writeText({""}), "\r\n");
    // Nothing is escaped: a line break in a text comes back as two strings.
    EXPECT_EQ(readText(writeText({"a\nb", "c"})), (Texts{"a", "b", "c"}));
}

TEST(TextFormat, RoundTripKeepsBytesAndSpaces)
{
    const Texts texts{" lead", "trail\t", "", "\xD0\x96\xFF\x80", "x"};
    EXPECT_EQ(readText(writeText(texts)), texts);
}

} // namespace
} // namespace mhs
