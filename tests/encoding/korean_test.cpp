#include "korean.h"

#include "codepage.h"
#include "codepageconverter.h"
#include "testbytes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace mhs {
namespace {

using test::fromHex;
using test::toHex;
using test::utf8;

class Korean : public ::testing::Test
{
protected:
    const CodePageConverter cp949 = koreanConverter();
};

// The 24 syllables that the game stores as 0xCA 0x44..0x5B, in order.
constexpr char32_t Syllables[24] = {
    U'괌', U'깹', U'끝', U'뇟', U'덧', U'땀', U'래', U'륫', U'묀', U'벙', U'빨', U'샥',
    U'숯', U'쐴', U'에', U'웩', U'점', U'징', U'찼', U'치', U'큄', U'퉤', U'퐈', U'혤',
};

TEST_F(Korean, EveryPairOfTheTableBothWays)
{
    for (int j = 0; j < 24; ++j) {
        SCOPED_TRACE(j);
        const std::string game{static_cast<char>(0xCA), static_cast<char>(0x44 + j)};
        const std::string plain{static_cast<char>(0xB1 + j), static_cast<char>(0xA1)};
        const std::string text = utf8(Syllables[j]);
        EXPECT_EQ(koreanToUtf8(game, cp949), text);
        EXPECT_EQ(toHex(utf8ToKorean(text, cp949)), toHex(game));
        // The plain code page 949 form loads as the same syllable and saves in the game's.
        EXPECT_EQ(koreanToUtf8(plain, cp949), text);
    }
}

TEST_F(Korean, Cases)
{
    const struct
    {
        const char *name;
        const char *gameBytes; // as loaded
        const char *text;
        const char *savedBytes;
    } cases[] = {
        {"ascii", "48 69 20 25 73 21", "Hi %s!", "48 69 20 25 73 21"},
        {"syllables in text", "C7 D1 CA 44 20 CA 5B 41", "한괌 혤A", "C7 D1 CA 44 20 CA 5B 41"},
        {"just before the table", "B0 A1", "가", "B0 A1"},
        {"repeated", "CA 44 CA 44", "괌괌", "CA 44 CA 44"},
        // A trail byte 0xCA before D..[ belongs to its own character: 0xB0 0xCA is 걺.
        {"trail 0xCA", "B0 CA 44", "걺D", "B0 CA 44"},
        {"trail 0xCA in UHC", "81 CA 5B", "곅[", "81 CA 5B"},
        // 갚 is 0xB0 0xB1 and … is 0xA1 0xA6: the 0xB1 0xA1 between them is no pair.
        {"trail 0xB1 before a symbol", "B0 B1 A1 A6", "갚…", "B0 B1 A1 A6"},
        {"trail 0xC8 before a symbol", "B0 C8 A1 B0", "걷“", "B0 C8 A1 B0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(koreanToUtf8(fromHex(c.gameBytes), cp949), c.text);
        EXPECT_EQ(toHex(utf8ToKorean(c.text, cp949)), c.savedBytes);
    }
}

TEST_F(Korean, BytesOutsideThePairsGoToTheCodePageUnchanged)
{
    // 0xCA before C or \, and a 0xCA at the end, are not game pairs.
    for (const char *hex : {"CA 43", "CA 5C", "41 CA", "CA", "CA A1"}) {
        SCOPED_TRACE(hex);
        const std::string bytes = fromHex(hex);
        EXPECT_EQ(koreanToUtf8(bytes, cp949), CodePageConverter(949).toUtf8(bytes));
    }
    EXPECT_EQ(koreanToUtf8(fromHex("CA A1"), cp949), "伽");
    EXPECT_EQ(utf8ToKorean("", cp949), "");
    EXPECT_EQ(utf8ToKorean("A", cp949), "A");
}

// The tables hold the game pairs; ICU alone, with the rewrites around it, is the reference.
TEST_F(Korean, TablesGiveWhatTheRewritesGive)
{
    const CodePageConverter icu(949, CodePageConverter::DoubleByteWay::Icu);
    std::mt19937 random(5);
    const unsigned char pool[] = {0xCA, 0x44, 0x4F, 0x5B, 0x5C, 0xB1, 0xC8, 0xA1, 0xB0,
                                  0x81, 0x20, 0x41, 0x80, 0xFF, 0xC9, 0xFE, 0x00, 0xA6};
    for (int n = 0; n < 20000; ++n) {
        std::string bytes(random() % 10, ' ');
        for (char &c : bytes)
            c = static_cast<char>(pool[random() % sizeof pool]);
        SCOPED_TRACE(toHex(bytes));
        const std::string text = koreanToUtf8(bytes, icu);
        ASSERT_EQ(koreanToUtf8(bytes, cp949), text);
        // Texts of the syllables and of whatever the bytes gave, with a character that 949
        // lacks now and then.
        std::string mixed = text;
        if (n % 3 == 0)
            mixed += utf8(Syllables[random() % 24]);
        if (n % 5 == 0)
            mixed.insert(0, "\u20AC");
        Unencodable fromTables;
        Unencodable fromIcu;
        ASSERT_EQ(toHex(utf8ToKorean(mixed, cp949, &fromTables)),
                  toHex(utf8ToKorean(mixed, icu, &fromIcu)));
        ASSERT_EQ(fromTables, fromIcu);
    }
}

} // namespace
} // namespace mhs
