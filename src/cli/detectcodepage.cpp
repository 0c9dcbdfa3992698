/*
 * Ranks the code pages that could have produced a strings file and words the outcome for the
 * terminal. detectInput gathers the file's evidence and has the shared detector rank it; the two
 * text builders then work from that one result without opening the file again. detectionReport
 * gives the full account, while unclearDetectionMessage gives the refusal when no candidate leads
 * by enough. Both need a top candidate, so a result that is ASCII only has to be handled before
 * the ranking is used.
 */
#include "detectcodepage.h"

#include "codepageevidence.h"

#include <cstdio>

namespace mhs {

namespace {

constexpr std::size_t ListedDifferences = 5;

std::string fixed(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// A reading as a quoted line: control characters, which a wrong reading is full of, as
// \xNN so that they neither move the terminal's cursor nor end the line.
std::string quoted(const std::string &text)
{
    // The text is taken as UTF-8, where U+0080 to U+009F are the byte C2 followed by 80 to 9F.
    // Such a pair becomes one escape named by its second byte: C2 85 gives \x85. Other bytes from
    // 80 up pass through, so letters stay readable.
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool c1 =
            byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (byte < 0x20 || byte == 0x7F || c1) {
            // The increment steps over the lead byte C2, so that the pair is not written twice.
            const unsigned value = c1 ? static_cast<unsigned char>(text[++i]) : byte;
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", value);
            out += escaped;
        } else {
            out += text[i];
        }
    }
    return out + "\"";
}

std::string candidateLines(const CodePageDetection &detection)
{
    std::string lines;
    // Matches no candidate as long as readings are numbered from 0 up, so the first line never
    // refers back.
    int previousReading = -1;
    std::string previousNumber;
    for (const CodePageCandidate &candidate : detection.candidates) {
        char line[160];
        // A line longer than the buffer is cut short, not overrun.
        std::snprintf(line, sizeof line, "  %5d  %-32s %12s  %s", candidate.codePage,
                      codePageLabel(candidate.codePage).c_str(), fixed(candidate.score).c_str(),
                      candidate.language.c_str());
        lines += line;
        // Only neighbours are compared. previousNumber stays at the first of a run, so with
        // readings 3, 3, 3 the second and third lines both name the first code page.
        if (candidate.reading == previousReading)
            lines += "  (the same text as " + previousNumber + ")";
        else
            previousNumber = std::to_string(candidate.codePage);
        previousReading = candidate.reading;
        lines += '\n';
    }
    return lines;
}

} // namespace

InputDetection detectInput(const std::string &path, int preferred)
{
    InputDetection input{readCodePageEvidence(path), {}};
    input.detection = CodePageDetector::instance().detect(input.evidence, preferred);
    return input;
}

std::string detectionReport(const InputDetection &input)
{
    const CodePageDetection &detection = input.detection;
    // Returns before top() is dereferenced below.
    if (detection.asciiOnly)
        return "detected: ASCII only (every code page reads the strings the same)\n";
    const CodePageCandidate &top = *detection.top();
    std::string report = "detected: " + std::to_string(top.codePage) + " " +
                         codePageLabel(top.codePage) + ", margin " + fixed(top.margin) +
                         (detection.isClear() ? " (clear)\n" : " (not clear)\n");
    report += "strings with bytes outside ASCII: " + std::to_string(detection.nonAsciiStrings) +
              " (" + std::to_string(detection.scoredStrings) + " scored)\n";
    report += "candidates (code page, name, score, language):\n" + candidateLines(detection);
    if (const CodePageCandidate *next = detection.runnerUp()) {
        report += "first strings that " + std::to_string(top.codePage) + " and " +
                  std::to_string(next->codePage) + " read differently:\n";
        // The order of the two code pages decides the order of the readings: index 0 is the
        // leader's, index 1 the runner-up's.
        for (const StringReadings &difference : readingDifferences(
                 input.evidence, {top.codePage, next->codePage}, ListedDifferences)) {
            report += "  string " + std::to_string(difference.number) + ": " +
                      quoted(difference.readings[0]) + "  /  " + quoted(difference.readings[1]) +
                      '\n';
        }
    }
    return report;
}

std::string unclearDetectionMessage(const std::string &path, const InputDetection &input)
{
    const CodePageCandidate &top = *input.detection.top();
    std::string message =
        "\"" + path + "\": no code page is clear (" + std::to_string(top.codePage) + " leads by " +
        fixed(top.margin) + ", " + fixed(CodePageDetection::ClearMargin) +
        " needed); give --codepage N. The candidates (code page, name, score, language):\n" +
        candidateLines(input.detection);
    // Each candidate line ends in a line break, so this removes the last one.
    message.pop_back(); // the caller ends the line
    return message;
}

} // namespace mhs
