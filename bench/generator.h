#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mhs::bench {

// What the generated strings hold, as the bytes of a strings data file.
enum class TextKind {
    Western,         // code page 850: mostly ASCII words, some accented letters above 0x7F
    Russian,         // the game's Russian encoding: mostly Cyrillic letter bytes
    CentralEuropean, // the game's 852: as Western, with the Polish letters at 0xEE..0xFD
    Korean,          // the game's 949: syllable pairs and ASCII, some of the game's pairs
    Japanese,        // code page 932: kanji pairs and ASCII
    Chinese,         // code page 936: hanzi pairs and ASCII
};

struct GeneratorOptions
{
    TextKind kind = TextKind::Western;
    std::size_t strings = 1000000;
    // Percentage of strings that repeat the text of an earlier string.
    unsigned repeatPercent = 0;
    std::uint64_t seed = 20240305;
};

// Strings of 5 to 60 characters (one or two bytes each in their encoding), never holding a
// zero byte, the same for the same options on every machine.
std::vector<std::string> generateStrings(const GeneratorOptions &options);

// The strings as a strings data file: each followed by a zero byte.
std::string datImage(const std::vector<std::string> &strings);

} // namespace mhs::bench
