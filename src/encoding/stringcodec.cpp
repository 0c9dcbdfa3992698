#include "stringcodec.h"

#include "centraleuropean.h"
#include "korean.h"
#include "russian.h"

#include <cstring>

namespace mhs {

StringCodec::StringCodec(int codePage) : m_codePage(codePage)
{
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

const ByteTable *StringCodec::byteTable() const
{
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
        appendUtf8AsRussian(text, out);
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

bool StringCodec::encodesByTable() const
{
    return !m_converter || m_converter->byteTable();
}

std::size_t StringCodec::encodeUpToStop(std::string_view text, char *&out) const
{
    if (m_codePage == RussianCodePage)
        return encodeRussianUpToStop(text, out);
    if (m_converter)
        return m_converter->encodeUpToStop(text, out);
    // UTF-8 keeps every byte.
    std::size_t i = 0;
    while (i < text.size() && text[i] != '\0' && text[i] != '\r' && text[i] != '\n')
        ++i;
    std::memcpy(out, text.data(), i);
    out += i;
    return i;
}

} // namespace mhs
