// The catalogue reader against gettext's own parser (libgettextpo): every catalogue of the
// suite, a table of the constructs and their faults, exported catalogues and generated ones
// must give the same messages (every field gettext keeps) or the same first error.
//
// Deliberate differences, each allowed below and nowhere else:
// - a duplicate is refused with both lines, gettext's two messages in one:
//   "duplicate message definition...\nfr.po:5: ...this is the location of the first definition";
// - a "domain" directive is refused (gettext puts the entries after it in another domain,
//   out of reach of the catalogue's readers): "'domain "x"' directive: the catalogue must hold
//   one domain only";
// - in a charset gettext decodes through iconv other than UTF-8 and ASCII, the bytes are
//   grouped as its lexer groups them without iconv (pairs for Shift_JIS, Big5, GBK and kin,
//   single bytes otherwise), unchecked: such catalogues are not generated here.

#include "gettextoracle.h"
#include "lineends.h"
#include "poreader.h"
#include "stringtable.h"
#include "translationimport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

namespace mhs {
namespace {

using oracle::Reading;

std::string describe(const Reading &reading)
{
    if (reading.refused)
        return "refused at " + std::to_string(reading.errorLine) + ": " + reading.error;
    std::string out = std::to_string(reading.messages.size()) + " messages\n";
    for (const std::string &message : reading.messages)
        out += "  " + message + "\n";
    return out;
}

// Whether the reader's result is gettext's, allowing the differences listed at the top.
bool sameReading(const Reading &gettext, const Reading &ours)
{
    if (ours.refused && ours.error.find("' directive: the catalogue must hold one domain only") !=
                            std::string::npos)
        return true;
    if (gettext.refused != ours.refused)
        return false;
    if (!gettext.refused)
        return gettext.messages == ours.messages;
    if (gettext.errorLine != ours.errorLine)
        return false;
    if (gettext.error == "duplicate message definition")
        return ours.error.rfind("duplicate message definition...\nfr.po:", 0) == 0 &&
               ours.error.find(": ...this is the location of the first definition") !=
                   std::string::npos;
    return gettext.error == ours.error;
}

// Compares the two on `bytes`, fed to the reader whole and in small pieces.
void expectSameAsGettext(const std::string &bytes)
{
    const Reading gettext = oracle::readWithGettext(bytes);
    for (const std::size_t piece : {bytes.size() + 1, std::size_t(1), std::size_t(7)}) {
        const Reading ours = oracle::readWithReader(bytes, piece);
        if (!sameReading(gettext, ours)) {
            ADD_FAILURE() << "pieces of " << piece << " bytes of\n"
                          << bytes << "\ngettext: " << describe(gettext)
                          << "ours: " << describe(ours);
            return;
        }
    }
}

const std::string Header = "msgid \"\"\n"
                           "msgstr \"\"\n"
                           "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                           "\n";

// `count` entries with keys k0, k1, ...; `repeats` gives an entry the key of an earlier one.
std::string numberedEntries(int count, const std::map<int, int> &repeats)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        const auto repeat = repeats.find(i);
        const int key = repeat == repeats.end() ? i : repeat->second;
        text += "msgid \"k" + std::to_string(key) + "\"\nmsgstr \"v\"\n\n";
    }
    return text;
}

TEST(PoDifferential, TheSuitesCataloguesReadAsGettextReadsThem)
{
    std::size_t files = 0;
    for (const auto &entry :
         std::filesystem::recursive_directory_iterator(std::string(MHS_SOURCE_DIR))) {
        const std::string path = entry.path().string();
        if (path.find("/build") != std::string::npos || !entry.is_regular_file())
            continue;
        const std::string extension = entry.path().extension().string();
        if (extension != ".po" && extension != ".pot")
            continue;
        SCOPED_TRACE(path);
        std::ifstream stream(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(stream)),
                                std::istreambuf_iterator<char>());
        expectSameAsGettext(bytes);
        ++files;
    }
    EXPECT_GE(files, 3u);
}

