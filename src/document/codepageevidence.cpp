/*
 * Splits a file's bytes at the zero bytes and adds each string to the evidence, joining those that
 * a piece boundary cuts.
 */
#include "codepageevidence.h"

#include "fileio.h"

namespace mhs {

CodePageEvidence readCodePageEvidence(const std::string &path)
{
    CodePageEvidence evidence;
    std::string partial; // a string that goes on in the next piece
    readFileInPieces(path, [&](std::string_view piece) {
        std::size_t start = 0;
        for (std::size_t end; (end = piece.find('\0', start)) != std::string_view::npos;
             start = end + 1) {
            if (partial.empty()) {
                evidence.add(piece.substr(start, end - start));
            } else {
                // Pieces "ab" and "c\0d" give "abc" here; "d" then waits in partial.
                partial.append(piece.substr(start, end - start));
                evidence.add(partial);
                partial.clear();
            }
        }
        partial.append(piece.substr(start));
    });
    // The last string may lack its zero byte and would otherwise be left out.
    if (!partial.empty())
        evidence.add(partial);
    return evidence;
}

} // namespace mhs
