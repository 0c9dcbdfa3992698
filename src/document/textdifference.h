#pragma once

#include <string_view>
#include <vector>

namespace mhs {

// A run of one text's characters beside another's: both hold it, only the old one, or only
// the new one.
struct TextDifferencePiece
{
    enum class Kind { Same, Removed, Added };
    Kind kind;
    std::string_view text; // within the text it comes from
};

// How `before` became `after`, character by character (UTF-8; a byte that starts no valid
// character is one of its own): the pieces of both in order, the characters they share the
// most there can be, the removed run of a place before the added one. Between the common
// start and end, texts of more than a few thousand characters are not compared further: the
// middle of each is then one removed and one added piece.
std::vector<TextDifferencePiece> textDifference(std::string_view before, std::string_view after);

} // namespace mhs
