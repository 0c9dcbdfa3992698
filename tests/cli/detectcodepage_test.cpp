/*
 * Checks how mhstrings-cli finds the code page of a strings data file from its bytes. With info
 * --detect the finding is only reported, while --codepage auto reads the file with it, and convert
 * then writes a .dat output in it too. The tests cover the three outcomes: a clear winner, ASCII
 * that tells nothing, and a lead too small to act on. The fixture writes the input bytes into a
 * temporary directory, runs the program there and hands back its exit code and streams.
 */
#include "clirun.h"

#include <gtest/gtest.h>

using namespace clitest;
using namespace std::string_literals;

namespace {

// "Новая игра", "Выход", "Сохранить игру" and "Вы нашли %d монет." in code page 1251.
const std::string Cyrillic1251 = "\xCD\xEE\xE2\xE0\xFF \xE8\xE3\xF0\xE0\0"
                                 "\xC2\xFB\xF5\xEE\xE4\0"
                                 "\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC \xE8\xE3\xF0\xF3\0"
                                 "\xC2\xFB \xED\xE0\xF8\xEB\xE8 %d \xEC\xEE\xED\xE5\xF2.\0"s;
// The four strings of Cyrillic1251 as convert must write them to text: in UTF-8, each with CR LF
// after it.
const std::string CyrillicText = "Новая игра\r\nВыход\r\nСохранить игру\r\nВы нашли %d монет.\r\n";

// GoogleTest builds a new fixture for every test, so files with the same name in two tests do not
// meet. Within one test they stay, and a later run may reuse them by path().
class DetectCommandLine : public ::testing::Test
{
protected:
    std::string path(const std::string &name) const
    {
        return m_dir.path().toStdString() + "/" + name;
    }
    // Returns the full path, so a file can be created right inside the argument list: the
    // arguments are built before the program starts.
    std::string file(const std::string &name, const std::string &bytes) const
    {
        writeFile(path(name), bytes);
        return path(name);
    }
    CliRun run(const std::vector<std::string> &arguments) const
    {
        return runCli(arguments, m_dir.path().toStdString());
    }

private:
    QTemporaryDir m_dir;
};

TEST_F(DetectCommandLine, InfoDetectRanksTheCandidatesAndShowsWhereTheTopTwoDiffer)
{
    // The name menu.dat holds no language code, so the default of 850 stays in force beside the
    // finding.
    const CliRun info = run({"info", "--detect", file("menu.dat", Cyrillic1251)});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    // The code page in force is still the default; detection is a report.
    EXPECT_EQ(info.out.rfind("codepage: 850 (the default)\nstrings: 4\n"
                             "detected: 1251 Cyrillic (Windows 1251), margin ",
                             0),
              0u)
        << info.out;
    EXPECT_NE(info.out.find(" (clear)\nstrings with bytes outside ASCII: 4 (4 scored)\n"),
              std::string::npos);
    // Every candidate once, the best first, each with its number, name and score.
    const std::string header = "candidates (code page, name, score, language):\n";
    const std::size_t list = info.out.find(header);
    ASSERT_NE(list, std::string::npos);
    // The 33 characters are the first row up to its score: the number right-aligned in 7 columns,
    // two spaces, the name and one more space. The score is left out, so tuning the detection does
    // not break the test.
    EXPECT_EQ(info.out.substr(list + header.size(), 33), "   1251  Cyrillic (Windows 1251) ");
    for (const char *label : {"Russian (-1)", "Central European (852)", "Korean (949)",
                              "Cyrillic (DOS 866)", "Japanese (932)", "Unicode (UTF-8)"}) {
        // In the first string CD is followed by EE, which is no continuation byte. UTF-8 cannot
        // read the file and must be missing from the list, while the others appear even with a
        // poor score.
        const bool utf8 = std::string(label) == "Unicode (UTF-8)";
        EXPECT_EQ(info.out.find(label) != std::string::npos, !utf8) << label; // not valid UTF-8
    }
    EXPECT_NE(info.out.find("read differently:\n  string 0: \"Новая игра\"  /  \""),
              std::string::npos)
        << info.out;
}

TEST_F(DetectCommandLine, InfoDetectOfAsciiOnlyGuessesNothing)
{
    const CliRun info = run({"info", "--detect", file("menu.dat", "New game\0Quit\0"s)});
    EXPECT_EQ(info.exitCode, 0);
    // The whole output is compared, so a list of candidates after the last line would fail the
    // test.
    EXPECT_EQ(info.out, "codepage: 850 (the default)\nstrings: 2\n"
                        "detected: ASCII only (every code page reads the strings the same)\n");
}

TEST_F(DetectCommandLine, CodePageAutoReadsWithTheClearFirstCandidate)
{
    const std::string output = path("menu.txt");
    const CliRun convert =
        run({"convert", "--codepage", "auto", file("menu.dat", Cyrillic1251), output});
    EXPECT_EQ(convert.exitCode, 0) << convert.err;
    EXPECT_EQ(readFile(output), CyrillicText);
    // A .dat OUTPUT is written in the detected code page too.
    const CliRun copy = run({"convert", "--codepage=auto", path("menu.dat"), path("copy.dat")});
    EXPECT_EQ(copy.exitCode, 0) << copy.err;
    // Only the beginning is compared, as strings data ends with one more zero byte than
    // Cyrillic1251 holds.
    EXPECT_EQ(readFile(path("copy.dat")).substr(0, Cyrillic1251.size()), Cyrillic1251);
    EXPECT_EQ(run({"info", "--codepage", "auto", path("menu.dat")}).out,
              "codepage: 1251 (detected)\nstrings: 4\n");
    // Only ASCII: any code page reads it the same, and the usual rule stands.
    EXPECT_EQ(run({"info", "--codepage", "auto", file("gtext_kor.dat", "OK\0"s)}).out,
              "codepage: 949 (ASCII only, the file name)\nstrings: 1\n");
}

TEST_F(DetectCommandLine, CodePageAutoRefusesAnUnclearFileAndWritesNothing)
{
    // One short word: the pages that hold é agree too little to tell.
    const std::string output = path("out.txt");
    // 1252 reads the word rightly and does lead, but a lead alone is not enough: the run has to
    // end with status 1 and leave the choice to the user.
    const CliRun convert =
        run({"convert", "--codepage", "auto", file("short.dat", "Caf\xE9\0"s), output});
    EXPECT_EQ(convert.exitCode, 1);
    EXPECT_EQ(convert.err.rfind("mhstrings-cli: \"" + path("short.dat") +
                                    "\": no code page is clear (1252 leads by ",
                                0),
              0u)
        << convert.err;
    EXPECT_NE(convert.err.find("give --codepage N. The candidates (code page, name, score, "
                               "language):\n   1252  Western European (Windows 1252)"),
              std::string::npos);
    EXPECT_FALSE(exists(output));
}

TEST_F(DetectCommandLine, AutoAndDetectWantAStringsDataInput)
{
    // The file exists, so status 2 can only come from its extension. For a .dat file that is
    // missing the status is 1, as for other inputs that cannot be opened.
    const std::string text = file("menu.txt", "a\n");
    const CliRun autoText = run({"convert", "--codepage", "auto", text, path("out.dat")});
    EXPECT_EQ(autoText.exitCode, 2);
    EXPECT_EQ(autoText.err, "mhstrings-cli: --codepage auto needs a .dat INPUT\n");
    const CliRun detectText = run({"info", "--detect", text});
    EXPECT_EQ(detectText.exitCode, 2);
    EXPECT_EQ(detectText.err, "mhstrings-cli: --detect needs a .dat INPUT\n");
    const CliRun missing = run({"info", "--detect", path("none.dat")});
    EXPECT_EQ(missing.exitCode, 1);
}

} // namespace
