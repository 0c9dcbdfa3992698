#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mhs {

class StringTable;

// Matching and replacing text in the string table.
//
// With matchCase the find text must occur as an exact byte sequence. Without it, the text and
// the find text are compared in their Unicode upper-case forms (root locale, no language
// rules), built character by character: a match must cover whole characters of the text, so
// that "SS" finds "ß" and "FI" finds "ﬁ", and a replacement removes exactly the matched
// characters. A byte that is not part of valid UTF-8 is a character of its own that
// upper-cases to itself. An empty find text matches nothing and changes nothing.

bool textMatches(std::string_view text, std::string_view findText, bool matchCase);

// Every occurrence replaced, scanning from left to right; occurrences do not overlap and
// inserted text is never searched again. Bytes outside the occurrences are kept exactly.
std::string replaceOccurrences(std::string_view text, std::string_view findText,
                               std::string_view replacement, bool matchCase);

// How many occurrences replaceOccurrences would replace.
std::size_t countOccurrences(std::string_view text, std::string_view findText, bool matchCase);

// The grid row (string number + 1) of the next matching string after `fromRow`, searching
// towards the end (forward) or the start of the table; `fromRow` itself is not examined and
// the search does not wrap. When `fromRow` lies past the last row, the search starts from
// the last row: forward finds nothing, backward examines the last row first.
std::optional<std::size_t> findString(const StringTable &table, std::size_t fromRow, bool forward,
                                      std::string_view findText, bool matchCase);

struct StringChange
{
    std::size_t index; // string number
    std::string text;  // the new text
};

// The strings that Replace all changes, in table order, with their new texts. Strings without
// an occurrence are not listed.
std::vector<StringChange> replaceInTable(const StringTable &table, std::string_view findText,
                                         std::string_view replacement, bool matchCase);

} // namespace mhs
