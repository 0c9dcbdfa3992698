/*
 * Feeds catalogue text to readPo and files to readPoFile, then compares the PoEntry lists, or the
 * exact error text, with what is expected. Most readPo cases follow one shared header, whose
 * length fixes the line numbers in the expected messages. Broken syntax has to end in
 * PoSyntaxError, a missing or non-regular file in FileError. The last test calls guitextReference
 * directly, with file name and line number already apart.
 */
#include "fileio.h"
#include "lineends.h"
#include "poformat.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mhs {

// The comparison of std::vector finds this operator through the namespace of PoEntry; in the
// unnamed namespace below it would not be found. An absent context differs from an empty one.
bool operator==(const PoEntry &a, const PoEntry &b)
{
    return a.context == b.context && a.msgid == b.msgid && a.msgstr == b.msgstr &&
           a.fuzzy == b.fuzzy && a.obsolete == b.obsolete && a.plural == b.plural &&
           a.references == b.references;
}

// GoogleTest calls this to show an entry when a comparison fails. An absent context prints as none
// without quotes, an empty one as two quotes.
void PrintTo(const PoEntry &entry, std::ostream *out)
{
    *out << "{" << (entry.context ? "\"" + *entry.context + "\"" : std::string("none")) << " \""
         << entry.msgid << "\" \"" << entry.msgstr << "\"" << (entry.fuzzy ? " fuzzy" : "")
         << (entry.obsolete ? " obsolete" : "") << (entry.plural ? " plural" : "")
         << testing::PrintToString(entry.references) << "}";
}

namespace {

using Entries = std::vector<PoEntry>;

const std::string Header = "msgid \"\"\n"
                           "msgstr \"\"\n"
                           "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                           "\"Language: fr\\n\"\n"
                           "\n";
const PoEntry HeaderEntry{
    std::nullopt, "", "Content-Type: text/plain; charset=UTF-8\nLanguage: fr\n", false, false,
    false,        {}};

TEST(PoFormat, ReadsEntriesAsGettextDoesWithEitherLineEnd)
{
    struct Case
    {
        const char *name;
        std::string text; // after the header
        Entries entries;  // after the header entry
    };
    // References come back in the order written, 0, 3, 12, 7 in the wrapped case, with other.c:4
    // and guitext:x dropped. Of a plural entry's translations, msgstr[0] is the one expected, here
    // fichier.
    const Case cases[] = {
        {"header only", "", {}},
        {"context, none and empty",
         "#: guitext:0\nmsgctxt \"\"\nmsgid \"Yes\"\nmsgstr \"Oui\"\n\n"
         "#: guitext:1\nmsgid \"No\"\nmsgstr \"\"\n\n"
         "#: guitext:2\nmsgctxt \"guitext:2\"\nmsgid \"Yes\"\nmsgstr \"Si\"\n",
         {{"", "Yes", "Oui", false, false, false, {0}},
          {std::nullopt, "No", "", false, false, false, {1}},
          {"guitext:2", "Yes", "Si", false, false, false, {2}}}},
        {"wrapped references, comments and rewrapped strings",
         "# translator's note\n#. extracted\n#: guitext:0 guitext:3\n#: guitext:12\n"
         "#:guitext:7   other.c:4 guitext:x\n"
         "msgctxt \"\"\nmsgid \"\"\n\"Long \"\n\"text\\n\"\nmsgstr \"Texte \\\"long\\\"\\n\"\n",
         {{"", "Long text\n", "Texte \"long\"\n", false, false, false, {0, 3, 12, 7}}}},
        {"fuzzy, obsolete and plural",
         "#, fuzzy, c-format\n#: guitext:4\nmsgctxt \"\"\nmsgid \"Load\"\nmsgstr \"Charger\"\n\n"
         "#~ msgctxt \"\"\n#~ msgid \"Gone\"\n#~ msgstr \"Parti\"\n\n"
         "#: guitext:5\nmsgid \"file\"\nmsgid_plural \"files\"\n"
         "msgstr[0] \"fichier\"\nmsgstr[1] \"fichiers\"\n",
         {{"", "Load", "Charger", true, false, false, {4}},
          {"", "Gone", "Parti", false, true, false, {}},
          {std::nullopt, "file", "fichier", false, false, true, {5}}}},
        // What msgmerge makes of an entry whose context no template has.
        {"obsolete entries keep their context",
         "#, fuzzy\n#~ msgctxt \"guitext:2\"\n#~ msgid \"OK\"\n#~ msgstr \"Oui\"\n\n"
         "#~ msgid \"Old\"\n#~ msgstr \"Vieux\"\n",
         {{"guitext:2", "OK", "Oui", true, true, false, {}},
          {std::nullopt, "Old", "Vieux", false, true, false, {}}}},
        {"bytes kept, escapes undone",
         "msgctxt \"\"\nmsgid \"tab\\there \\\\ \xC3\xA9\"\nmsgstr \"\xE6\x97\xA5\\r\"\n",
         {{"", "tab\there \\ \xC3\xA9", "\xE6\x97\xA5\r", false, false, false, {}}}},
    };
    for (const Case &c : cases) {
        // Both line ends must give the same entries: the CR of a line end may not get into a
        // string or spoil a reference, while the escaped \r of the last case must still become a
        // CR.
        for (const bool windows : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (windows ? " (CR LF)" : " (LF)"));
            const std::string text = Header + c.text;
            Entries expected{HeaderEntry};
            expected.insert(expected.end(), c.entries.begin(), c.entries.end());
            const Entries entries = readPo(windows ? crlf(text) : text, "fr.po");
            EXPECT_EQ(entries, expected);
            EXPECT_TRUE(entries.front().isHeader());
            for (std::size_t i = 1; i < entries.size(); ++i)
                EXPECT_FALSE(entries[i].isHeader());
        }
    }
}

