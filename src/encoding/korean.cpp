#include "korean.h"

#include "codepage.h"
#include "codepageconverter.h"
#include "utf8.h"

namespace mhs {

namespace {

// The game stores the 24 syllables 0xB1..0xC8 0xA1 of code page 949 as 0xCA 0x44..0x5B.
constexpr unsigned char GameLead = 0xCA;
constexpr unsigned char FirstGameTrail = 0x44;
constexpr unsigned char FirstCodePageLead = 0xB1;
constexpr unsigned char CodePageTrail = 0xA1;
constexpr unsigned PairCount = 24;

bool isLeadByte(unsigned char byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}

// Walks `bytes` from `start` by code page 949 character (a lead byte 0x81..0xFE takes the
// next byte as its trail) and calls rewrite(lead, trail) on every two-byte character, so
// that the second byte of one character and the first of the next are never taken for a
// pair.
template <typename Rewrite> void forEachPair(std::string &bytes, std::size_t start, Rewrite rewrite)
{
    const std::size_t n = bytes.size();
    std::size_t i = start;
    while (i < n) {
        auto &lead = reinterpret_cast<unsigned char &>(bytes[i]);
        if (isLeadByte(lead) && i + 1 < n) {
            rewrite(lead, reinterpret_cast<unsigned char &>(bytes[i + 1]));
            i += 2;
        } else {
            ++i;
        }
    }
}

} // namespace

CodePageConverter koreanConverter()
{
    // Through the tables, the game pairs read and write as their syllables directly: where
    // every character of a string is in the tables, ICU's walk by character is the walk
    // above, so this gives what the rewrites give.
    CodePageConverter converter(KoreanCodePage);
    for (unsigned j = 0; j < PairCount; ++j) {
        const char plain[2] = {static_cast<char>(FirstCodePageLead + j),
                               static_cast<char>(CodePageTrail)};
        const std::string syllable = converter.toUtf8(std::string_view(plain, 2));
        std::size_t length = 0;
        const UChar32 c = codePointAt(syllable, 0, length);
        const char game[2] = {static_cast<char>(GameLead), static_cast<char>(FirstGameTrail + j)};
        converter.storeAs(static_cast<char32_t>(c), std::string_view(game, 2));
    }
    return converter;
}

void appendKoreanAsUtf8(std::string_view game, const CodePageConverter &cp949, std::string &out)
{
    if (cp949.appendUtf8ByTable(game, out))
        return;
    std::string bytes(game);
    forEachPair(bytes, 0, [](unsigned char &lead, unsigned char &trail) {
        const unsigned j = trail - FirstGameTrail;
        if (lead == GameLead && trail >= FirstGameTrail && j < PairCount) {
            lead = static_cast<unsigned char>(FirstCodePageLead + j);
            trail = CodePageTrail;
        }
    });
    cp949.appendUtf8(bytes, out);
}

void appendUtf8AsKorean(std::string_view text, const CodePageConverter &cp949, std::string &out,
                        Unencodable *unencodable)
{
    if (cp949.appendEncodedByTable(text, out))
        return;
    const std::size_t start = out.size();
    cp949.appendEncoded(text, out, unencodable);
    forEachPair(out, start, [](unsigned char &lead, unsigned char &trail) {
        const unsigned j = lead - FirstCodePageLead;
        if (trail == CodePageTrail && lead >= FirstCodePageLead && j < PairCount) {
            lead = GameLead;
            trail = static_cast<unsigned char>(FirstGameTrail + j);
        }
    });
}

std::string koreanToUtf8(std::string_view game, const CodePageConverter &cp949)
{
    std::string text;
    appendKoreanAsUtf8(game, cp949, text);
    return text;
}

std::string utf8ToKorean(std::string_view text, const CodePageConverter &cp949,
                         Unencodable *unencodable)
{
    std::string bytes;
    appendUtf8AsKorean(text, cp949, bytes, unencodable);
    return bytes;
}

} // namespace mhs
