#pragma once

#include "codepagedetector.h"

#include <optional>
#include <string>
#include <vector>

namespace mhs {

// A reading of a strings data file that detection finds clearly better than the code page
// the file was read with: for the window to offer, with a few strings to compare.
struct ReadingOffer
{
    int inForce = 0;   // the code page the file was read with
    int suggested = 0; // detection's first candidate
    // The readings to compare: `inForce`, `suggested`, then the next candidate that reads the
    // strings differently from both, when there is one.
    std::vector<int> readings;
    // The first strings that `inForce` and `suggested` read differently, in each reading.
    std::vector<StringReadings> strings;

    static constexpr std::size_t ComparedStrings = 8;

    // What detection makes of the file `path` (its name in the file system's bytes) read with
    // `inForce`. Nothing when it is no strings data file, its name gives a code page, its
    // strings are ASCII only, detection is not clear, or the first candidate reads the
    // strings as `inForce` does. Throws FileError.
    static std::optional<ReadingOffer> forFile(const std::string &path, int inForce);
    static std::optional<ReadingOffer> forEvidence(const CodePageEvidence &evidence, int inForce);
};

} // namespace mhs
