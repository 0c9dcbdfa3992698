#pragma once

#include "codepage.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mhs {

// One way of reading the strings, with how well it fits.
struct CodePageCandidate
{
    int codePage = 0;
    // The log-likelihood of the strings read this way, in nats: higher fits better.
    double score = 0;
    // Score minus that of the next candidate that reads the strings differently; 0 for none.
    double margin = 0;
    // Candidates with the same number read the scored strings into the same text.
    int reading = 0;
    // The language whose statistics fitted the reading best ("fr", "zh-Hans", "ru").
    std::string language;
};

struct CodePageDetection
{
    // A margin from which the first candidate counts as the file's code page: odds of about
    // e^12 to one against the next reading.
    static constexpr double ClearMargin = 12;

    // Every byte is ASCII: any code page reads the strings the same, and nothing is ranked.
    bool asciiOnly = false;
    // The strings that held a byte outside ASCII, and how many of them were scored.
    std::size_t nonAsciiStrings = 0;
    std::size_t scoredStrings = 0;
    std::vector<CodePageCandidate> candidates; // best first; empty when asciiOnly

    const CodePageCandidate *top() const { return candidates.empty() ? nullptr : &candidates[0]; }
    bool isClear() const { return top() && top()->margin >= ClearMargin; }
    // Whether `codePage` reads the strings as the first candidate does.
    bool readsAsTop(int codePage) const;
    // The first candidate that reads the strings differently from the first one, if any.
    const CodePageCandidate *runnerUp() const;
};

// What detection reads of a file's strings, given one at a time in file order: the strings
// that hold a byte outside ASCII, up to a fixed amount of bytes, with their numbers.
class CodePageEvidence
{
public:
    struct String
    {
        std::size_t number; // the string's row, from 0
        std::string bytes;
    };

    void add(std::string_view string);
    // The zero-terminated strings of a strings data file (the last one perhaps unended).
    void addStringsData(std::string_view bytes);

    const std::vector<String> &kept() const { return m_kept; }
    std::size_t strings() const { return m_strings; }
    std::size_t nonAsciiStrings() const { return m_nonAscii; }
    // Whether every string with a byte outside ASCII was valid UTF-8.
    bool validUtf8() const { return m_validUtf8; }

private:
    std::vector<String> m_kept;
    std::size_t m_keptBytes = 0;
    std::size_t m_strings = 0;
    std::size_t m_nonAscii = 0;
    bool m_validUtf8 = true;
};

// One string as several code pages read it.
struct StringReadings
{
    std::size_t number;                // the string's row
    std::vector<std::string> readings; // UTF-8: the string read in each code page, in turn
};

// The first `count` kept strings that the first two of `codePages` read differently, each
// read in every one of `codePages`.
std::vector<StringReadings> readingDifferences(const CodePageEvidence &evidence,
                                               const std::vector<int> &codePages,
                                               std::size_t count);

// Ranks the ways of reading a strings data file among the code pages that the games' files
// are found in: UTF-8 (when valid and not plain ASCII), the game's Russian (-1), Central
// European (852) and Korean (949) encodings, and the code pages 437, 850, 865, 866, 1250,
// 1251, 1252, 1253, 1254, 1257, 932, 936 and 950.
//
// One-byte readings are scored by how often their letters follow one another in the
// languages that the code page serves, less costs for control bytes, box drawing, bytes the
// code page leaves undefined and words that mix two scripts. Double-byte readings are scored
// by how common their characters are (the list of each language's most common characters,
// else the character's level in the character set) and a cost for every invalid pair. Only
// strings that hold a byte outside ASCII are scored, up to a fixed amount (CodePageEvidence),
// so a large file costs no more than a small one.
class CodePageDetector
{
public:
    CodePageDetector();
    ~CodePageDetector();
    CodePageDetector(const CodePageDetector &) = delete;
    CodePageDetector &operator=(const CodePageDetector &) = delete;

    // The one shared detector: building the tables takes a few milliseconds.
    static const CodePageDetector &instance();

    // The strings of a strings data file's bytes (each ended by a zero byte, the last one
    // perhaps not). Among readings that give the same text, `preferred` (the code page in
    // force) comes first, then the better score.
    CodePageDetection detectStringsData(std::string_view bytes,
                                        int preferred = InitialCodePage) const;
    CodePageDetection detect(const std::vector<std::string_view> &strings,
                             int preferred = InitialCodePage) const;
    CodePageDetection detect(const CodePageEvidence &evidence,
                             int preferred = InitialCodePage) const;

    // The candidates, in the order of the tie-break between equal scores.
    static const std::vector<int> &codePages();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// For messages: the kind of text a code page holds ("Cyrillic"), its number as people know
// it ("Windows 1251", "DOS 866", "UTF-8") and the two together ("Cyrillic (Windows 1251)",
// "Western European (850)"). A page without a name is "Code page N", its number N.
std::string codePageName(int codePage);
std::string codePageNumberLabel(int codePage);
std::string codePageLabel(int codePage);

} // namespace mhs
