#pragma once

#include "poformat.h"
#include "stringtable.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mhs {

struct TranslationImportOptions
{
    bool applyFuzzy = false; // fuzzy entries are skipped unless asked for
    // The code page the result will be saved with; characters it cannot hold are counted.
    // Nothing, 0 or 65001: UTF-8, which holds everything. Under -1, the Russian encoding,
    // a translation is also checked as the game draws it: its look-alike letters are the
    // Latin letters they save as ("%с" is the directive "%c").
    std::optional<int> codePage;
    // The code page the source was read with. Under -1 a msgid typed with Latin letters is
    // the source text that holds their look-alikes ("Murkhold" is "Мurkhоld").
    int sourceCodePage = 0;
};

// What an import did. Counts of strings unless said otherwise.
struct TranslationImportCounts
{
    std::size_t translated = 0;   // strings that got a translation from the catalogue
    std::size_t untranslated = 0; // strings of the source that got none
    std::size_t fuzzy = 0;        // fuzzy entries with a translation (entries), applied or not
    std::size_t moved = 0;        // entries applied by their text, their references stale
    std::size_t stale = 0;        // entries whose references and text match no string
    std::size_t conflicts = 0;    // strings that two entries translate differently
    std::size_t unencodable = 0;  // translated strings the code page cannot hold
    std::size_t plural = 0;       // plural entries, skipped (entries)
    // Entries that translate the empty text, passed over: an empty string never changes.
    std::size_t emptySource = 0;
    // Translated strings whose printf directives differ from their source's (applied).
    std::size_t placeholders = 0;
};

struct TranslationImport
{
    StringTable texts; // the translated table
    TranslationImportCounts counts;
    std::vector<std::size_t> conflictStrings;    // ascending
    std::vector<std::size_t> unencodableStrings; // ascending
    std::vector<std::size_t> placeholderStrings; // ascending
};

// Applies catalogue entries to `source`, the table the template was made from. Without
// `onto` untranslated strings keep the source's texts; with it the result starts from
// `onto`'s texts (an existing translation; strings it lacks take the source's), and the
// source serves only to check the references.
//
// The rules: a plain entry applies to the strings its references name while they hold its
// msgid, else to every string whose text is its msgid (moved), else to none (stale). An
// entry with the context "guitext:N" applies to string N while N holds its msgid (and to its
// references while they do), whether it has references or not and even when obsolete (as
// msgmerge leaves it); it comes before the plain entry for those strings, which is no
// conflict, and when it has no translation (or is fuzzy and not applied) it keeps them as
// they are. Other obsolete entries, the header and empty translations change nothing; the
// empty text is never translated. Where two entries of one kind translate a string
// differently, the first wins (conflicts). Translations whose printf directives differ from
// the source's are applied and listed.
TranslationImport applyTranslation(const StringTable &source, const std::vector<PoEntry> &entries,
                                   const TranslationImportOptions &options,
                                   const StringTable *onto = nullptr);
// The same for a catalogue file. Throws FileError or PoSyntaxError; nothing is applied then.
TranslationImport importTranslationFile(const StringTable &source, const std::string &poPath,
                                        const TranslationImportOptions &options,
                                        const StringTable *onto = nullptr);

struct TranslationExport
{
    std::string bytes; // the catalogue, unless it was handed on
    std::size_t entries = 0;
    // Strings only the translation has (numbers past the source's end): not written.
    std::size_t translationOnly = 0;
    // Strings whose source and translation differ in a leading or trailing line break, which
    // msgfmt --check-format refuses; they are written all the same, ascending.
    std::vector<std::size_t> lineBreakMismatches;
    // Strings whose source or translation is not valid UTF-8, which gettext's tools (and the
    // import) refuse; written as they are all the same, ascending.
    std::vector<std::size_t> invalidUtf8;
};

// A catalogue of `source` with the translations of `translation` (same numbering): the
// template's header (with "Language:" unless `language` is empty) and its grouping, strings
// grouped when they share both texts. A translation that is empty or equal to its source
// text gives an empty msgstr; with `translationCodePage` -1, the Russian encoding, equal as
// the game draws it (the look-alike letters as the Latin letters they save as). Groups that share a
// source text but not the translation get the context "guitext:N" after the first, N their first
// string. The bytes are handed to `sink` in order, a few megabytes at a time, and not kept.
// With `previous` (the source's numbering), a translation that is to be reviewed after the
// source changed has there the source text it was made for: its entry is "#, fuzzy" with
// that text as "#| msgid", as msgmerge --previous writes it; an empty text marks none.
TranslationExport writeTranslation(const StringTable &source, const StringTable &translation,
                                   std::string_view creationDate, std::string_view language,
                                   const std::function<void(std::string_view)> &sink,
                                   int translationCodePage = 0,
                                   const StringTable *previous = nullptr);
// The same, with the bytes kept in the result.
TranslationExport writeTranslation(const StringTable &source, const StringTable &translation,
                                   std::string_view creationDate, std::string_view language,
                                   int translationCodePage = 0);
// The same, dated now, written to `path` atomically. Throws FileError.
TranslationExport exportTranslationFile(const std::string &path, const StringTable &source,
                                        const StringTable &translation, std::string_view language,
                                        int translationCodePage = 0,
                                        const StringTable *previous = nullptr);

// Two tables paired by number whose string counts differ: after a game update the same
// number names another string, so a pairing would put translations on the wrong strings.
class TableLengthError : public FileError
{
public:
    using FileError::FileError;
};
// Throws TableLengthError naming both files and counts unless the counts are equal.
void checkSameLength(const std::string &sourcePath, std::size_t sourceStrings,
                     const std::string &otherPath, std::size_t otherStrings);

// A table file to read a piece at a time: .dat (read with `codePage`), .txt or .csv.
struct TableFile
{
    std::string path;
    int codePage = 0;
};
// exportTranslationFile for two table files, read a piece at a time side by side: only the
// distinct pairs of texts are kept, never a table. Throws FileError, also for a strings data
// file without strings ("\"<path>\" holds no strings"), and TableLengthError when the two
// hold different numbers of strings; nothing is written then.
TranslationExport exportTranslationFiles(const std::string &path, const TableFile &source,
                                         const TableFile &translation, std::string_view language);

// The language code that a catalogue's file name gives: "fr.po", "pt_BR.po" and
// "mhstrings.fr.po" name one; otherwise an empty text.
std::string languageForPoPath(std::string_view path);
// A catalogue's language: its header's "Language:" field when that is a language code, else
// the one its file name gives; empty when neither says.
std::string catalogueLanguage(const std::vector<PoEntry> &entries, std::string_view path);
// Whether `name` has the shape of a gettext language code: "fr", "pt_BR", "sr@latin".
bool isLanguageCode(std::string_view name);

} // namespace mhs
