#pragma once

#include "datformat.h"
#include "stringtable.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mhs {

// The extension of a path's file name from its last ".", dot included, A-Z made small;
// empty when there is none (a leading dot does not start one: ".dat" has none).
std::string fileExtension(std::string_view path);
// The code page that a language code in a strings data file's name sets ("gtext_rus.dat"
// gives -1), or nothing.
std::optional<int> codePageForFileName(std::string_view path);

// The name under which a translation of the table file `sourcePath` into `language` (a
// gettext code: "fr", "pt_BR") is proposed: the source's language code in its name replaced
// by the games' code for the language ("gtext_eng.dat" and "fr" give "gtext_fre.dat"), else
// the language before the extension ("text.dat" gives "text.fr.dat", "gtext_eng.dat" and
// "pt" give "gtext_eng.pt.dat"). The folder stays; an empty language changes nothing.
std::string translationFileName(std::string_view sourcePath, std::string_view language);

enum class FileKind { StringsData, Text, Template, Csv, Unknown };
FileKind fileKindForPath(std::string_view path);
// The kind a save under `path` writes: a catalogue name (.po) gets the template, which is
// what a new catalogue starts from.
FileKind fileKindToSave(std::string_view path);

// What a save lost, or a load took on trust, that the formats allow: for the caller to warn
// about. String numbers are rows of the table.
struct FileNotes
{
    // Strings data: characters written as "?", and texts cut at a zero byte.
    DatLosses dat;
    // Strings data: a table without strings gives an empty file, which no loader takes.
    bool emptyStringsData = false;
    // Text: strings with a line break, which come back as several.
    std::vector<std::size_t> lineBreaks;
    std::size_t lineBreaksNotListed = 0;
    // CSV read: the separator its title record gave (see CsvContent).
    char csvSeparator = ',';
    // Template: texts that are not valid UTF-8, which gettext's tools refuse; and strings
    // holding U+FFFD where a strings data input's decoding met bytes it could not read
    // (`undecodable` such characters in all).
    std::vector<std::size_t> invalidUtf8;
    std::size_t invalidUtf8NotListed = 0;
    std::vector<std::size_t> replacements;
    std::size_t replacementsNotListed = 0;
    std::size_t undecodable = 0;
};

// Reads the file in the format its extension names (.dat decoded with `codePage`, .txt,
// .csv) into a table, reading the whole file first. The titles are those of `current`, the
// table the result replaces, except that a strings data or text file clears the number cell
// (as New does) and a CSV file's title record sets both. Nothing for an empty strings data
// file or an extension of no readable kind. Throws FileError when the file cannot be read and
// UnsupportedCodePageError (before reading) for a number that no conversion supports.
// With `notes`, says how the file was read (the CSV separator).
std::optional<StringTable> loadFile(const std::string &path, int codePage,
                                    const StringTable &current, FileNotes *notes = nullptr);

// Characters that the code page cannot hold: written as "?" (as the editor does), or the
// save refused with nothing written.
enum class Unencodables { Replace, Refuse };

struct SaveResult
{
    FileKind kind = FileKind::Unknown;
    bool written = false; // false for Unknown, and for unencodable characters refused
    FileNotes notes;
};

// The strings whose text a file of `kind` cannot hold as it is, ascending: for text those
// with a line break (read back as several strings, every later one numbered differently),
// for strings data those with a zero byte (which ends a string there). None for the others.
std::vector<std::size_t> stringsTheFormatAlters(FileKind kind, const StringTable &table);

// Writes the table in the format the extension names, atomically, and says what the format
// lost. Unknown means nothing was written. Throws FileError or UnsupportedCodePageError; a
// failed save leaves an existing file as it was.
SaveResult saveFile(const std::string &path, const StringTable &table, int codePage,
                    Unencodables unencodables = Unencodables::Replace);

// A conversion of a file of any size keeps the first few strings of each kind of loss, as
// many as the messages name, and counts the others: a list of every one would grow with the
// file.
inline constexpr std::size_t ListedLosses = 10;
void keepListedLosses(FileNotes &notes, std::size_t listed = ListedLosses);

// The notes in words, for a user of the converter: one line per kind of loss, without the
// unencodable characters (listed apart, see unencodableLines). `path` names the file.
std::vector<std::string> noteMessages(const FileNotes &notes, const std::string &path);
// "string 3: 'Ж' (U+0416), '♪' (U+266A)" for each of the first `limit` strings.
std::vector<std::string> unencodableLines(const std::vector<UnencodableString> &strings,
                                          std::size_t limit = 10);

} // namespace mhs
