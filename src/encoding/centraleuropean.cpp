#include "centraleuropean.h"

#include "codepage.h"
#include "codepageconverter.h"

namespace mhs {

namespace {

struct PolishLetter
{
    std::string_view codePage; // what code page 852 gives the game byte 0xEE + i
    std::string_view letter;   // what the game means by it
};

// Every entry is one two-byte UTF-8 character and no character occurs on both sides, so
// one pass of character substitution gives the same text as 16 replace-all passes.
constexpr PolishLetter PolishLetters[16] = {
    {"\u0163", "\u0105"}, {"\u00B4", "\u0104"}, {"\u00AD", "\u0107"}, {"\u02DD", "\u0106"},
    {"\u02DB", "\u0119"}, {"\u02C7", "\u0118"}, {"\u02D8", "\u0142"}, {"\u00A7", "\u0141"},
    {"\u00F7", "\u0144"}, {"\u00B8", "\u0143"}, {"\u00B0", "\u015B"}, {"\u00A8", "\u015A"},
    {"\u02D9", "\u017A"}, {"\u0171", "\u0179"}, {"\u0158", "\u017C"}, {"\u0159", "\u017B"},
};

// Replaces every two-byte character found in `from` by the one at the same index in `to`.
std::string substitute(std::string_view text, std::string_view PolishLetter::*from,
                       std::string_view PolishLetter::*to)
{
    std::string result;
    result.reserve(text.size());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Only the first byte of a two-byte character can start an entry.
        if (i + 1 < n && (static_cast<unsigned char>(text[i]) & 0xE0) == 0xC0) {
            const std::string_view pair = text.substr(i, 2);
            const PolishLetter *match = nullptr;
            for (const PolishLetter &entry : PolishLetters) {
                if (pair == entry.*from) {
                    match = &entry;
                    break;
                }
            }
            if (match) {
                result += match->*to;
                ++i;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

} // namespace

std::string MHToLat2(std::string_view game, const CodePageConverter &cp852)
{
    return substitute(cp852.toUtf8(game), &PolishLetter::codePage, &PolishLetter::letter);
}

std::string Lat2ToMH(std::string_view text, const CodePageConverter &cp852,
                     Unencodable *unencodable)
{
    std::string bytes;
    cp852.appendEncoded(substitute(text, &PolishLetter::letter, &PolishLetter::codePage), bytes,
                        unencodable);
    return bytes;
}

} // namespace mhs
