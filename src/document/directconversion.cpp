#include "directconversion.h"

#include "datformat.h"
#include "stringcodec.h"
#include "textencoding.h"
#include "textformat.h"

namespace mhs {

std::optional<std::string> datToText(std::string_view image, const StringCodec &codec)
{
    if (image.empty())
        return std::nullopt;
    std::string out;
    out.reserve(image.size() + image.size() / 2 + 16);
    // Lines after the last string that holds text are the empty strings readDat drops.
    std::size_t kept = 0;
    forEachDatString(image, [&](std::string_view bytes) {
        const std::size_t start = out.size();
        if (!bytes.empty())
            codec.appendDecoded(bytes, out);
        const bool hasText = out.size() > start;
        out += "\r\n";
        if (hasText)
            kept = out.size();
    });
    out.resize(kept);
    return out;
}

std::string textToDat(std::string_view bytes, const StringCodec &codec)
{
    std::string converted;
    const std::string_view text = unicodeText(bytes, converted, false);
    std::string out;
    out.reserve(text.size() + 16);
    bool lastHasText = false;
    forEachTextLine(text, [&](std::string_view line) {
        appendDatString(line, codec, out);
        lastHasText = !line.empty();
    });
    if (lastHasText)
        out.push_back('\0');
    return out;
}

} // namespace mhs
