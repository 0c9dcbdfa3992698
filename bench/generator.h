#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mhs::bench {

// What the generated strings hold, as the bytes of a strings data file.
enum class TextKind {
    Western, // code page 850: mostly ASCII words, some accented letters above 0x7F
    Russian, // the game's Russian encoding: mostly Cyrillic letter bytes
};

struct GeneratorOptions
{
    TextKind kind = TextKind::Western;
    std::size_t strings = 1000000;
    // Percentage of strings that repeat the text of an earlier string.
    unsigned repeatPercent = 0;
    std::uint64_t seed = 20240305;
};

// Strings of 5 to 60 bytes (one character each in their encoding), never holding a zero
// byte, the same for the same options on every machine.
std::vector<std::string> generateStrings(const GeneratorOptions &options);

// The strings as a strings data file: each followed by a zero byte.
std::string datImage(const std::vector<std::string> &strings);

} // namespace mhs::bench
