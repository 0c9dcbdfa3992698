#pragma once

#include "stringtable.h"

#include <string>
#include <string_view>
#include <vector>

namespace mhs {

// Plain text file: one string per line. Read: UTF-16 (with its mark), UTF-8 with or without
// a mark, other bytes kept as they are; lines end at CR LF, LF or CR. Written: UTF-8 without
// a mark, every line ended by CR LF. Nothing is escaped.
std::vector<std::string> readText(std::string_view bytes);
// The same lines as a table.
StringTable readTextTable(std::string_view bytes);
std::string writeText(const StringTable &texts);
// True for a text that holds a CR or an LF: written to a text file it comes back as
// several strings.
bool hasLineBreak(std::string_view text);

// Calls `line` for every line of `text`. A line runs to the next CR or LF; after it a CR and
// then an LF are skipped, so CR LF is one line end and LF CR two. A line end at the very end
// starts no further line.
template <typename LineFunction> void forEachTextLine(std::string_view text, LineFunction line)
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

} // namespace mhs
