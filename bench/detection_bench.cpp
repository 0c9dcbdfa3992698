// mhstrings-detect-bench: code page detection side by side on one generated corpus: ours,
// uchardet (Debian's libuchardet) and ICU's CharsetDetector. For each candidate code page:
// the share of whole files (100 and 2,000 strings, each of the page's languages) and of
// single strings with a letter outside ASCII that each reads right, then the time per MB of
// each, and for scale the time to load the same file into a table. A detector reads a file
// right when the code page it names gives the same text as the page the file was written in.
//
//   mhstrings-detect-bench      (prints the accuracy as a markdown table, then the times)

#include "codepagedetector.h"
#include "codepageevidence.h"
#include "detectioncorpus.h"
#include "documentfiles.h"
#include "fileio.h"
#include "stringcodec.h"
#include "stringtable.h"

#include <uchardet.h>
#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QTemporaryDir>

namespace {

using namespace mhs;
using Clock = std::chrono::steady_clock;

// A detector's answer: a code page number (ours) or a charset name (the others); empty when
// it named none.
struct Answer
{
    int codePage = 0;
    std::string charset;
};

std::string joined(const std::vector<std::string> &texts)
{
    std::string all;
    for (const std::string &text : texts)
        all += text + '\n';
    return all;
}

// The sample's strings read as `charset` through ICU; empty for a name ICU does not know.
std::string readAs(const std::string &charset, const std::vector<std::string> &strings)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(charset.c_str(), &status);
    if (U_FAILURE(status))
        return {};
    std::string all;
    for (const std::string &bytes : strings) {
        std::vector<UChar> units(bytes.size() * 2 + 4);
        status = U_ZERO_ERROR;
        const int32_t length = ucnv_toUChars(converter, units.data(), int32_t(units.size()),
                                             bytes.data(), int32_t(bytes.size()), &status);
        std::vector<char> utf8(std::size_t(length) * 3 + 4);
        status = U_ZERO_ERROR;
        int32_t utf8Length = 0;
        UConverter *toUtf8 = ucnv_open("UTF-8", &status);
        utf8Length = ucnv_fromUChars(toUtf8, utf8.data(), int32_t(utf8.size()), units.data(),
                                     length, &status);
        ucnv_close(toUtf8);
        all.append(utf8.data(), std::size_t(utf8Length));
        all += '\n';
    }
    ucnv_close(converter);
    return all;
}

bool readsRight(const Answer &answer, const std::vector<std::string> &strings,
                const std::string &truth, std::map<int, std::unique_ptr<StringCodec>> &codecs)
{
    if (!answer.charset.empty())
        return readAs(answer.charset, strings) == truth;
    if (answer.codePage == 0)
        return false;
    auto &codec = codecs[answer.codePage];
    if (!codec)
        codec = std::make_unique<StringCodec>(answer.codePage);
    std::string all;
    for (const std::string &bytes : strings)
        all += codec->decode(bytes) + '\n';
    return all == truth;
}

struct Detector
{
    const char *name;
    std::function<Answer(const std::string &data, const std::vector<std::string> &strings)> run;
};

std::vector<Detector> detectors()
{
    return {
        {"ours",
         [](const std::string &data, const std::vector<std::string> &) {
             const CodePageDetection detection =
                 CodePageDetector::instance().detectStringsData(data);
             // Only ASCII is no answer: any code page reads it the same.
             return detection.top() ? Answer{detection.top()->codePage, {}} : Answer{};
         }},
        {"ours, clear",
         [](const std::string &data, const std::vector<std::string> &) {
             // Only a first candidate with a clear margin, as --codepage auto and the window
             // take it.
             const CodePageDetection detection =
                 CodePageDetector::instance().detectStringsData(data);
             return detection.isClear() ? Answer{detection.top()->codePage, {}} : Answer{};
         }},
        {"uchardet",
         [](const std::string &, const std::vector<std::string> &strings) {
             // The strings as lines: uchardet weighs text, and a zero byte is no text.
             std::string text;
             for (const std::string &s : strings)
                 text += s + '\n';
             uchardet_t detector = uchardet_new();
             uchardet_handle_data(detector, text.data(), text.size());
             uchardet_data_end(detector);
             Answer answer{0, uchardet_get_charset(detector)};
             uchardet_delete(detector);
             return answer;
         }},
        {"ICU",
         [](const std::string &, const std::vector<std::string> &strings) {
             std::string text;
             for (const std::string &s : strings)
                 text += s + '\n';
             UErrorCode status = U_ZERO_ERROR;
             UCharsetDetector *detector = ucsdet_open(&status);
             ucsdet_setText(detector, text.data(), int32_t(text.size()), &status);
             const UCharsetMatch *match = ucsdet_detect(detector, &status);
             Answer answer;
             if (match && U_SUCCESS(status))
                 answer.charset = ucsdet_getName(match, &status);
             ucsdet_close(detector);
             return answer;
         }},
    };
}

