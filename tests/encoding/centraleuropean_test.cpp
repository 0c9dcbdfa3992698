#include "centraleuropean.h"

#include "codepage.h"
#include "codepageconverter.h"
#include "testbytes.h"

#include <gtest/gtest.h>

#include <string>

namespace mhs {
namespace {

using test::fromHex;
using test::toHex;
using test::utf8;

class CentralEuropean : public ::testing::Test
{
protected:
    const CodePageConverter cp852 = centralEuropeanConverter();
    const CodePageConverter plain{852};
};

struct PolishLetter
{
    char32_t codePageChar; // what plain code page 852 gives the game byte
    char32_t letter;
    unsigned char ownByte; // the letter's own byte in code page 852
};

// By game byte 0xEE + i.
constexpr PolishLetter Letters[16] = {
    {U'ţ', U'ą', 0xA5}, {U'´', U'Ą', 0xA4}, {U'\u00AD', U'ć', 0x86}, {U'˝', U'Ć', 0x8F},
    {U'˛', U'ę', 0xA9}, {U'ˇ', U'Ę', 0xA8}, {U'˘', U'ł', 0x88},      {U'§', U'Ł', 0x9D},
    {U'÷', U'ń', 0xE4}, {U'¸', U'Ń', 0xE3}, {U'°', U'ś', 0x98},      {U'¨', U'Ś', 0x97},
    {U'˙', U'ź', 0xAB}, {U'ű', U'Ź', 0x8D}, {U'Ř', U'ż', 0xBE},      {U'ř', U'Ż', 0xBD},
};

TEST_F(CentralEuropean, EveryLetterOfTheTableBothWays)
{
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const PolishLetter &l = Letters[i];
        const std::string game(1, static_cast<char>(0xEE + i));
        const std::string own(1, static_cast<char>(l.ownByte));
        EXPECT_EQ(plain.toUtf8(game), utf8(l.codePageChar));
        EXPECT_EQ(centralEuropeanToUtf8(game, cp852), utf8(l.letter));
        EXPECT_EQ(toHex(utf8ToCentralEuropean(utf8(l.letter), cp852)), toHex(game));
        // The letter at its own code page 852 byte loads as itself and saves at the game's.
        EXPECT_EQ(centralEuropeanToUtf8(own, cp852), utf8(l.letter));
        // The character that plain code page 852 keeps at the game byte would read back as
        // the letter: it has no equivalent.
        Unencodable lost;
        EXPECT_EQ(toHex(utf8ToCentralEuropean(utf8(l.codePageChar), cp852, &lost)), "3F");
        EXPECT_EQ(lost, Unencodable{l.codePageChar});
        lost.clear();
        utf8ToCentralEuropean(utf8(l.letter), cp852, &lost);
        EXPECT_TRUE(lost.empty());
    }
}

TEST_F(CentralEuropean, Cases)
{
    const struct
    {
        const char *gameBytes;
        const char *text;
    } cases[] = {
        {"EE EE 20 EF", "ąą Ą"},
        {"5A 61 FC F2 EE 20 67 EF 73 6C 82 20 6A 61 FC 6E", "Zażęą gĄsl\u00E9 jażn"},
        {"FE FF", "\u25A0\u00A0"},
        {"25 73 3A 20 31 30 F8", "%s: 10ś"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(centralEuropeanToUtf8(fromHex(c.gameBytes), cp852), c.text);
        EXPECT_EQ(toHex(utf8ToCentralEuropean(c.text, cp852)), c.gameBytes);
    }
}

// The game encoding is code page 852 with every character that 852 gives a game byte read as
// the letter, the letter written as that character, and that character lost: checked for
// every byte and every character of the Basic Multilingual Plane (a single-byte code page
// converts each alone).
TEST_F(CentralEuropean, IsCodePage852WithTheLettersSubstituted)
{
    const auto meant = [](const std::string &text) {
        for (const PolishLetter &l : Letters) {
            if (text == utf8(l.codePageChar))
                return utf8(l.letter);
        }
        return text;
    };
    for (int byte = 0; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(cp852.toUtf8(one), meant(plain.toUtf8(one))) << byte;
    }
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c < 0xE000)
            continue;
        std::string shown = utf8(c);
        for (const PolishLetter &l : Letters) {
            if (c == l.letter)
                shown = utf8(l.codePageChar);
            if (c == l.codePageChar)
                shown = utf8(U'\uFFFF'); // a character that code page 852 lacks
        }
        Unencodable game;
        Unencodable codePage;
        std::string bytes;
        std::string plainBytes;
        cp852.appendEncoded(utf8(c), bytes, &game);
        plain.appendEncoded(shown, plainBytes, &codePage);
        ASSERT_EQ(toHex(bytes), toHex(plainBytes)) << static_cast<unsigned>(c);
        if (shown == utf8(U'\uFFFF'))
            ASSERT_EQ(game, Unencodable{c});
        else
            ASSERT_EQ(game, codePage);
    }
}

TEST_F(CentralEuropean, TextThatIsNotUtf8IsReplacedNotLost)
{
    EXPECT_EQ(toHex(utf8ToCentralEuropean("\xC5"
                                          "a\xC4\x85",
                                          cp852)),
              "3F 61 EE");
}

} // namespace
} // namespace mhs