TEST(PoDifferential, ConstructsAndFaultsReadAsGettextReadsThem)
{
    // After the header unless the case starts with one of its own.
    const std::string cases[] = {
        // Entries.
        "msgid \"a\"\nmsgstr \"b\"\n",
        "msgctxt \"c\"\nmsgid \"a\"\nmsgstr \"b\"\n\nmsgctxt \"\"\nmsgid \"a\"\nmsgstr \"d\"\n"
        "\nmsgid \"a\"\nmsgstr \"e\"\n",
        "msgid \"\"\n\"long \"\n\"text\"\nmsgstr \"\"\n\"x\"\n\"y\"\n",
        "msgid \"file\"\nmsgid_plural \"files\"\nmsgstr[0] \"f\"\nmsgstr[1] \"fs\"\n"
        "msgstr[2] \"\"\n",
        "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr [ 0 ] \"x\" \"y\"\n",
        "msgid \"a\" msgstr \"b\" msgid \"c\" msgstr \"d\"",
        // Escapes.
        "msgid \"\\n\\t\\r\\\"\\\\\\a\\b\\f\\v\"\nmsgstr \"\\101\\0623\\x41\\x4a4b\\7z\"\n",
        "msgid \"nul\\0after\"\nmsgstr \"x\\000y\"\n\nmsgid \"nul\"\nmsgstr \"z\"\n",
        "msgid \"a\\q\"\nmsgstr \"b\"\n",
        "msgid \"a\\x\"\nmsgstr \"b\"\n",
        "msgid \"a\\xg\"\nmsgstr \"b\"\n",
        "msgid \"eot\\004\"\nmsgstr \"b\"\n",
        "msgid \"eot\\x04\"\nmsgstr \"b\"\n",
        // Continuation lines, anywhere.
        "msg\\\nid \"a\\\nb\"\nmsgstr \"c\\\\\n\"\n",
        "msgid \"a\"\nmsgstr \"b\\\n",
        "#: guitext:1 \\\nguitext:2\nmsgid \"a\"\nmsgstr \"b\"\n",
        // Comments, references, flags.
        "# translator\n#. extracted\n#.no blank\n#  two blanks\n#: guitext:0 guitext:3\n"
        "#:guitext:7   other.c:4 guitext:x\n#: a.c : 12 b.c: 5 c.c :7 d:\n#, fuzzy, c-format\n"
        "msgid \"a\"\nmsgstr \"b\"\n",
        "#, no-c-format, python-format\n#, possible-qt-format range: 1..5\n#! fuzzy\n"
        "msgid \"a\"\nmsgstr \"b\"\n",
        "#, range: fuzzy\nmsgid \"a\"\nmsgstr \"b\"\n",
        "#,fuzzy\n#, c-format\nmsgid \"a\"\nmsgstr \"b\"\n",
        "# File: main.c, line: 12\n# file: x.c,line:3\n# File: y.c, line number: 4\n"
        "msgid \"a\"\nmsgstr \"b\"\n",
        "#: :5 x:y:9 9 :\nmsgid \"a\"\nmsgstr \"b\"\n",
        "#\n#:\n#,\n#.\nmsgid \"a\"\nmsgstr \"b\"\n#: trailing\n",
        // Previous fields and obsolete entries.
        "#| msgctxt \"old\"\n#| msgid \"older\"\n#| msgid_plural \"olders\"\n"
        "msgid \"a\"\nmsgstr \"b\"\n",
        "#| msgid \"x\" \"y\"\nmsgctxt \"c\"\nmsgid \"a\"\nmsgstr \"b\"\n",
        "#~ msgid \"gone\"\n#~ msgstr \"parti\"\n\n#, fuzzy\n#~ msgctxt \"c\"\n"
        "#~ msgid \"old\"\n#~ msgstr \"vieux\"\n",
        "#~| msgid \"prev\"\n#~ msgid \"gone\"\n#~ msgstr \"parti\"\n",
        "#~ msgid \"a\"\n#~ msgid_plural \"b\"\n#~ msgstr[0] \"c\"\n#~ msgstr[1] \"d\"\n",
        "#~ msgid \"a\"\nmsgstr \"b\"\n",
        "msgid \"a\"\n#~ msgstr \"b\"\n",
        "#~ msgid \"a\"\n#~ msgstr \"b\"\n\"c\"\n",
        "#~ msgid \"a\"\n#~ msgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"b\"\n",
        "#| msgid \"a\"\n#~ msgid \"b\"\n#~ msgstr \"c\"\n",
        "#| msgid \"a\" # note\nmsgid \"b\"\nmsgstr \"c\"\n",
        "#| msgstr \"a\"\nmsgid \"b\"\nmsgstr \"c\"\n",
        "#| msgid \"a\"\n",
        // Faults of structure.
        "msgid \"a\"\nmsgstr \"b\"\nmsgid \"c\"\n",
        "msgid \"a\"\n",
        "msgid\n",
        "msgstr \"b\"\n",
        "msgid \"a\"\nmsgid_plural \"b\"\n",
        "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr \"c\"\n",
        "msgid \"a\"\nmsgstr[0] \"b\"\n",
        "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[1] \"c\"\n",
        "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[0] \"c\"\nmsgstr[2] \"d\"\n",
        "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[0] \"c\"\nmsgstr[1] \"d\"\n\n"
        "msgid \"e\"\nmsgstr[0] \"f\"\n",
        "msgid \"a\"\nmsgstr[x] \"b\"\n",
        "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n",
        "msgctxt \"k\"\nmsgid \"a\"\nmsgstr \"b\"\n\nmsgctxt \"k\"\nmsgid \"a\"\nmsgstr \"c\"\n",
        "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"\"\nmsgstr \"\"\n",
        "msgid \"a\nmsgstr \"b\"\n",
        "msgid \"a\"\nmsgstr \"b",
        "msgid \"a\"\nmsgstr \"b\"\nmsgtext \"c\"\n",
        "msgid \"a\"\nmsgstr \"b\"\n@\n",
        "msgid \"a\"\nmsgstr \"b\" 12\n",
        "msgctxt \"a\"\nmsgstr \"b\"\n",
        "msgctxt \"a\"\n# c\nmsgid \"b\"\nmsgstr \"c\"\n",
        "msgid \"a\"\n# c\nmsgstr \"b\"\n",
        "msgid \"a\"\nmsgstr \"b\"\n]\n",
        "msgid \"a\"\nmsgstr \"b\"\ndomain \"other\"\nmsgid \"c\"\nmsgstr \"d\"\n",
        // Bytes: UTF-8 after the header, checked in strings and keywords but not in comments.
        "msgid \"\xC3\xA9t\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80\"\nmsgstr \"\"\n",
        "msgid \"a\"\nmsgstr \"\xC3(\"\n",
        "msgid \"a\"\nmsgstr \"\xC3\n\"\n",
        "msgid \"a\"\nmsgstr \"\xE6\x97",
        "msgid \"a\"\nmsgstr \"\xED\xA0\x80\"\n",
        "msgid \"a\"\nmsgstr \"\xF4\x90\x80\x80\"\n",
        "msgid \"a\"\nmsgstr \"\xC0\xAF\"\n",
        "msgid \"a\"\nmsgstr \"\xFF\"\n",
        "# \xFF comment\n#: \xC3 ref\nmsgid \"a\"\nmsgstr \"b\"\n",
        "#\xFF\nmsgid \"a\"\nmsgstr \"b\"\n",
        "msgid \"a\"\nmsgstr \"b\"\n\xC3\xA9\n",
        // Headers and charsets.
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ASCII\\n\"\n\n"
        "msgid \"\xC3\xA9\"\nmsgstr \"b\"\n",
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=utf-8\\n\"\n\n"
        "msgid \"\xC3\"\nmsgstr \"b\"\n",
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF8\\n\"\n\n"
        "msgid \"\xC3\"\nmsgstr \"b\"\n",
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=CHARSET\\n\"\n\n"
        "msgid \"\xC3\"\nmsgstr \"b\"\n",
        "msgid \"\xC3\"\nmsgstr \"b\"\n\nmsgid \"\"\nmsgstr \"charset=UTF-8\\n\"\n\n"
        "msgid \"\xC3\"\nmsgstr \"b\"\n",
        "#, fuzzy\nmsgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
        "msgid \"\xE9\"\nmsgstr \"b\"\n",
        "#~ msgid \"\"\n#~ msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
        "msgid \"\xE9\"\nmsgstr \"b\"\n",
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "msgid\xC3\xA9 \"a\"\nmsgstr \"b\"\n",
        "",
        "\n\n   \n",
        "# only a comment",
        // Duplicates among many entries: one near a later fault, which gettext reports
        // second, one as the last entry, one far from its first definition.
        numberedEntries(40, {{20, 3}}) + "msgid \"a\"\nmsgid \"b\"\n",
        numberedEntries(40, {{39, 38}}),
        numberedEntries(40, {{5, 0}, {30, 1}}),
        numberedEntries(100, {{99, 0}}) + "msgstr \"x\"\n",
    };
    for (const std::string &text : cases) {
        const std::string whole =
            text.rfind("msgid \"\"\nmsgstr \"", 0) == 0 || text.rfind("#", 0) == 0 || text.empty()
                ? text
                : Header + text;
        expectSameAsGettext(whole);
        expectSameAsGettext(crlf(whole));
        expectSameAsGettext("msgid \"\"\nmsgstr \"\"\n\n" + text); // no charset
    }
}

