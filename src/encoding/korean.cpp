#include "korean.h"

#include "codepage.h"
#include "codepageconverter.h"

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

// Walks `bytes` by code page 949 character (a lead byte 0x81..0xFE takes the next byte as
// its trail) and calls rewrite(lead, trail) on every two-byte character, so that the second
// byte of one character and the first of the next are never taken for a pair.
template <typename Rewrite> void forEachPair(std::string &bytes, Rewrite rewrite)
{
    const std::size_t n = bytes.size();
    std::size_t i = 0;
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

std::string MHToKor(std::string_view game, const CodePageConverter &cp949)
{
    std::string bytes(game);
    forEachPair(bytes, [](unsigned char &lead, unsigned char &trail) {
        const unsigned j = trail - FirstGameTrail;
        if (lead == GameLead && trail >= FirstGameTrail && j < PairCount) {
            lead = static_cast<unsigned char>(FirstCodePageLead + j);
            trail = CodePageTrail;
        }
    });
    return cp949.toUtf8(bytes);
}

std::string KorToMH(std::string_view text, const CodePageConverter &cp949, Unencodable *unencodable)
{
    std::string bytes;
    cp949.appendEncoded(text, bytes, unencodable);
    forEachPair(bytes, [](unsigned char &lead, unsigned char &trail) {
        const unsigned j = lead - FirstCodePageLead;
        if (trail == CodePageTrail && lead >= FirstCodePageLead && j < PairCount) {
            lead = GameLead;
            trail = static_cast<unsigned char>(FirstGameTrail + j);
        }
    });
    return bytes;
}

} // namespace mhs
