#include "stringcodec.h"

#include "centraleuropean.h"
#include "korean.h"
#include "russian.h"

namespace mhs {

StringCodec::StringCodec(int codePage) : m_codePage(codePage)
{
    if (codePage == RussianCodePage || isUtf8CodePage(codePage))
        return;
    m_converter.emplace(codePage);
}

std::string StringCodec::decode(std::string_view bytes) const
{
    switch (m_codePage) {
    case RussianCodePage:
        return RussianToUTF8(bytes);
    case CentralEuropeanCodePage:
        return MHToLat2(bytes, *m_converter);
    case KoreanCodePage:
        return MHToKor(bytes, *m_converter);
    default:
        if (!m_converter)
            return std::string(bytes);
        return m_converter->toUtf8(bytes);
    }
}

std::string StringCodec::encode(std::string_view text) const
{
    switch (m_codePage) {
    case RussianCodePage:
        return text.empty() ? std::string() : UTF8ToRussian(text);
    case CentralEuropeanCodePage:
        return Lat2ToMH(text, *m_converter);
    case KoreanCodePage:
        return KorToMH(text, *m_converter);
    default:
        if (!m_converter)
            return std::string(text);
        return m_converter->fromUtf8(text);
    }
}

} // namespace mhs
