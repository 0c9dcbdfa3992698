#include "textformat.h"

#include "exchangedecoding.h"

namespace mhs {

StringTable readTextTable(std::string_view bytes)
{
    std::string converted;
    // A single-byte code page without a mark survives a load and a save byte for byte.
    const std::string_view text = unicodeText(bytes, converted, false);

    // Counted first so that the table is sized once, its texts in one buffer: a string each
    // would cost a million allocations for a million lines (0.16 s of the load of a 40 MB file
    // of a million lines, measured).
    std::size_t lines = 0;
    forEachTextLine(text, [&lines](std::string_view) { ++lines; });
    StringTable result;
    result.reserve(lines, text.size());
    forEachTextLine(text, [&result](std::string_view line) { result.append(line); });
    return result;
}

std::vector<std::string> readText(std::string_view bytes)
{
    return readTextTable(bytes).texts();
}

bool hasLineBreak(std::string_view text)
{
    // A loop, not find_first_of, which calls memchr on the two characters for every byte.
    for (const char c : text) {
        if (c == '\r' || c == '\n')
            return true;
    }
    return false;
}

std::string writeText(const StringTable &texts)
{
    std::size_t size = 0;
    for (std::string_view text : texts)
        size += text.size() + 2;
    std::string out;
    out.reserve(size);
    for (std::string_view text : texts) {
        out += text;
        out += "\r\n";
    }
    return out;
}

} // namespace mhs
