#include "codepageevidence.h"

#include "fileio.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace mhs {
namespace {

// Read a piece at a time, the file gives what its bytes give whole: strings that run across
// the end of a piece too, and a last one without its zero (all within what is kept).
TEST(CodePageEvidence, AFileReadInPiecesGivesWhatItsBytesGive)
{
    std::string bytes;
    for (int i = 0; bytes.size() < 2 * DefaultPieceSize; ++i)
        bytes += i % 20
                     ? std::string("plain ") + std::to_string(i) + '\0'
                     : std::string("caf\xE9 ") + std::to_string(i) + std::string(i % 7, 'x') + '\0';
    bytes += "\xE9nd";
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/menu.dat";
    writeWholeFile(path, bytes);

    CodePageEvidence whole;
    whole.addStringsData(bytes);
    const CodePageEvidence read = readCodePageEvidence(path);
    EXPECT_EQ(read.strings(), whole.strings());
    EXPECT_EQ(read.nonAsciiStrings(), whole.nonAsciiStrings());
    ASSERT_EQ(read.kept().size(), whole.kept().size());
    for (std::size_t i = 0; i < read.kept().size(); ++i) {
        EXPECT_EQ(read.kept()[i].number, whole.kept()[i].number);
        EXPECT_EQ(read.kept()[i].bytes, whole.kept()[i].bytes);
    }
    EXPECT_EQ(read.kept().back().bytes, "\xE9nd");
    EXPECT_FALSE(read.validUtf8());
}

} // namespace
} // namespace mhs
