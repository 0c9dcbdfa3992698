// Splitting the two ligatures the game fonts lack.
#include "ligatures.h"

#include <gtest/gtest.h>

#include <string>

namespace mhs {
namespace {

TEST(SplitLigaturesTest, ReplacesOnlyTheTwoLigatures)
{
    struct Case
    {
        std::string text;
        std::string split;
    } cases[] = {
        {"Œuvre", "Oeuvre"},
        {"cœur", "coeur"},
        {"ŒœŒ", "OeoeOe"},
        {"", ""},
        {"no ligature: Ææ", "no ligature: Ææ"},
        // Bytes around the ligature that are not valid UTF-8 stay exactly.
        {"\xFF\xC5\x92\xC5", "\xFFOe\xC5"},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.text);
        SplitLigatures(c.text);
        EXPECT_EQ(c.text, c.split);
    }
}

} // namespace
} // namespace mhs
