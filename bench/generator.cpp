/*
 * Builds reproducible test strings and packs them into the bytes of a strings data file.
 * generateStrings() owns one Random and hands it down by reference through appendCharacter() to
 * the byte functions of the chosen kind, so all draws come from a single sequence. Adding,
 * removing or reordering a draw therefore changes every string generated after it, and with it the
 * data that timings are compared on. None of the byte functions yields a zero byte, which
 * datImage() needs because it ends each string with one.
 */
#include "generator.h"

#include <array>

namespace mhs::bench {

namespace {

// splitmix64: tiny, and unlike the standard distributions it gives the same numbers with
// every standard library.
class Random
{
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next()
    {
        // The state only steps by a constant, wrapping at 64 bits, and the mixing works on the
        // copy z. The results thus depend on nothing but the seed and the number of calls.
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 to bound - 1.
    std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }

private:
    std::uint64_t m_state;
};

constexpr std::string_view AsciiLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view Punctuation = " ,.!?'-:%0123456789";

// Game bytes of the Russian encoding that stand for Cyrillic letters outside ASCII.
constexpr std::array<unsigned char, 43> RussianUpperLetters = {
    0x92, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0xA6, 0xA7, 0xA9, 0xAA, 0xAB, 0xAC, 0xAE, 0xAF, 0xB0,
    0xB1, 0xB2, 0xB3, 0xB4, 0xC2, 0xC3, 0xC4, 0xC5, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE,
    0xCF, 0xD0, 0xD1, 0xD5, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDF, 0xE6, 0xE7, 0xE8,
};
// ASCII bytes that the Russian encoding reads as look-alike Cyrillic letters.
constexpr std::string_view RussianAsciiLetters = "ABCEHKMOPTXabceopxy";

char westernByte(Random &random)
{
    // One draw picks the group by cumulative limits: 15% blanks, 10% bytes from 0x80 to 0xFF, 5%
    // punctuation, 70% letters. A pick of 27 fails the first two tests and gives punctuation.
    const std::size_t pick = random.below(100);
    if (pick < 15)
        return ' ';
    if (pick < 25)
        return static_cast<char>(0x80 + random.below(0x80)); // accented letters, box drawing
    if (pick < 30)
        return Punctuation[random.below(Punctuation.size())];
    return AsciiLetters[random.below(AsciiLetters.size())];
}

char russianByte(Random &random)
{
    // 15% blanks, 5% punctuation, 15% ASCII look-alikes and 65% bytes from the Cyrillic table.
    const std::size_t pick = random.below(100);
    if (pick < 15)
        return ' ';
    if (pick < 20)
        return Punctuation[random.below(Punctuation.size())];
    if (pick < 35)
        return RussianAsciiLetters[random.below(RussianAsciiLetters.size())];
    return static_cast<char>(RussianUpperLetters[random.below(RussianUpperLetters.size())]);
}

char centralEuropeanByte(Random &random)
{
    // The range is 0xEE to 0xFD. The other 95% go through westernByte(), which can return these
    // bytes too.
    if (random.below(100) < 5)
        return static_cast<char>(0xEE + random.below(16)); // the Polish letters
    return westernByte(random);
}

// Two bytes of a double-byte character, or one ASCII byte: `lead` and `trail` give the
// ranges in which every pair is assigned.
void appendDoubleByte(Random &random, std::string &text, unsigned char firstLead,
                      unsigned char leads, const std::string_view trails)
{
    // 10% blanks, 30% ASCII letters, 60% pairs. `leads` is a count, not the last lead byte: 0xB0
    // with 0x17 gives 0xB0 to 0xC6.
    const std::size_t pick = random.below(100);
    if (pick < 40) {
        text += pick < 10 ? ' ' : AsciiLetters[random.below(AsciiLetters.size())];
        return;
    }
    text += static_cast<char>(firstLead + random.below(leads));
    text += trails[random.below(trails.size())];
}

std::string byteRange(int first, int last)
{
    std::string bytes;
    // An int counter lets the loop end even for a last byte of 0xFF, where an unsigned char would
    // wrap to 0.
    for (int b = first; b <= last; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

void appendCharacter(TextKind kind, Random &random, std::string &text)
{
    static const std::string KoreanTrails = byteRange(0xA1, 0xFE);
    // The trail bytes leave out 0x7F, hence the two ranges.
    static const std::string JapaneseTrails = byteRange(0x40, 0x7E) + byteRange(0x80, 0xFC);
    switch (kind) {
    case TextKind::Western:
        text += westernByte(random);
        break;
    case TextKind::Russian:
        text += russianByte(random);
        break;
    case TextKind::CentralEuropean:
        text += centralEuropeanByte(random);
        break;
    case TextKind::Korean:
        if (random.below(100) < 3) { // the 24 syllables that the game stores as 0xCA 0x44..
            text += static_cast<char>(0xCA);
            text += static_cast<char>(0x44 + random.below(24));
        } else {
            appendDoubleByte(random, text, 0xB0, 0x17, KoreanTrails);
        }
        break;
    case TextKind::Japanese:
        appendDoubleByte(random, text, 0x89, 0x0F, JapaneseTrails);
        break;
    case TextKind::Chinese:
        appendDoubleByte(random, text, 0xB0, 0x27, KoreanTrails);
        break;
    }
}

} // namespace

std::vector<std::string> generateStrings(const GeneratorOptions &options)
{
    Random random(options.seed);
    std::vector<std::string> strings;
    strings.reserve(options.strings);
    for (std::size_t i = 0; i < options.strings; ++i) {
        // The first string has nothing to repeat and skips this draw. Later strings make it even
        // at 0 percent, where it never succeeds.
        if (i > 0 && random.below(100) < options.repeatPercent) {
            // The index lies below i, so the source exists already; it may itself be a repeat.
            strings.push_back(strings[random.below(i)]);
            continue;
        }
        // 5 + (0 to 55) gives 5 to 60 characters; a double-byte kind can need up to 120 bytes for
        // them.
        const std::size_t characters = 5 + random.below(56);
        std::string text;
        for (std::size_t c = 0; c < characters; ++c)
            appendCharacter(options.kind, random, text);
        strings.push_back(std::move(text));
    }
    return strings;
}

std::string datImage(const std::vector<std::string> &strings)
{
    // Adds up the exact size first, so the image is allocated once: "ab" and an empty string take
    // 3 + 1 = 4 bytes.
    std::size_t size = 0;
    for (const std::string &text : strings)
        size += text.size() + 1;
    std::string image;
    image.reserve(size);
    for (const std::string &text : strings) {
        image += text;
        image += '\0';
    }
    return image;
}

} // namespace mhs::bench
