#include "russian.h"

#include "utf8.h"

#include <array>

namespace mhs {

namespace {

struct RussianLetter
{
    unsigned char game;
    std::uint16_t key; // the letter's two UTF-8 bytes, the first in the high half
};

// The 63 letters of the game's Russian encoding. Byte 0x62 is the hard sign Ъ; the capital
// soft sign Ь, Ё and ё have no byte of their own.
constexpr RussianLetter RussianLetters[] = {
    {0x41, 0xD090}, {0x42, 0xD092}, {0x43, 0xD0A1}, {0x45, 0xD095}, {0x48, 0xD09D}, {0x4B, 0xD09A},
    {0x4D, 0xD09C}, {0x4F, 0xD09E}, {0x50, 0xD0A0}, {0x54, 0xD0A2}, {0x58, 0xD0A5}, {0x61, 0xD0B0},
    {0x62, 0xD0AA}, {0x63, 0xD181}, {0x65, 0xD0B5}, {0x6F, 0xD0BE}, {0x70, 0xD180}, {0x78, 0xD185},
    {0x79, 0xD183}, {0x7F, 0xD09B}, {0x92, 0xD09F}, {0x9B, 0xD0AD}, {0x9C, 0xD0AE}, {0x9D, 0xD0AF},
    {0x9E, 0xD0BA}, {0x9F, 0xD0BB}, {0xA6, 0xD0BC}, {0xA7, 0xD0BD}, {0xA9, 0xD0BF}, {0xAA, 0xD18A},
    {0xAB, 0xD18B}, {0xAC, 0xD18C}, {0xAE, 0xD18D}, {0xAF, 0xD18E}, {0xB0, 0xD18F}, {0xB1, 0xD091},
    {0xB2, 0xD093}, {0xB3, 0xD094}, {0xB4, 0xD096}, {0xC2, 0xD097}, {0xC3, 0xD098}, {0xC4, 0xD099},
    {0xC5, 0xD0A3}, {0xC8, 0xD0A4}, {0xC9, 0xD0A6}, {0xCA, 0xD0A7}, {0xCB, 0xD0A8}, {0xCC, 0xD0A9},
    {0xCD, 0xD0B1}, {0xCE, 0xD0B2}, {0xCF, 0xD0B3}, {0xD0, 0xD0B4}, {0xD1, 0xD0B6}, {0xD5, 0xD0B7},
    {0xD9, 0xD0B8}, {0xDA, 0xD0B9}, {0xDB, 0xD182}, {0xDC, 0xD184}, {0xDD, 0xD186}, {0xDF, 0xD187},
    {0xE6, 0xD188}, {0xE7, 0xD189}, {0xE8, 0xD0AB},
};
static_assert(std::size(RussianLetters) == 63);

// Every letter's UTF-8 form starts with 0xD0 or 0xD1 followed by 0x80..0xBF.
constexpr bool isLetterKey(std::uint16_t key)
{
    return (key >> 8 == 0xD0 || key >> 8 == 0xD1) && (key & 0xC0) == 0x80;
}
constexpr std::size_t keyIndex(std::uint16_t key)
{
    return ((key >> 8) - 0xD0u) * 64 + (key & 0x3Fu);
}

struct Tables
{
    // By game byte: its letter's UTF-8 form, or the byte itself.
    ByteTable utf8ForByte{};
    // By keyIndex: the game byte, 0 for none.
    std::array<unsigned char, 128> byteForKey{};
};

constexpr Tables makeTables()
{
    Tables tables;
    for (int byte = 0; byte < 256; ++byte)
        tables.utf8ForByte[static_cast<std::size_t>(byte)] = {{static_cast<char>(byte)}, 1};
    for (const RussianLetter &letter : RussianLetters) {
        tables.utf8ForByte[letter.game] = {
            {static_cast<char>(letter.key >> 8), static_cast<char>(letter.key & 0xFF), 0, 0}, 2};
        tables.byteForKey[keyIndex(letter.key)] = letter.game;
    }
    return tables;
}

constexpr Tables RussianTables = makeTables();

} // namespace

const ByteTable &russianByteTable()
{
    return RussianTables.utf8ForByte;
}

unsigned char russianLetterByte(std::uint16_t key)
{
    return isLetterKey(key) ? RussianTables.byteForKey[keyIndex(key)] : 0;
}

void appendRussianAsUtf8(std::string_view game, std::string &out)
{
    // Two passes: the exact length first, so that a string of its own keeps no spare
    // capacity. Every byte writes two bytes and advances by its length, which spares a
    // branch per byte.
    std::size_t length = 0;
    for (char byte : game)
        length += RussianTables.utf8ForByte[static_cast<unsigned char>(byte)].length;
    const std::size_t start = out.size();
    out.resize(start + length + 1);
    char *next = out.data() + start;
    for (char byte : game) {
        const Utf8Char &pair = RussianTables.utf8ForByte[static_cast<unsigned char>(byte)];
        next[0] = pair.bytes[0];
        next[1] = pair.bytes[1];
        next += pair.length;
    }
    out.resize(start + length);
}

void appendUtf8AsRussian(std::string_view text, std::string &out, Unencodable *unencodable)
{
    // The game bytes are never more than the UTF-8 bytes.
    const std::size_t start = out.size();
    out.resize(start + text.size());
    char *next = out.data() + start;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const auto first = static_cast<unsigned char>(text[i]);
        if (first < 0x80) {
            *next++ = text[i++];
            continue;
        }
        if (i + 1 < n) {
            const auto key =
                static_cast<std::uint16_t>(first << 8 | static_cast<unsigned char>(text[i + 1]));
            if (const unsigned char byte = russianLetterByte(key)) {
                *next++ = static_cast<char>(byte);
                i += 2;
                continue;
            }
        }
        std::size_t length = 0;
        const UChar32 c = codePointAt(text, i, length);
        // A byte outside the table reads back as itself; one in it would read as a letter.
        if (c < 0 && RussianTables.utf8ForByte[first].length == 1) {
            *next++ = text[i++];
            continue;
        }
        *next++ = '?';
        if (unencodable)
            unencodable->push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
        i += length;
    }
    out.resize(static_cast<std::size_t>(next - out.data()));
}

