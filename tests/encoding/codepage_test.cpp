#include "codepage.h"

#include "codepageconverter.h"

#include <gtest/gtest.h>

#include <string>

namespace mhs {
namespace {

TEST(CodePageNames, ItemForNumber)
{
    const struct
    {
        int number;
        int item;
    } cases[] = {
        {850, 0}, {932, 1}, {936, 2},  {865, 3}, {852, 4},   {949, 5},
        {-1, 6},  {851, 7}, {1252, 7}, {0, 7},   {65001, 7}, {65535, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(codePageItemForNumber(c.number), c.item);
    }
}

TEST(CodePageNames, NumberForItem)
{
    const int numbers[] = {850, 932, 936, 865, 852, 949, -1};
    for (int item = 0; item < 7; ++item) {
        SCOPED_TRACE(item);
        EXPECT_EQ(codePageNumberForItem(item), numbers[item]);
        // Picking an item and then following its number selects the same item again.
        EXPECT_EQ(codePageItemForNumber(numbers[item]), item);
    }
    EXPECT_EQ(codePageNumberForItem(OtherCodePageItem), std::nullopt);
    EXPECT_EQ(codePageNumberForItem(-1), std::nullopt);
    EXPECT_EQ(codePageNumberForItem(8), std::nullopt);
}

TEST(CodePageSupport, UnsupportedNumbersAreRefusedWithTheirNumber)
{
    // 1, 2 and 3 are placeholders for the machine's own code pages, 65535 is none,
    // UTF-16 would put zero bytes inside the strings of a strings data file, and HZ (52936)
    // a shift sequence before every string.
    for (int number : {1, 2, 3, 42, 864, 1200, 1201, 12345, 52936, 65535}) {
        SCOPED_TRACE(number);
        EXPECT_FALSE(isCodePageSupported(number));
        try {
            CodePageConverter converter(number);
            ADD_FAILURE() << "no error";
        } catch (const UnsupportedCodePageError &error) {
            EXPECT_EQ(error.codePage(), number);
            EXPECT_EQ(std::string(error.what()),
                      "Code page " + std::to_string(number) + " is not supported");
        }
    }
}

TEST(CodePageSupport, NumbersOfTheGamesAndCommonCodePagesAreSupported)
{
    for (int number : {-1, 0, 65001, 850, 852, 865, 932, 936, 949, 950, 1250, 1251, 1252, 20127,
                       28591, 51932, 54936, 50220, 65000}) {
        SCOPED_TRACE(number);
        EXPECT_TRUE(isCodePageSupported(number));
        if (number != -1) {
            EXPECT_NO_THROW(CodePageConverter{number});
        }
    }
    EXPECT_THROW(CodePageConverter{-1}, UnsupportedCodePageError);
}

} // namespace
} // namespace mhs
