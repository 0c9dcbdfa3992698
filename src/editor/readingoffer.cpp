/*
 * Turns a file's evidence into an offer to read it with another code page, or into nothing as soon
 * as one check rules the offer out. The path is judged first, then detection's result, then
 * whether the texts really differ.
 */
#include "readingoffer.h"

#include "codepageevidence.h"
#include "documentfiles.h"

#include <algorithm>

namespace mhs {

namespace {

bool readAlike(const CodePageEvidence &evidence, int one, int other)
{
    return readingDifferences(evidence, {one, other}, 1).empty();
}

} // namespace

std::optional<ReadingOffer> ReadingOffer::forFile(const std::string &path, int inForce)
{
    // Both checks need the path alone, so a file they rule out is not read for evidence.
    if (fileKindForPath(path) != FileKind::StringsData || codePageForFileName(path))
        return std::nullopt;
    return forEvidence(readCodePageEvidence(path), inForce);
}

std::optional<ReadingOffer> ReadingOffer::forEvidence(const CodePageEvidence &evidence, int inForce)
{
    const CodePageDetection detection = CodePageDetector::instance().detect(evidence, inForce);
    if (!detection.isClear())
        return std::nullopt;
    // Dereferenced only after the isClear() check above.
    const CodePageCandidate &top = *detection.top();
    // Compared by the text they give, which also covers a number in force that is no
    // candidate (0 for UTF-8, a code page the games do not use).
    if (readAlike(evidence, inForce, top.codePage))
        return std::nullopt;
    ReadingOffer offer;
    offer.inForce = inForce;
    offer.suggested = top.codePage;
    offer.readings = {inForce, top.codePage};
    // Candidates sharing a reading count once: with readings 1, 1, 2, 3, the second is skipped,
    // and 3 is tried only if 2 reads as `inForce` does.
    std::vector<int> readingsSeen = {top.reading};
    for (const CodePageCandidate &candidate : detection.candidates) {
        if (std::find(readingsSeen.begin(), readingsSeen.end(), candidate.reading) !=
            readingsSeen.end())
            continue;
        readingsSeen.push_back(candidate.reading);
        if (!readAlike(evidence, inForce, candidate.codePage)) {
            offer.readings.push_back(candidate.codePage);
            break;
        }
    }
    offer.strings = readingDifferences(evidence, offer.readings, ComparedStrings);
    return offer;
}

} // namespace mhs
