#include "stringcodec.h"

#include "centraleuropean.h"
#include "korean.h"
#include "russian.h"

namespace mhs {

namespace {

// Appends without a copy when `out` is still empty, as it is for a string of its own.
void appendResult(std::string result, std::string &out)
{
    if (out.empty())
        out = std::move(result);
    else
        out += result;
}

} // namespace

StringCodec::StringCodec(int codePage) : m_codePage(codePage)
{
    if (codePage == RussianCodePage || isUtf8CodePage(codePage))
        return;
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
    case CentralEuropeanCodePage:
        appendResult(MHToLat2(bytes, *m_converter), out);
        break;
    case KoreanCodePage:
        appendResult(MHToKor(bytes, *m_converter), out);
        break;
    default:
        if (m_converter)
            m_converter->appendUtf8(bytes, out);
        else
            out += bytes;
    }
}

void StringCodec::appendEncoded(std::string_view text, std::string &out,
                                Unencodable *unencodable) const
{
    switch (m_codePage) {
    case RussianCodePage:
        appendUtf8AsRussian(text, out);
        break;
    case CentralEuropeanCodePage:
        appendResult(Lat2ToMH(text, *m_converter, unencodable), out);
        break;
    case KoreanCodePage:
        appendResult(KorToMH(text, *m_converter, unencodable), out);
        break;
    default:
        if (m_converter)
            m_converter->appendEncoded(text, out, unencodable);
        else
            out += text;
    }
}

} // namespace mhs