struct Tally
{
    std::size_t right = 0, total = 0;
    std::string percent() const
    {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f%%", total ? 100.0 * right / total : 0.0);
        return text;
    }
};

// One row of the markdown table: a first cell, then one a detector for files and for strings.
void printRow(const std::string &first, const std::vector<std::string> &files,
              const std::vector<std::string> &strings)
{
    std::string row = "| " + first;
    for (const std::string &cell : files)
        row += " | " + cell;
    for (const std::string &cell : strings)
        row += " | " + cell;
    std::printf("%s |\n", row.c_str());
}

std::vector<std::string> percents(const std::vector<Tally> &tallies)
{
    std::vector<std::string> cells;
    for (const Tally &tally : tallies)
        cells.push_back(tally.percent());
    return cells;
}

} // namespace

int main()
{
    const std::vector<Detector> all = detectors();
    std::map<int, std::unique_ptr<StringCodec>> codecs;
    std::vector<std::string> names;
    for (const Detector &detector : all)
        names.push_back(std::string("files: ") + detector.name);
    for (const Detector &detector : all)
        names.push_back(std::string("strings: ") + detector.name);
    printRow("code page", std::vector<std::string>(names.begin(), names.begin() + all.size()),
             std::vector<std::string>(names.begin() + all.size(), names.end()));
    printRow("---", std::vector<std::string>(all.size(), "---:"),
             std::vector<std::string>(all.size(), "---:"));
    std::vector<double> seconds(all.size());
    std::size_t bytes = 0;
    std::vector<Tally> allFiles(all.size()), allStrings(all.size());
    for (const int page : CodePageDetector::codePages()) {
        std::vector<Tally> files(all.size()), strings(all.size());
        for (const std::string &language : corpusLanguages(page)) {
            for (const std::size_t count : {std::size_t(100), std::size_t(2000)}) {
                const DetectionSample sample = detectionSample(page, language, count);
                const std::string data = stringsData(sample);
                const std::string truth = joined(sample.texts);
                for (std::size_t d = 0; d < all.size(); ++d) {
                    const auto start = Clock::now();
                    const Answer answer = all[d].run(data, sample.strings);
                    seconds[d] += std::chrono::duration<double>(Clock::now() - start).count();
                    files[d].right += readsRight(answer, sample.strings, truth, codecs);
                    ++files[d].total;
                }
                bytes += data.size();
            }
            const DetectionSample sample = detectionSample(page, language, 300, 7);
            for (std::size_t i = 0; i < sample.strings.size(); ++i) {
                if (!hasNonAsciiLetter(sample, i))
                    continue;
                const std::vector<std::string> one{sample.strings[i]};
                const std::string truth = sample.texts[i] + '\n';
                for (std::size_t d = 0; d < all.size(); ++d) {
                    strings[d].right +=
                        readsRight(all[d].run(one[0] + '\0', one), one, truth, codecs);
                    ++strings[d].total;
                }
            }
        }
        printRow(std::to_string(page), percents(files), percents(strings));
        for (std::size_t d = 0; d < all.size(); ++d) {
            allFiles[d].right += files[d].right;
            allFiles[d].total += files[d].total;
            allStrings[d].right += strings[d].right;
            allStrings[d].total += strings[d].total;
        }
    }
    printRow("all", percents(allFiles), percents(allStrings));
    std::printf("\ntime per MB over the corpus files (%.1f MB):", double(bytes) / 1e6);
    for (std::size_t d = 0; d < all.size(); ++d)
        std::printf(" %s %.1f ms%s", all[d].name, seconds[d] * 1e3 / (double(bytes) / 1e6),
                    d + 1 < all.size() ? "," : "\n");

    // A large file, from the disk cache: detection (reading included) beside loading it.
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/large.dat";
    std::string large;
    for (unsigned seed = 1; large.size() < (std::size_t(32) << 20); ++seed)
        large += stringsData(detectionSample(1251, "ru", 20000, seed));
    writeWholeFile(path, large);
    const double size = double(large.size()) / 1e6;
    auto start = Clock::now();
    const CodePageDetection detection =
        CodePageDetector::instance().detect(readCodePageEvidence(path));
    const double detect = std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    const std::optional<StringTable> table = loadFile(path, 1251, StringTable());
    const double load = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("a %.0f MB file read as %d: detection %.1f ms per MB (reading included), "
                "loading into a table %.1f ms per MB\n",
                size, detection.top()->codePage, detect * 1e3 / size, load * 1e3 / size);
    return table ? 0 : 1;
}
