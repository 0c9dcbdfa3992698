#pragma once

#include <string>

namespace mhs {

// Replaces every "Œ" by "Oe", then every "œ" by "oe"; all other bytes stay as they are.
void SplitLigatures(std::string &text);

} // namespace mhs
