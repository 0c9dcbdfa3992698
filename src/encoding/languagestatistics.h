#pragma once

#include <vector>

namespace mhs {

// Costs are negative natural logarithms of a probability in quarter nats, each stored as one
// printable character: cost = code - '#'. The tables are generated from dictionaries and
// message catalogues by tools/make-language-statistics.py.
inline constexpr int StatisticsCodeBase = '#';

// How often each letter follows another inside a word of one language.
struct LetterStatistics
{
    const char *language; // ISO 639-1 code
    // The language's lower-case letters in UTF-8, in code point order; letter i has index i + 1.
    const char *alphabet;
    // (n + 1) x (n + 1) codes by previous letter (row 0: the start of a word) and next letter
    // (column 0: the end of the word).
    const char *costs;
};

// How common each character of a language written in a double-byte code page is.
struct CharacterStatistics
{
    const char *language;   // "ja", "ko", "zh-Hans", "zh-Hant"
    const char *characters; // UTF-8, most common first
    const char *costs;      // one code per character
    int unseenCost;         // quarter nats: the share of all characters that the list leaves out
};

const std::vector<LetterStatistics> &letterStatistics();
const std::vector<CharacterStatistics> &characterStatistics();

} // namespace mhs
