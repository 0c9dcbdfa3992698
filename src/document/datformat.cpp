#include "datformat.h"

#include "stringcodec.h"

#include <algorithm>

namespace mhs {

std::size_t CountStrings(std::string_view image)
{
    const auto zeros = static_cast<std::size_t>(std::count(image.begin(), image.end(), '\0'));
    return zeros + (!image.empty() && image.back() != '\0' ? 1 : 0);
}

std::optional<StringTable> readDat(std::string_view image, const StringCodec &codec)
{
    const std::size_t count = CountStrings(image);
    if (count == 0)
        return std::nullopt;

    StringTable table;
    // A byte decodes to at most three bytes of text; the room not written costs no memory.
    table.reserve(count, image.size() * 3 + 16);
    std::size_t lastNonEmpty = 0; // one past the last string that holds text
    forEachDatString(image, [&](std::string_view bytes) {
        table.appendWritten([&](std::string &out) {
            if (!bytes.empty())
                codec.appendDecoded(bytes, out);
        });
        if (!table.text(table.size() - 1).empty())
            lastNonEmpty = table.size();
    });
    // Empty strings at the end are padding, not strings of the table.
    table.truncate(lastNonEmpty);
    return table;
}

void appendDatString(std::string_view text, const StringCodec &codec, std::string &out,
                     DatLosses *losses, std::size_t row)
{
    const std::size_t start = out.size();
    if (!losses) {
        codec.appendEncoded(text, out);
    } else {
        Unencodable missing;
        codec.appendEncoded(text, out, &missing);
        if (!missing.empty()) {
            UnencodableString &string = losses->unencodable.emplace_back();
            string.row = row;
            for (char32_t c : missing) {
                if (std::find(string.characters.begin(), string.characters.end(), c) ==
                    string.characters.end())
                    string.characters.push_back(c);
            }
        }
    }
    // A zero inside the encoded bytes would split the string in two when read back.
    const std::size_t zero = out.find('\0', start);
    if (zero != std::string::npos) {
        out.resize(zero);
        if (losses)
            losses->cutAtZero.push_back(row);
    }
    out.push_back('\0');
}

std::string writeDat(const StringTable &texts, const StringCodec &codec, DatLosses *losses)
{
    std::string out;
    std::size_t estimate = texts.size() + 1;
    for (std::string_view text : texts)
        estimate += text.size();
    out.reserve(estimate);

    for (std::size_t row = 0; row < texts.size(); ++row)
        appendDatString(texts[row], codec, out, losses, row);
    if (!texts.empty() && !texts[texts.size() - 1].empty())
        out.push_back('\0');
    return out;
}

} // namespace mhs
