// The start-up parameters: which of them name files, and the open dialog's directory.
#include "startupfiles.h"

#include <gtest/gtest.h>

namespace mhs {
namespace {

// An option given as a separate word also consumes the word after it, so "ja" is not taken for a
// file.
TEST(StartupFilesTest, LanguageOptionsAreNotFiles)
{
    const auto list = [](std::initializer_list<const char *> items) {
        QStringList strings;
        for (const char *item : items)
            strings.append(QString::fromUtf8(item));
        return strings;
    };
    EXPECT_EQ(startupFileCandidates(list({"a.dat", "-l", "ja", "b.dat"})),
              list({"a.dat", "b.dat"}));
    EXPECT_EQ(startupFileCandidates(list({"--lang", "fr", "--lang=en", "c.txt"})), list({"c.txt"}));
    // An option at the very end has no value to consume and is simply dropped.
    EXPECT_EQ(startupFileCandidates(list({"x.dat", "--lang"})), list({"x.dat"}));
    // Options match as whole words; a name that merely begins like one is still a file.
    EXPECT_EQ(startupFileCandidates(list({"--language.dat", "-lx"})),
              list({"--language.dat", "-lx"}));
}

TEST(StartupFilesTest, ReferenceOptionNamesTheReferenceAndNoFileToOpen)
{
    const auto list = [](std::initializer_list<const char *> items) {
        QStringList strings;
        for (const char *item : items)
            strings.append(QString::fromUtf8(item));
        return strings;
    };
    // An empty reference means that none was given. In the third row -l consumes the first
    // "--reference" as its value, the second one names a.txt, and "--reference=b.txt" then
    // replaces it, leaving no file to open.
    struct Case
    {
        QStringList parameters;
        QStringList files;
        const char *reference;
    } cases[] = {
        {list({"--reference", "en.dat", "ru.dat"}), list({"ru.dat"}), "en.dat"},
        {list({"ru.dat", "--reference=en.csv", "-l", "fr"}), list({"ru.dat"}), "en.csv"},
        // The language option's value is no reference, and the last reference option wins.
        {list({"-l", "--reference", "--reference", "a.txt", "--reference=b.txt"}), {}, "b.txt"},
        {list({"ru.dat", "--reference"}), list({"ru.dat"}), ""},
        {list({"--referencex", "ru.dat"}), list({"--referencex", "ru.dat"}), ""},
    };
    // Both functions get the same list, so a word must not be claimed by both or lost between
    // them.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.parameters.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(startupFileCandidates(c.parameters), c.files);
        EXPECT_EQ(startupReference(c.parameters), QString::fromUtf8(c.reference));
    }
}

TEST(StartupFilesTest, DirectoryPartKeepsARootsSeparator)
{
    // Only the last separator is cut off: "a//b.dat" leaves "a/". For "/gtext.dat" that would
    // leave nothing, so the root keeps its "/", which sets it apart from a bare file name with its
    // empty directory.
    struct Case
    {
        const char *path;
        const char *directory;
    } cases[] = {
        {"/games/mh/gtext.dat", "/games/mh"},
        {"relative/gtext.dat", "relative"},
        {"gtext.dat", ""},
        {"/gtext.dat", "/"},
        {"a//b.dat", "a/"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(directoryPart(QString::fromUtf8(c.path)), QString::fromUtf8(c.directory))
            << c.path;
}

} // namespace
} // namespace mhs
