/*
 * Expands the oe ligatures of a UTF-8 string, one pass per case.
 */
#include "ligatures.h"

#include "findreplace.h"

namespace mhs {

void SplitLigatures(std::string &text)
{
    // C5 92 is U+0152 in UTF-8, C5 93 is U+0153.
    text = replaceOccurrences(text, "\xC5\x92", "Oe", true);
    text = replaceOccurrences(text, "\xC5\x93", "oe", true);
}

} // namespace mhs
