/*
 * Runs the two gettext commands: one merges a PO catalogue into a table and saves the translated
 * table, the other turns two tables into a catalogue. runPoCommand picks the command, which parses
 * its arguments, checks the table names and settles the code pages before it reads a file, so a
 * usage error costs no reading. Import loads its tables, leaves the merging to
 * importTranslationFile and saves the result; export hands paths and code pages to
 * exportTranslationFiles. Counts go to one stream and warnings to the other, while failures leave
 * as exceptions. The helpers outside the unnamed namespace hold no state and also serve the update
 * command.
 */
#include "pocommands.h"

#include "arguments.h"
#include "codepage.h"
#include "commandline.h"
#include "documentfiles.h"
#include "fileio.h"
#include "stringtable.h"
#include "translationimport.h"

#include <optional>
#include <ostream>

namespace mhs {

// The defaults described here repeat the fallbacks that poImport and poExport pass to codePageFor,
// with InitialCodePage given as 850, so a change on either side needs the same change on the
// other.
const char *const PoCommandsUsage =
    "\n"
    "Translations (gettext catalogues, UTF-8):\n"
    "po-import applies the translated catalogue PO to SOURCE, the table its template was\n"
    "made from, and writes the translated table to OUTPUT (.dat, .txt or .csv). An entry\n"
    "applies to the strings its \"#: guitext:N\" references name while they still hold its\n"
    "msgid; otherwise to every string whose text is its msgid (moved), else to none\n"
    "(stale). An entry with the context \"guitext:N\" applies to string N while N holds its\n"
    "msgid, with references or without, even obsolete (#~, as msgmerge leaves it); for N\n"
    "it overrides the plain entry of the same msgid, which is no conflict, and without a\n"
    "translation it keeps N untranslated. The header, other obsolete entries and empty\n"
    "translations change nothing; an empty string of SOURCE never changes; fuzzy entries\n"
    "apply only with --fuzzy; plural entries are skipped with a warning; where two entries\n"
    "translate one string differently the first wins (conflicts). Untranslated strings\n"
    "keep SOURCE's text, or with --onto TABLE (as many strings as SOURCE) the text of an\n"
    "existing translation. It prints the counts translated, untranslated (strings), fuzzy\n"
    "(entries with a translation, applied only with --fuzzy), moved, stale (entries),\n"
    "conflicts, unencodable (strings that OUTPUT's code page cannot hold; written as it\n"
    "can), placeholders (translations whose printf directives, such as %s or %2$d, differ\n"
    "from the source's: applied, and listed as a warning, as a wrong one can crash the\n"
    "game) and empty (entries that translate the empty text, passed over). Losses of\n"
    "OUTPUT's format are warned as by convert (a line break in .txt, a zero byte in .dat).\n"
    "\n"
    "  --codepage N              read SOURCE with code page N (as for convert)\n"
    "  --output-codepage M       write OUTPUT and read TABLE with code page M (default: a\n"
    "                            language code in OUTPUT's name, else SOURCE's code page)\n"
    "  --fuzzy                   apply fuzzy entries too\n"
    "  --onto TABLE              start from TABLE's texts instead of SOURCE's\n"
    "\n"
    "po-export writes OUTPUT.po from SOURCE and TRANSLATION, two tables with the same\n"
    "numbering: the template of SOURCE with TRANSLATION's texts as msgstr (empty where the\n"
    "translation is empty or holds SOURCE's text, as po-import leaves untranslated\n"
    "strings), strings grouped when they share both texts. Of the strings that share a\n"
    "source text, those with its most frequent translation (the first on a tie) form the\n"
    "plain entry; the others get entries with the context \"guitext:N\". Like the template,\n"
    "it has no entry for the empty text. Tables with different numbers of strings (after\n"
    "a game update) are refused: see mhstrings-cli update. Strings that gettext's tools\n"
    "refuse (line breaks that differ at either end, texts that are not valid UTF-8) are\n"
    "written and reported.\n"
    "\n"
    "  --codepage N              read SOURCE with code page N (as for convert)\n"
    "  --translation-codepage M  read TRANSLATION with code page M (default: a language\n"
    "                            code in its name, else 850)\n"
    "  --language CODE           the header's Language: field, a language code such as fr,\n"
    "                            pt_BR or sr@latin (default: a language code in OUTPUT's\n"
    "                            name, such as fr.po or mhstrings.pt_BR.po)\n"
    "\n"
    "The game's Russian encoding (-1) holds ASCII and its 63 letters, nothing else. A\n"
    "Latin letter and the Cyrillic look-alike that saves as its byte (A and Cyrillic A, c\n"
    "and Cyrillic es) are one letter to the game, and so to both commands for a table\n"
    "read or written with -1: a msgid typed in Latin letters names the SOURCE string that\n"
    "holds their look-alikes, a % with a Cyrillic es is the directive %c, and a\n"
    "translation that saves as its source text is exported untranslated.\n"
    "\n"
    "Exit status as for convert; 1 also for a catalogue that gettext's parser or msgfmt\n"
    "--check refuses (a domain directive, no header and bytes that are not UTF-8), with its\n"
    "file and line, for a PO that is not a regular file, and for tables paired by number\n"
    "(po-export's two, po-import's SOURCE and TABLE) that hold different numbers of\n"
    "strings. A failure never creates or changes OUTPUT.\n"
    "\n"
    "A round trip: convert gtext_eng.dat eng.pot, then msginit -i eng.pot -l fr -o fr.po,\n"
    "translate fr.po, then po-import gtext_eng.dat fr.po gtext_fra.dat; later po-export\n"
    "gtext_eng.dat gtext_fra.dat fr.po gives a catalogue with every translation so far.\n";

// A code page option's number, refused before any file is read when nothing supports it.
std::optional<int> codePageOption(const Arguments &options, const std::string &name)
{
    // An option that was not given stays empty and passes. The number that codePageFor later takes
    // from a file name does not come through here, so callers check its result as well.
    const std::optional<int> number = codePageArgument(options, name);
    if (number && !isCodePageSupported(*number))
        throw UsageError{UnsupportedCodePageError(*number).what()};
    return number;
}

void checkTablePath(const std::string &path, const std::string &role)
{
    // OUTPUT is checked here too, at a time when it need not exist yet; the path is what decides
    // the kind. Catalogues are files the converter knows but not tables, so they are refused.
    const FileKind kind = fileKindForPath(path);
    if (kind != FileKind::StringsData && kind != FileKind::Text && kind != FileKind::Csv)
        throw UsageError{"\"" + path + "\": " + role + " must end in .dat, .txt or .csv"};
}

int codePageFor(const std::optional<int> &option, const std::string &path, int fallback)
{
    // This tests whether the option was given, not its value, so -1 counts as a choice. With an
    // option of 1252 and a file name whose language code sets 1250 the result is 1252; without the
    // option it is 1250; with neither it is the fallback.
    if (option)
        return *option;
    if (const std::optional<int> named = codePageForFileName(path))
        return *named;
    return fallback;
}

StringTable readTable(const std::string &path, int codePage)
{
    std::optional<StringTable> table = loadFile(path, codePage, StringTable());
    // The kind was checked before, so nothing means a strings data file without strings.
    if (!table)
        throw FileError("\"" + path + "\" holds no strings");
    // The table is part of the optional, so returning it without the move would copy every string.
    return std::move(*table);
}

namespace {

// String numbers for a warning: the first few, then how many more.
std::string numberList(const std::vector<std::size_t> &numbers)
{
    // Twelve numbers give the first ten and then " and 2 more"; exactly ten give no tail. An empty
    // list gives an empty text, so callers test for that before they print a warning.
    constexpr std::size_t shown = 10;
    std::string list;
    for (std::size_t i = 0; i < numbers.size() && i < shown; ++i)
        list += (i ? ", " : "") + std::to_string(numbers[i]);
    // The sizes are unsigned: without this test the subtraction would wrap around for a list
    // shorter than the limit.
    if (numbers.size() > shown)
        list += " and " + std::to_string(numbers.size() - shown) + " more";
    return list;
}

// Works in three stages: arguments and code pages, then reading and merging in memory, then one
// save. Counts and warnings are printed after the save, so when saveFile throws, none of them
// appear.
int poImport(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err)
{
    const Arguments options = parseArguments(
        arguments, {"--codepage", "--output-codepage", "--onto"}, {"--fuzzy"}, "value");
    // The command name at the front of the arguments is not among these files, so three means
    // exactly SOURCE, PO and OUTPUT.
    if (options.files.size() != 3)
        throw UsageError{"po-import needs SOURCE, PO and OUTPUT (see --help)"};
    const std::string &source = options.files[0];
    const std::string &po = options.files[1];
    const std::string &output = options.files[2];
    checkTablePath(source, "SOURCE");
    checkTablePath(output, "OUTPUT");
    const auto onto = options.values.find("--onto");
    if (onto != options.values.end())
        checkTablePath(onto->second, "TABLE");
    // Both options are looked up before any page is derived, so an unsupported number is reported
    // even where a file name would have set another one.
    const std::optional<int> sourceOption = codePageOption(options, "--codepage");
    const std::optional<int> outputOption = codePageOption(options, "--output-codepage");
    const int sourceCodePage = codePageFor(sourceOption, source, InitialCodePage);
    // OUTPUT falls back to SOURCE's page, not to InitialCodePage: with --codepage 1252 and no
    // language code in OUTPUT's name, OUTPUT gets 1252 as well.
    const int outputCodePage = codePageFor(outputOption, output, sourceCodePage);
    // Repeated for the settled numbers because one that came from a file name has not been through
    // codePageOption.
    if (!isCodePageSupported(sourceCodePage))
        throw UsageError{UnsupportedCodePageError(sourceCodePage).what()};
    if (!isCodePageSupported(outputCodePage))
        throw UsageError{UnsupportedCodePageError(outputCodePage).what()};

    // Everything is read and applied before OUTPUT is touched.
    const StringTable sourceTexts = readTable(source, sourceCodePage);
    // Stays empty without --onto; the import then receives a null pointer and starts from SOURCE's
    // own texts.
    std::optional<StringTable> ontoTexts;
    if (onto != options.values.end()) {
        // TABLE is a translation like OUTPUT, so it shares OUTPUT's option. Without the option a
        // language code in TABLE's own name comes first, and only then the page settled for
        // OUTPUT.
        ontoTexts =
            readTable(onto->second, codePageFor(outputOption, onto->second, outputCodePage));
        // Paired by number, the strings of another version would take the wrong texts.
        checkSameLength(source, sourceTexts.size(), onto->second, ontoTexts->size());
    }
    TranslationImportOptions importOptions;
    importOptions.applyFuzzy = options.has("--fuzzy");
    // Matching msgids depends on SOURCE's page: under -1 a Latin letter and its Cyrillic
    // look-alike are one letter.
    importOptions.sourceCodePage = sourceCodePage;
    // The import learns the target page for a .dat OUTPUT alone; for .txt and .csv the field keeps
    // its default, although saveFile below receives outputCodePage for each kind.
    if (fileKindForPath(output) == FileKind::StringsData)
        importOptions.codePage = outputCodePage;
    // Only the address of ontoTexts is passed, so the table has to stay alive for the whole call.
    const TranslationImport result =
        importTranslationFile(sourceTexts, po, importOptions, ontoTexts ? &*ontoTexts : nullptr);

    SaveResult saved = saveFile(output, result.texts, outputCodePage);
    // This works on the notes in place and must come before noteMessages turns them into warnings,
    // which is why saved is not const.
    keepListedLosses(saved.notes);

    const TranslationImportCounts &counts = result.counts;
    // Each of these counts gets its line even at zero, whereas the warnings below appear only when
    // there is something to report.
    out << "translated: " << counts.translated << '\n'
        << "untranslated: " << counts.untranslated << '\n'
        << "fuzzy: " << counts.fuzzy << '\n'
        << "moved: " << counts.moved << '\n'
        << "stale: " << counts.stale << '\n'
        << "conflicts: " << counts.conflicts << '\n'
        << "unencodable: " << counts.unencodable << '\n'
        << "placeholders: " << counts.placeholders << '\n'
        << "empty: " << counts.emptySource << '\n';
    // Plural entries have no line among the counts, so this warning is the only place that reports
    // them.
    if (counts.plural)
        err << "mhstrings-cli: warning: " << counts.plural
            << " plural entries skipped: the table has no plural forms\n";
    if (!result.conflictStrings.empty())
        err << "mhstrings-cli: warning: strings translated differently by two entries, the "
               "first kept: "
            << numberList(result.conflictStrings) << '\n';
    if (!result.unencodableStrings.empty())
        err << "mhstrings-cli: warning: code page " << outputCodePage
            << " cannot hold every character of strings " << numberList(result.unencodableStrings)
            << '\n';
    if (!result.placeholderStrings.empty())
        err << "mhstrings-cli: warning: translations whose printf directives differ from the "
               "source's, applied (a wrong directive can crash the game): strings "
            << numberList(result.placeholderStrings) << '\n';
    // The verb follows the number: "1 entry translates", but "3 entries translate". The entries
    // are counted without string numbers, as the empty text names no particular string.
    if (counts.emptySource)
        err << "mhstrings-cli: warning: " << counts.emptySource
            << (counts.emptySource == 1 ? " entry translates" : " entries translate")
            << " the empty text, passed over: an empty string has nothing to translate\n";
    for (const std::string &message : noteMessages(saved.notes, output))
        err << "mhstrings-cli: warning: " << message << '\n';
    // Warnings leave the exit status at success; a different status takes an exception.
    return ExitSuccess;
}

// Unlike poImport, this never holds the tables itself: it passes on paths with their code pages
// and uses the result for the entry count and the strings to warn about.
int poExport(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err)
{
    const Arguments options = parseArguments(
        arguments, {"--codepage", "--translation-codepage", "--language"}, {}, "value");
    if (options.files.size() != 3)
        throw UsageError{"po-export needs SOURCE, TRANSLATION and OUTPUT.po (see --help)"};
    const std::string &source = options.files[0];
    const std::string &translation = options.files[1];
    const std::string &output = options.files[2];
    checkTablePath(source, "SOURCE");
    checkTablePath(translation, "TRANSLATION");
    if (!isPoPath(output))
        throw UsageError{"\"" + output + "\": OUTPUT must end in .po"};
    // Each table settles its page by itself. --codepage 1252 alone does not reach TRANSLATION,
    // which still takes the page of its own name or InitialCodePage, whereas in poImport the
    // second page falls back to the first.
    const int sourceCodePage =
        codePageFor(codePageOption(options, "--codepage"), source, InitialCodePage);
    const int translationCodePage = codePageFor(codePageOption(options, "--translation-codepage"),
                                                translation, InitialCodePage);
    if (!isCodePageSupported(sourceCodePage))
        throw UsageError{UnsupportedCodePageError(sourceCodePage).what()};
    if (!isCodePageSupported(translationCodePage))
        throw UsageError{UnsupportedCodePageError(translationCodePage).what()};
    const auto language = options.values.find("--language");
    // Written into the header as it is: anything else could add lines to it.
    if (language != options.values.end() && !isLanguageCode(language->second))
        throw UsageError{"--language takes a language code such as fr, pt_BR or sr@latin, not \"" +
                         language->second + "\""};

    // An explicit --language wins over OUTPUT's name: with --language pt_BR and an OUTPUT called
    // fr.po the header gets pt_BR. The name is consulted only when the option is absent.
    const TranslationExport result = exportTranslationFiles(
        output, {source, sourceCodePage}, {translation, translationCodePage},
        language != options.values.end() ? language->second : languageForPoPath(output));

    out << "entries: " << result.entries << '\n';
    // The texts in this list and the next are in the catalogue all the same; the command reports
    // them and still returns success.
    if (!result.lineBreakMismatches.empty())
        err << "mhstrings-cli: warning: translations that differ from their source in a "
               "leading or trailing line break, which msgfmt --check refuses: strings "
            << numberList(result.lineBreakMismatches) << '\n';
    if (!result.invalidUtf8.empty())
        err << "mhstrings-cli: warning: texts that are not valid UTF-8, which gettext's tools "
               "refuse: strings "
            << numberList(result.invalidUtf8) << '\n';
    return ExitSuccess;
}

} // namespace

bool isPoCommand(const std::string &command)
{
    return command == "po-import" || command == "po-export";
}

// The arguments must not be empty, and the caller is expected to have tested the command with
// isPoCommand: whatever is not "po-import" runs the export.
int runPoCommand(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err)
{
    // Errors reach the converter's one handler, which names them and gives the exit code.
    return arguments[0] == "po-import" ? poImport(arguments, out, err)
                                       : poExport(arguments, out, err);
}

bool isPoPath(const std::string &path)
{
    // The whole extension is compared, so a template called eng.pot is not a ".po" path and
    // po-export refuses it as OUTPUT.
    return fileExtension(path) == ".po";
}

} // namespace mhs
