#include "centraleuropean.h"

#include "codepage.h"
#include "codepageconverter.h"

namespace mhs {

namespace {

// By game byte 0xEE + i: the letter that the game means by it. Code page 852 gives those
// bytes other characters (ţ ´ soft hyphen ˝ ˛ ˇ ˘ § ÷ ¸ ° ¨ ˙ ű Ř ř), each at that byte
// alone, which the game cannot hold.
constexpr unsigned char FirstGameByte = 0xEE;
constexpr char32_t PolishLetters[16] = {
    U'\u0105', U'\u0104', U'\u0107', U'\u0106', U'\u0119', U'\u0118', U'\u0142', U'\u0141',
    U'\u0144', U'\u0143', U'\u015B', U'\u015A', U'\u017A', U'\u0179', U'\u017C', U'\u017B',
};

} // namespace

CodePageConverter centralEuropeanConverter()
{
    // The letters folded into the byte table: each game byte reads as its letter, and the
    // letter writes as that byte. The character code page 852 keeps there would read back
    // as the letter (° as ś): it is written as "?", as what the code page lacks.
    CodePageConverter converter(CentralEuropeanCodePage);
    for (unsigned i = 0; i < 16; ++i) {
        const char byte = static_cast<char>(FirstGameByte + i);
        converter.storeAs(PolishLetters[i], std::string_view(&byte, 1));
    }
    return converter;
}

std::string centralEuropeanToUtf8(std::string_view game, const CodePageConverter &cp852)
{
    return cp852.toUtf8(game);
}

std::string utf8ToCentralEuropean(std::string_view text, const CodePageConverter &cp852,
                                  Unencodable *unencodable)
{
    std::string bytes;
    cp852.appendEncoded(text, bytes, unencodable);
    return bytes;
}

} // namespace mhs