TEST(PoDifferential, ExportedCataloguesReadAsGettextReadsThem)
{
    std::mt19937 random(26);
    const std::string alphabet[] = {
        "a", "B", " ", "\\", "\"", "\t", "\n", "\r", "\xC3\xA9", "\xE6\x97\xA5", "%s", "#", "\x01"};
    for (int round = 0; round < 20; ++round) {
        StringTable source;
        StringTable translation;
        for (int i = 0; i < 50; ++i) {
            std::string a;
            std::string b;
            for (int k = static_cast<int>(random() % 12); k > 0; --k) {
                a += alphabet[random() % std::size(alphabet)];
                b += alphabet[random() % std::size(alphabet)];
            }
            source.append(i % 7 == 0 ? std::string("same") : a);
            translation.append(i % 5 == 0 ? std::string() : b);
        }
        expectSameAsGettext(
            writeTranslation(source, translation, "2026-01-01 00:00+0000", "fr").bytes);
    }
}

// Catalogues made of random pieces of the grammar, right and wrong: the reader must agree
// with gettext on each.
TEST(PoDifferential, GeneratedCataloguesReadAsGettextReadsThem)
{
    const std::string pieces[] = {
        "msgid ",
        "msgstr ",
        "msgctxt ",
        "msgid_plural ",
        "msgstr[0] ",
        "msgstr[1] ",
        "msgstr[",
        "]",
        "0",
        "\"a\"",
        "\"\"",
        "\"\\n\"",
        "\"b\\\"c\"",
        "\"\xC3\xA9\"",
        "\"\xC3\"",
        "\n",
        "\n\n",
        "\r\n",
        "#~ ",
        "#| ",
        "#~| ",
        "# c\n",
        "#, fuzzy\n",
        "#: f:1 guitext:2\n",
        "#. x\n",
        " ",
        "\\\n",
        "\"\\x41\"",
        "\"\\08\"",
        "domain \"d\" ",
        "\"",
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n",
        "msgid \"k\" msgstr \"v\"\n",
        "x",
        "\"\\",
        "#",
        "#~|",
    };
    std::mt19937 random(std::getenv("MHS_SEED") ? std::atoi(std::getenv("MHS_SEED")) : 2026);
    for (int round = 0;
         round < (std::getenv("MHS_ROUNDS") ? std::atoi(std::getenv("MHS_ROUNDS")) : 3000);
         ++round) {
        std::string text;
        for (int k = 1 + static_cast<int>(random() % 24); k > 0; --k)
            text += pieces[random() % std::size(pieces)];
        SCOPED_TRACE(round);
        expectSameAsGettext(text);
        if (HasFailure())
            return;
    }
}

} // namespace
} // namespace mhs
