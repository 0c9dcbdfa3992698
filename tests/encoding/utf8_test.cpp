#include "utf8.h"

#include "testbytes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace mhs {
namespace {

using test::fromHex;

// (code point or -1, length) of each character.
using Characters = std::vector<std::pair<UChar32, std::size_t>>;

TEST(Utf8, StepsOverValidSequencesAndTakesEveryOtherByteAlone)
{
    const struct
    {
        const char *bytes;
        Characters characters;
    } cases[] = {
        {"41", {{0x41, 1}}},
        {"C3 A9", {{0xE9, 2}}},
        {"E2 82 AC", {{0x20AC, 3}}},
        {"F0 9F 98 80", {{0x1F600, 4}}},
        {"F4 8F BF BF", {{0x10FFFF, 4}}},
        // Overlong forms, surrogates and values above U+10FFFF.
        {"C0 AF", {{-1, 1}, {-1, 1}}},
        {"E0 80 AF", {{-1, 1}, {-1, 1}, {-1, 1}}},
        {"ED A0 80", {{-1, 1}, {-1, 1}, {-1, 1}}},
        {"F4 90 80 80", {{-1, 1}, {-1, 1}, {-1, 1}, {-1, 1}}},
        // A sequence cut short is no character: each of its bytes stands alone.
        {"E2 82 41", {{-1, 1}, {-1, 1}, {0x41, 1}}},
        {"41 C3", {{0x41, 1}, {-1, 1}}},
        {"80 C3 A9", {{-1, 1}, {0xE9, 2}}},
        {"C3 A9 A9", {{0xE9, 2}, {-1, 1}}},
        {"F5 FF FE", {{-1, 1}, {-1, 1}, {-1, 1}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::string text = fromHex(c.bytes);
        Characters forward;
        std::vector<std::size_t> starts;
        for (std::size_t pos = 0; pos < text.size();) {
            std::size_t length = 0;
            const UChar32 codePoint = codePointAt(text, pos, length);
            forward.emplace_back(codePoint, length);
            starts.push_back(pos);
            // The last byte of a valid character leads back to its start; an invalid byte
            // ends no character.
            EXPECT_EQ(characterEndingAt(text, 0, pos + length - 1),
                      codePoint >= 0 ? pos : std::string_view::npos);
            pos += length;
        }
        EXPECT_EQ(forward, c.characters);

        // Read backwards, the characters are the same.
        std::vector<std::size_t> backward;
        for (std::size_t pos = text.size(); pos > 0;) {
            pos = characterBefore(text, 0, pos);
            backward.insert(backward.begin(), pos);
        }
        EXPECT_EQ(backward, starts);
    }
}

TEST(Utf8, ValidityFindsEveryBadByteWhereverItIs)
{
    // A bad byte (or sequence) at each place of texts longer than the eight bytes checked at a
    // time: in the first eight, at the boundary, in the tail.
    const std::string ascii = "Plain ASCII text of the game";
    for (const std::string bad : {"\xFF", "\xC3", "\xED\xA0\x80", "\xC0\xAF", "\x80"}) {
        for (std::size_t at = 0; at <= ascii.size(); ++at) {
            const std::string text = ascii.substr(0, at) + bad + ascii.substr(at);
            EXPECT_FALSE(isValidUtf8(text)) << "at " << at;
        }
    }
    for (const std::string good : {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
        for (std::size_t at = 0; at <= ascii.size(); ++at)
            EXPECT_TRUE(isValidUtf8(ascii.substr(0, at) + good + ascii.substr(at))) << "at " << at;
    }
    EXPECT_TRUE(isValidUtf8(""));
    EXPECT_TRUE(isValidUtf8(ascii));
}

TEST(Utf8, AppendedCodePointsReadBack)
{
    std::string text;
    for (UChar32 c : {0x41, 0xE9, 0x20AC, 0x1F600})
        appendCodePoint(c, text);
    EXPECT_EQ(text, fromHex("41 C3 A9 E2 82 AC F0 9F 98 80"));
}

} // namespace
} // namespace mhs