const PairTable &russianPairTable()
{
    // appendUtf8AsRussian by pairs of bytes: 0xD0 and 0xD1 wait for the next byte, which
    // makes a letter with them; anything else above ASCII goes the general way, which
    // decides what it loses.
    static const PairTable pairs = [] {
        PairTable table(0x10000);
        for (unsigned before = 0; before < 256; ++before) {
            for (unsigned byte = 0; byte < 256; ++byte) {
                const bool lead = before == 0xD0 || before == 0xD1;
                const char letter = static_cast<char>(
                    russianLetterByte(static_cast<std::uint16_t>(before << 8 | byte)));
                const char one = static_cast<char>(byte);
                PairEntry entry = makePairEntry({}, PairStop);
                if (lead)
                    entry = letter ? makePairEntry(std::string_view(&letter, 1))
                                   : makePairEntry({}, PairStopBefore);
                else if (byte == 0xD0 || byte == 0xD1)
                    entry = makePairEntry({});
                else if (byte != 0 && byte != '\r' && byte != '\n' && byte < 0x80)
                    entry = makePairEntry(std::string_view(&one, 1));
                table[pairIndex(static_cast<unsigned char>(before),
                                static_cast<unsigned char>(byte))] = entry;
            }
        }
        return table;
    }();
    return pairs;
}

std::string russianToUtf8(std::string_view game)
{
    std::string text;
    appendRussianAsUtf8(game, text);
    return text;
}

std::string utf8ToRussian(std::string_view text, Unencodable *unencodable)
{
    std::string game;
    appendUtf8AsRussian(text, game, unencodable);
    return game;
}

namespace {

// The game byte of `c` when it is a letter of the table, else 0.
unsigned char letterByte(char32_t c)
{
    if (c < 0x80 || c >= 0x800)
        return 0;
    return russianLetterByte(
        static_cast<std::uint16_t>((0xC0 | c >> 6) << 8 | (0x80 | (c & 0x3F))));
}

} // namespace

bool russianHolds(char32_t c)
{
    return c < 0x80 || letterByte(c) != 0;
}

char russianLookAlikeByte(char32_t c)
{
    const unsigned char byte = letterByte(c);
    return byte < 0x80 ? static_cast<char>(byte) : 0;
}

namespace {

// The byte of `text` at `pos` with a look-alike letter there taken as its ASCII byte; moves
// `pos` past what it took.
char nextGameByte(std::string_view text, std::size_t &pos)
{
    if (pos + 1 < text.size()) {
        const auto key = static_cast<std::uint16_t>(static_cast<unsigned char>(text[pos]) << 8 |
                                                    static_cast<unsigned char>(text[pos + 1]));
        const unsigned char byte = russianLetterByte(key);
        if (byte != 0 && byte < 0x80) {
            pos += 2;
            return static_cast<char>(byte);
        }
    }
    return text[pos++];
}

} // namespace

std::string russianLookAlikesAsAscii(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();)
        out += nextGameByte(text, pos);
    return out;
}

bool russianSameToGame(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (nextGameByte(a, i) != nextGameByte(b, j))
            return false;
    }
    return i == a.size() && j == b.size();
}

bool russianMixesScripts(std::string_view text)
{
    bool latin = false;
    bool cyrillic = false;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t length = 1;
        const UChar32 c = codePointAt(text, pos, length);
        pos += length;
        const bool isLatin = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool isCyrillic = c >= 0x400 && c <= 0x4FF;
        // Anything else ends the word.
        latin = isLatin || (isCyrillic && latin);
        cyrillic = isCyrillic || (isLatin && cyrillic);
        if (latin && cyrillic)
            return true;
    }
    return false;
}

} // namespace mhs
