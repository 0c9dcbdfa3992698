#include "datformat.h"

#include "stringcodec.h"

#include <algorithm>

namespace mhs {

std::size_t CountStrings(std::string_view image)
{
    const auto zeros = static_cast<std::size_t>(std::count(image.begin(), image.end(), '\0'));
    return zeros + (!image.empty() && image.back() != '\0' ? 1 : 0);
}

std::optional<std::vector<std::string>> readDat(std::string_view image, const StringCodec &codec)
{
    const std::size_t count = CountStrings(image);
    if (count == 0)
        return std::nullopt;

    std::vector<std::string> texts(count);
    std::size_t lastNonEmpty = 0; // one past the last string that holds text
    std::size_t row = 0;
    std::size_t pos = 0;
    while (pos < image.size()) {
        std::size_t end = image.find('\0', pos);
        if (end == std::string_view::npos)
            end = image.size();
        if (end > pos) {
            texts[row] = codec.decode(image.substr(pos, end - pos));
            if (!texts[row].empty())
                lastNonEmpty = row + 1;
        }
        ++row;
        pos = end + 1;
    }
    // Empty strings at the end are padding, not strings of the table.
    texts.resize(lastNonEmpty);
    return texts;
}

std::string writeDat(const std::vector<std::string> &texts, const StringCodec &codec)
{
    std::string out;
    std::size_t estimate = texts.size() + 1;
    for (const std::string &text : texts)
        estimate += text.size();
    out.reserve(estimate);

    for (const std::string &text : texts) {
        const std::string bytes = codec.encode(text);
        // A zero inside the encoded bytes would split the string in two when read back.
        out.append(bytes, 0, bytes.find('\0'));
        out.push_back('\0');
    }
    if (!texts.empty() && !texts.back().empty())
        out.push_back('\0');
    return out;
}

} // namespace mhs
