#pragma once

#include <string>
#include <vector>

namespace mhs {

// Game-like strings for the code page detector's tests and benchmark: menu items, messages
// with placeholders and dialogue lines of 1 to 12 words, in the languages a code page serves,
// written in that code page. The words are the corpus's own, not the detector's statistics.
struct DetectionSample
{
    int codePage;
    std::string language;
    std::vector<std::string> strings; // bytes in codePage, without terminators
    std::vector<std::string> texts;   // the same in UTF-8
};

// The languages generated for each candidate code page.
std::vector<std::string> corpusLanguages(int codePage);

// `count` strings in `language`, encoded in `codePage`; the same for the same arguments.
DetectionSample detectionSample(int codePage, const std::string &language, std::size_t count,
                                unsigned seed = 1);

// The bytes of a strings data file holding the sample's strings.
std::string stringsData(const DetectionSample &sample);

// Whether a string holds a letter outside ASCII (read in its own code page).
bool hasNonAsciiLetter(const DetectionSample &sample, std::size_t index);

} // namespace mhs
