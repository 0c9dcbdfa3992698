#include "russian.h"

#include "codepageconverter.h"

#include "testbytes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace mhs {
namespace {

using test::fromHex;
using test::toHex;
using test::utf8;

// Each row is tested in both directions, so a game byte or a letter may appear only once.
struct Letter
{
    unsigned char game;
    char32_t letter;
};

// The game's Russian letters, written out again from the code points.
constexpr Letter Letters[] = {
    {0x41, U'А'}, {0x42, U'В'}, {0x43, U'С'}, {0x45, U'Е'}, {0x48, U'Н'}, {0x4B, U'К'},
    {0x4D, U'М'}, {0x4F, U'О'}, {0x50, U'Р'}, {0x54, U'Т'}, {0x58, U'Х'}, {0x61, U'а'},
    {0x62, U'Ъ'}, {0x63, U'с'}, {0x65, U'е'}, {0x6F, U'о'}, {0x70, U'р'}, {0x78, U'х'},
    {0x79, U'у'}, {0x7F, U'Л'}, {0x92, U'П'}, {0x9B, U'Э'}, {0x9C, U'Ю'}, {0x9D, U'Я'},
    {0x9E, U'к'}, {0x9F, U'л'}, {0xA6, U'м'}, {0xA7, U'н'}, {0xA9, U'п'}, {0xAA, U'ъ'},
    {0xAB, U'ы'}, {0xAC, U'ь'}, {0xAE, U'э'}, {0xAF, U'ю'}, {0xB0, U'я'}, {0xB1, U'Б'},
    {0xB2, U'Г'}, {0xB3, U'Д'}, {0xB4, U'Ж'}, {0xC2, U'З'}, {0xC3, U'И'}, {0xC4, U'Й'},
    {0xC5, U'У'}, {0xC8, U'Ф'}, {0xC9, U'Ц'}, {0xCA, U'Ч'}, {0xCB, U'Ш'}, {0xCC, U'Щ'},
    {0xCD, U'б'}, {0xCE, U'в'}, {0xCF, U'г'}, {0xD0, U'д'}, {0xD1, U'ж'}, {0xD5, U'з'},
    {0xD9, U'и'}, {0xDA, U'й'}, {0xDB, U'т'}, {0xDC, U'ф'}, {0xDD, U'ц'}, {0xDF, U'ч'},
    {0xE6, U'ш'}, {0xE7, U'щ'}, {0xE8, U'Ы'},
};

TEST(Russian, EveryLetterOfTheTableBothWays)
{
    ASSERT_EQ(std::size(Letters), 63u);
    std::string gameBytes;
    for (const Letter &l : Letters) {
        SCOPED_TRACE(toHex(std::string(1, static_cast<char>(l.game))));
        const std::string game(1, static_cast<char>(l.game));
        const std::string text = utf8(l.letter);
        EXPECT_EQ(russianToUtf8(game), text);
        EXPECT_EQ(utf8ToRussian(text), game);
        const auto key = static_cast<std::uint16_t>(static_cast<unsigned char>(text[0]) << 8 |
                                                    static_cast<unsigned char>(text[1]));
        EXPECT_EQ(russianLetterByte(key), l.game);
        gameBytes += game;
    }
    // Every other byte stands for itself.
    for (int byte = 1; byte < 256; ++byte) {
        if (gameBytes.find(static_cast<char>(byte)) != std::string::npos)
            continue;
        SCOPED_TRACE(byte);
        const std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(russianToUtf8(one), one);
    }
}

TEST(Russian, KeysOutsideTheTableGiveNoByte)
{
    // Ь, Ё, ё, the key of byte 0xD0 read the wrong way round, and keys that are not letters.
    for (std::uint16_t key : {0xD0AC, 0xD081, 0xD191, 0xB4D0, 0x0000, 0xD000, 0x4142, 0xD1C0}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(russianLetterByte(key), 0);
    }
}

// The 85 upper-half bytes that stand for themselves.
bool outsideTheTable(unsigned char b)
{
    const auto in = [b](int low, int high) { return b >= low && b <= high; };
    return in(0x80, 0x91) || in(0x93, 0x9A) || in(0xA0, 0xA5) || b == 0xA8 || b == 0xAD ||
           in(0xB5, 0xC1) || in(0xC6, 0xC7) || in(0xD2, 0xD4) || in(0xD6, 0xD8) || b == 0xDE ||
           in(0xE0, 0xE5) || in(0xE9, 0xFF);
}

TEST(Russian, LoadingThenSavingGivesBackEveryByte)
{
    std::string allBytes;
    for (int byte = 1; byte < 256; ++byte)
        allBytes += static_cast<char>(byte);
    EXPECT_EQ(toHex(utf8ToRussian(russianToUtf8(allBytes))), toHex(allBytes));

    // Every pair of bytes, so that any neighbour of a letter's UTF-8 form is met. Only bytes
    // outside the table that happen to form a character (C6 80 is ƀ) load as something the
    // game cannot hold, which saving reports.
    int lostPairs = 0;
    for (int first = 1; first < 256; ++first) {
        for (int second = 1; second < 256; ++second) {
            const std::string pair{static_cast<char>(first), static_cast<char>(second)};
            Unencodable lost;
            const std::string saved = utf8ToRussian(russianToUtf8(pair), &lost);
            if (lost.empty()) {
                ASSERT_EQ(toHex(saved), toHex(pair));
                continue;
            }
            ++lostPairs;
            ASSERT_TRUE(outsideTheTable(static_cast<unsigned char>(first)) &&
                        outsideTheTable(static_cast<unsigned char>(second)))
                << toHex(pair);
            ASSERT_EQ(saved, "?");
        }
    }
    // Nine lead bytes outside the table by their 45 trail bytes outside it.
    EXPECT_EQ(lostPairs, 9 * 45);

    std::mt19937 random(20240613);
    std::uniform_int_distribution<int> byteValue(1, 255);
    std::uniform_int_distribution<int> length(1, 60);
    for (int i = 0; i < 2000; ++i) {
        std::string game(static_cast<std::size_t>(length(random)), '\0');
        for (char &c : game)
            c = static_cast<char>(byteValue(random));
        Unencodable lost;
        const std::string saved = utf8ToRussian(russianToUtf8(game), &lost);
        if (lost.empty()) {
            ASSERT_EQ(saved, game) << toHex(game);
        }
    }
}

TEST(Russian, TextsOutsideTheTable)
{
    const struct
    {
        const char *gameBytes; // as saved
        const char *text;      // as typed
        const char *loaded;    // the saved bytes loaded again
        Unencodable lost;
    } cases[] = {
        {"25 64 20 2D 20 31 2E 30 21", "%d - 1.0!", "%d - 1.0!", {}},
        {"48 45 4C 4C 4F", "\u041D\u0415LL\u041E", "\u041D\u0415LL\u041E", {}},
        {"48 45 4C 4C 4F", "HELLO", "\u041D\u0415LL\u041E", {}},
        {"7F", "Л", "Л", {}},
        {"62 AC", "Ъь", "Ъь", {}},
        // A byte outside the table, as a file held it, reads back as itself.
        {"80", "\x80", "\x80", {}},
        // Characters the game cannot draw: their UTF-8 bytes would read back as letters
        // (« as Зы, Ь as дь), so they are written as "?".
        {"3F 25 73 3F", "«%s»", "?%s?", {U'«', U'»'}},
        {"3F", "Ь", "?", {U'Ь'}},
        {"3F 3F", "Ёё", "??", {U'Ё', U'ё'}},
        {"3F", "é", "?", {U'é'}},
        {"3F", "—", "?", {U'—'}},
        // A byte of the table alone, not part of UTF-8, would read back as its letter.
        {"3F", "\xD0", "?", {U'\uFFFD'}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Unencodable lost;
        EXPECT_EQ(toHex(utf8ToRussian(c.text, &lost)), c.gameBytes);
        EXPECT_EQ(lost, c.lost);
        EXPECT_EQ(russianToUtf8(fromHex(c.gameBytes)), c.loaded);
    }
}

// The game draws ASCII and its letters. Twenty letters are ASCII bytes: the Latin letter and
// its Cyrillic look-alike save as the same byte and are the same to the game.
TEST(Russian, HeldCharactersAndTheLookAlikes)
{
    std::string latin;
    std::string cyrillic;
    int lookAlikes = 0;
    for (const Letter &l : Letters) {
        SCOPED_TRACE(toHex(std::string(1, static_cast<char>(l.game))));
        EXPECT_TRUE(russianHolds(l.letter));
        const char ascii = l.game < 0x80 ? static_cast<char>(l.game) : 0;
        EXPECT_EQ(russianLookAlikeByte(l.letter), ascii);
        if (!ascii)
            continue;
        ++lookAlikes;
        Unencodable lost;
        EXPECT_EQ(utf8ToRussian(std::string(1, ascii), &lost), std::string(1, ascii));
        EXPECT_EQ(utf8ToRussian(utf8(l.letter), &lost), std::string(1, ascii));
        EXPECT_TRUE(lost.empty());
        latin += ascii;
        cyrillic += utf8(l.letter);
    }
    EXPECT_EQ(lookAlikes, 20);
    EXPECT_EQ(latin, "ABCEHKMOPTXabceopxy\x7F");
    EXPECT_EQ(russianLookAlikesAsAscii(cyrillic), latin);
    EXPECT_EQ(russianLookAlikesAsAscii("Мurkhоld «дым» \xD0"), "Murkhold «дым» \xD0");
    for (char32_t c = 0; c < 0x80; ++c) {
        EXPECT_TRUE(russianHolds(c));
        EXPECT_EQ(russianLookAlikeByte(c), 0);
    }
    for (char32_t c : {U'Ь', U'Ё', U'ё', U'«', U'é', U'ƀ', U'—', U'€', U'中'}) {
        EXPECT_FALSE(russianHolds(c)) << static_cast<unsigned>(c);
        EXPECT_EQ(russianLookAlikeByte(c), 0);
    }
}

// Two texts are the same to the game when they save to the same bytes: checked for every pair
// of the characters it holds, alone and inside a word, and for pairs that only look alike.
TEST(Russian, SameToTheGameIsSavingToTheSameBytes)
{
    std::vector<std::string> held;
    for (int c = 1; c < 0x80; ++c)
        held.emplace_back(1, static_cast<char>(c));
    for (const Letter &l : Letters)
        held.push_back(utf8(l.letter));
    int same = 0;
    for (const std::string &x : held) {
        for (const std::string &y : held) {
            const bool saved = utf8ToRussian(x) == utf8ToRussian(y);
            ASSERT_EQ(russianSameToGame(x, y), saved) << x << " " << y;
            ASSERT_EQ(russianSameToGame("Mur" + x + "hold", "Mur" + y + "hold"), saved);
            ASSERT_EQ(russianLookAlikesAsAscii(x) == russianLookAlikesAsAscii(y), saved);
            same += saved && x != y;
        }
    }
    // Each look-alike pair, both ways round.
    EXPECT_EQ(same, 2 * 20);

    const struct
    {
        const char *a;
        const char *b;
        bool same;
    } cases[] = {
        {"Мurkhоld", "Murkhold", true},
        {"Invеntоrу", "Inventory", true},
        {"%с", "%c", true},
        {"", "", true},
        {"Murkhold", "Murkhol", false},
        {"Murkhol", "Murkhold", false},
        // Letters that look alike without saving alike: the soft sign and b, л and the byte of
        // Л, capital У (0xC5) and y.
        {"ь", "b", false},
        {"л", "\x7F", false},
        {"У", "y", false},
        // Characters the game cannot hold compare as they are.
        {"«д»", "«д»", true},
        {"«", "»", false},
        {"\x80", "\x81", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        EXPECT_EQ(russianSameToGame(c.a, c.b), c.same);
        EXPECT_EQ(russianSameToGame(c.b, c.a), c.same);
    }
}

// A word that holds Latin and Cyrillic letters at once; words side by side in each script
// are no mix.
TEST(Russian, WordsOfMixedScripts)
{
    const struct
    {
        const char *text;
        bool mixed;
    } cases[] = {
        {"Invеntоrу", true}, // е, о and у Cyrillic
        {"Мurkhold", true},  // М Cyrillic, at the start
        {"Murkhоld!", true}, // о Cyrillic, before a sign
        {"%с", false},       // a sign is no letter
        {"Inventory", false},  {"Привет", false},         {"OK Отмена", false}, // two words
        {"Fire-Огонь", false},                            // a hyphen between them
        {"", false},           {"ab\xFF\xD0\xB0", false}, // a byte that is no character ends the
                                                          // word
        {"a\xD0\xB0", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(russianMixesScripts(c.text), c.mixed);
    }
}

} // namespace
} // namespace mhs
