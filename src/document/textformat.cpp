#include "textformat.h"

#include "textencoding.h"

namespace mhs {

namespace {

// Calls `line` for every line of `text`. A line runs to the next CR or LF; after it a CR and
// then an LF are skipped, so CR LF is one line end and LF CR two. A line end at the very end
// starts no further line.
template <typename LineFunction> void forEachLine(std::string_view text, LineFunction line)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        line(text.substr(pos, end - pos));
        pos = end;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
    }
}

} // namespace

std::vector<std::string> readText(std::string_view bytes)
{
    std::string converted;
    // A single-byte code page without a mark survives a load and a save byte for byte.
    const std::string_view text = unicodeText(bytes, converted, false);

    // Counted first so that the list is sized once.
    std::size_t lines = 0;
    forEachLine(text, [&lines](std::string_view) { ++lines; });
    std::vector<std::string> result;
    result.reserve(lines);
    forEachLine(text, [&result](std::string_view line) { result.emplace_back(line); });
    return result;
}

std::string writeText(const std::vector<std::string> &texts)
{
    std::size_t size = 0;
    for (const std::string &text : texts)
        size += text.size() + 2;
    std::string out;
    out.reserve(size);
    for (const std::string &text : texts) {
        out += text;
        out += "\r\n";
    }
    return out;
}

} // namespace mhs
