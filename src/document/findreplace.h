#pragma once

#include "pattern.h"
#include "stringtable.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mhs {

// Matching and replacing text in the string table.
//
// With matchCase the find text must occur as an exact byte sequence. Without it, the text and
// the find text are compared in their Unicode upper-case forms (root locale, no language
// rules), built character by character: a match must cover whole characters of the text, so
// that "SS" finds "ß" and "FI" finds "ﬁ", and a replacement removes exactly the matched
// characters. A byte that is not part of valid UTF-8 is a character of its own that
// upper-cases to itself. An empty find text matches nothing and changes nothing.
//
// With lookAlikes (the Russian encoding in force), the twenty Cyrillic letters that save as
// ASCII bytes match those bytes' Latin letters and the other way round, compared character by
// character; without matchCase after upper-casing (so "murkhold" finds "Мurkhоld" too). The
// replacement is written as typed.

bool textMatches(std::string_view text, std::string_view findText, Matching matching);

// Every occurrence replaced, scanning from left to right; occurrences do not overlap and
// inserted text is never searched again. Bytes outside the occurrences are kept exactly.
std::string replaceOccurrences(std::string_view text, std::string_view findText,
                               std::string_view replacement, Matching matching);

// How many occurrences replaceOccurrences would replace.
std::size_t countOccurrences(std::string_view text, std::string_view findText, Matching matching);

// The number of the next matching string after string `from` towards the end (forward), or
// before it towards the start; string `from` itself is not examined and the search does not
// wrap. Without `from` (no current string) a forward search starts at string 0 and a backward
// one finds nothing. `from` may lie past the end: a backward search then starts at the last
// string.
std::optional<std::size_t> findString(const StringTable &table, std::optional<std::size_t> from,
                                      bool forward, std::string_view findText, Matching matching);

// The strings that Replace all changes, in table order, with their new texts. Strings without
// an occurrence are not listed. With `occurrences`, sets it to the number replaced.
std::vector<StringChange> replaceInTable(const StringTable &table, std::string_view findText,
                                         std::string_view replacement, Matching matching,
                                         std::size_t *occurrences = nullptr);

} // namespace mhs