TEST(PoFormat, RefusesWhatGettextRefusesWithFileAndLine)
{
    const std::pair<std::string, std::string> cases[] = {
        {Header + "msgid \"a\"\nmsgstr \"b\"\nmsgid \"c\"\n", "fr.po:8: missing 'msgstr' section"},
        {Header + "msgid \"a\nmsgstr \"b\"\n", "fr.po:7: end-of-line within string"},
        {Header + "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n",
         "fr.po:9: duplicate message definition...\nfr.po:7: ...this is the location of the first "
         "definition"},
        {Header + "msgid \"a\"\nmsgstr \"\xC3(\"\n", "fr.po:7: invalid multibyte sequence"},
        {"msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n",
         "fr.po: the catalogue is in ISO-8859-1; only UTF-8 catalogues can be read"},
        // msgfmt --check: "'domain other' directive ignored", a fatal error.
        {Header + "msgid \"a\"\nmsgstr \"b\"\n\n  domain \"other\"\nmsgid \"c\"\nmsgstr \"d\"\n",
         "fr.po:9: 'domain \"other\"' directive: the catalogue must hold one domain only"},
        {Header + "domain\"messages\"\n",
         "fr.po:6: 'domain\"messages\"' directive: the catalogue must hold one domain only"},
        // No header, so no charset: read as UTF-8, which these bytes are not (msgfmt --check:
        // "PO file header missing", a fatal error).
        {"msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"\xE9t\xE9\"\nmsgstr \"summer\"\n",
         "fr.po:4: invalid multibyte sequence (a catalogue without a charset in its header is "
         "read as UTF-8)"},
        {"msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=CHARSET\\n\"\n\n"
         "msgid \"a\"\nmsgstr \"\xFF\"\n",
         "fr.po:5: invalid multibyte sequence (a catalogue without a charset in its header is "
         "read as UTF-8)"},
    };
    for (const auto &[text, message] : cases) {
        try {
            readPo(text, "fr.po");
            // Not fatal, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << message;
        } catch (const PoSyntaxError &error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

TEST(PoFormat, ReadsAFileAndNamesAMissingOne)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/fr.po";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before readPoFile opens it. Binary mode keeps the LF line ends on Windows.
    std::ofstream(path, std::ios::binary) << Header << "#: guitext:3\nmsgid \"a\"\nmsgstr \"b\"\n";
    const Entries expected{HeaderEntry, {std::nullopt, "a", "b", false, false, false, {3}}};
    EXPECT_EQ(readPoFile(path), expected);

    const std::string missing = dir.path().toStdString() + "/none.po";
    try {
        readPoFile(missing);
        ADD_FAILURE() << "no error";
    } catch (const PoSyntaxError &) {
        // Handlers are tried in order, so standing first lets this one catch a PoSyntaxError even
        // if the FileError handler would match it too.
        ADD_FAILURE() << "a missing file is no syntax error";
    } catch (const FileError &error) {
        EXPECT_EQ(std::string(error.what()),
                  "Unable to open file \"" + missing + "\": No such file or directory");
    }
}

// The file is read as every other input: a regular file only, its name the bytes given.
TEST(PoFormat, ReadsOnlyRegularFilesWhateverTheirName)
{
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
#ifdef _WIN32
    // Names are UTF-8; the device NUL stands for those that never end.
    const std::string named = base + "/\xC3\xA9t\xC3\xA9.po";
    writeWholeFile(named, "msgid \"a\"\nmsgstr \"b\"\n");
    const std::string special[] = {"NUL"};
#else
    const std::string named = base + "/\xE9t\xE9.po"; // not UTF-8
    std::ofstream(named, std::ios::binary) << "msgid \"a\"\nmsgstr \"b\"\n";
    const std::string fifo = base + "/fifo.po";
    // Nothing opens the writing end, so a plain blocking open for reading would wait for ever; the
    // reader has to refuse the file without that wait.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string null = base + "/null.po";
    // Reading /dev/null gives no bytes, just like an empty file, so only the kind of file tells
    // them apart.
    ASSERT_EQ(symlink("/dev/null", null.c_str()), 0);
    const std::string special[] = {fifo, null, "/dev/zero", "/dev/urandom"};
#endif
    // No header entry, since the file has none; its ASCII text is valid as UTF-8.
    const Entries expected{{std::nullopt, "a", "b", false, false, false, {}}};
    EXPECT_EQ(readPoFile(named), expected);
    for (const std::string &path : special) {
        try {
            readPoFile(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const PoSyntaxError &) {
            ADD_FAILURE() << path << " is no syntax error";
        } catch (const FileError &error) {
            EXPECT_EQ(std::string(error.what()),
                      "Unable to open file \"" + path + "\": Not a regular file");
        }
    }
}

TEST(PoFormat, GuitextReferencesInBothOfGettextsReadings)
{
    // The largest std::size_t stands for a reference without a line number, which leaves 0 free as
    // a real number, as in the first case.
    constexpr std::size_t noLine = static_cast<std::size_t>(-1);
    const struct
    {
        std::string file;
        std::size_t line;
        // Empty when the reference is refused. Blanks and a CR around the name are ignored, but a
        // letter after the digits is not, and the long row of nines exceeds 64 bits and must not
        // wrap round to some number.
        std::optional<std::size_t> number;
    } cases[] = {
        {"guitext", 0, 0},
        {"guitext", 885, 885},
        {"guitext:2\r", noLine, 2}, // the CR of a CR LF line, read into the name
        {" guitext:17 \r", noLine, 17},
        {"guitext:", noLine, std::nullopt},
        {"guitext:2x", noLine, std::nullopt},
        {"guitext:-1", noLine, std::nullopt},
        {"guitext:99999999999999999999999", noLine, std::nullopt},
        {"guitextual:2", noLine, std::nullopt},
        {"guitext", noLine, std::nullopt},
        {"other.c", 12, std::nullopt},
        {"guitext:2", 5, std::nullopt}, // "guitext:2:5" names a line of another file
    };
    for (const auto &c : cases)
        EXPECT_EQ(guitextReference(c.file, c.line), c.number)
            << testing::PrintToString(c.file) << " " << c.line;
}

} // namespace
} // namespace mhs
