#pragma once

#include "codepagedetector.h"

#include <string>

namespace mhs {

// The strings of a strings data file as code page detection weighs them, read a piece at a
// time. Throws FileError as readFileInPieces does.
CodePageEvidence readCodePageEvidence(const std::string &path);

} // namespace mhs
