#pragma once

#include "codepagedetector.h"

#include <string>

namespace mhs {

// What code page detection makes of a .dat INPUT: for --codepage auto and info --detect.
struct InputDetection
{
    CodePageEvidence evidence;
    CodePageDetection detection;
};

// Reads the file a piece at a time; `preferred` comes first among readings that give the same
// text. Throws FileError.
InputDetection detectInput(const std::string &path, int preferred);

// The verdict, the ranked candidates (number, name, score, language) and the first strings
// that the first two readings give differently; lines ending in a line break.
std::string detectionReport(const InputDetection &input);

// Why --codepage auto chose no code page, with the ranked candidates.
std::string unclearDetectionMessage(const std::string &path, const InputDetection &input);

} // namespace mhs
