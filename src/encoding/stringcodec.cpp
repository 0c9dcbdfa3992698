/*
 * Routes each conversion one of three ways by code page number: the Russian functions, a
 * CodePageConverter, or a plain copy for UTF-8. The constructor settles whether there is a
 * converter, and the methods read only that and the number afterwards. Russian and UTF-8 both
 * leave the converter empty, so code that tells the two apart has to look at the number first.
 */
#include "stringcodec.h"

#include "centraleuropean.h"
#include "korean.h"
#include "russian.h"

namespace mhs {

StringCodec::StringCodec(int codePage) : m_codePage(codePage)
{
    // Returning here leaves m_converter empty, which the other methods take to mean UTF-8 once
    // Russian is ruled out.
    if (codePage == RussianCodePage || isUtf8CodePage(codePage))
        return;
    if (codePage == CentralEuropeanCodePage)
        m_converter.emplace(centralEuropeanConverter());
    else if (codePage == KoreanCodePage)
        m_converter.emplace(koreanConverter());
    else
        m_converter.emplace(codePage);
}

std::string StringCodec::decode(std::string_view bytes) const
{
    std::string text;
    appendDecoded(bytes, text);
    return text;
}

std::string StringCodec::encode(std::string_view text) const
{
    std::string bytes;
    appendEncoded(text, bytes);
    return bytes;
}

void StringCodec::appendDecoded(std::string_view bytes, std::string &out) const
{
    switch (m_codePage) {
    case RussianCodePage:
        appendRussianAsUtf8(bytes, out);
        break;
    // Dereferenced without a test: the constructor always fills the converter for this number.
    case KoreanCodePage:
        appendKoreanAsUtf8(bytes, *m_converter, out);
        break;
    default:
        // The Central European letters are in its converter's table.
        if (m_converter)
            m_converter->appendUtf8(bytes, out);
        else
            out += bytes;
    }
}

bool StringCodec::sameToGame(std::string_view a, std::string_view b) const
{
    return lookAlikes() ? russianSameToGame(a, b) : a == b;
}

const ByteTable *StringCodec::byteTable() const
{
    // Must come before the converter test: Russian has no converter either and would otherwise get
    // the identity table.
    if (m_codePage == RussianCodePage)
        return &russianByteTable();
    if (!m_converter)
        return &identityByteTable();
    return m_converter->byteTable();
}

void StringCodec::appendEncoded(std::string_view text, std::string &out,
                                Unencodable *unencodable) const
{
    switch (m_codePage) {
    case RussianCodePage:
        appendUtf8AsRussian(text, out, unencodable);
        break;
    case KoreanCodePage:
        appendUtf8AsKorean(text, *m_converter, out, unencodable);
        break;
    default:
        if (m_converter)
            m_converter->appendEncoded(text, out, unencodable);
        else
            out += text;
    }
}

const PairTable *StringCodec::pairTable() const
{
    if (m_codePage == RussianCodePage)
        return &russianPairTable();
    if (m_converter)
        return m_converter->pairTable();
    // UTF-8 keeps every byte.
    static const PairTable same = [] {
        // One entry for each pair of previous and current byte, 256 x 256. It is built on the
        // first call and shared by all codecs, so the returned pointer outlives this one.
        PairTable table(0x10000);
        for (unsigned before = 0; before < 256; ++before) {
            for (unsigned byte = 0; byte < 256; ++byte) {
                const char one = static_cast<char>(byte);
                // The previous byte makes no difference here: 0x90 after 0xD0 is written as 0x90,
                // where the Russian table would write the letter's byte 0x41.
                table[pairIndex(static_cast<unsigned char>(before),
                                static_cast<unsigned char>(byte))] =
                    byte == 0 || byte == '\r' || byte == '\n'
                        ? makePairEntry({}, PairStop)
                        : makePairEntry(std::string_view(&one, 1));
            }
        }
        return table;
    }();
    return &same;
}

std::size_t StringCodec::encodeByPairs(const PairWalk &walk, std::string_view text,
                                       char *&out) const
{
    if (m_converter)
        return m_converter->encodeByPairs(walk, text, out);
    // Reached for Russian as well as UTF-8; what differs between them is in the table that `walk`
    // was made from.
    return mhs::encodeByPairs(walk, text, out, [](std::size_t &, char *&) { return false; });
}

} // namespace mhs
