#pragma once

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

enum class FileKind { StringsData, Text, Template, Csv, Unknown };
FileKind fileKindForPath(std::string_view path);

// Reads the file in the format its extension names (.dat decoded with `codePage`, .txt,
// .csv) into a table, reading the whole file first. The titles are those of `current`, the
// table the result replaces, except that a strings data or text file clears the number cell
// (as New does) and a CSV file's title record sets both. Nothing for an empty strings data
// file or an extension of no readable kind. Throws FileError when the file cannot be read and
// UnsupportedCodePageError (before reading) for a number that no conversion supports.
std::optional<StringTable> loadFile(const std::string &path, int codePage,
                                    const StringTable &current);

// Writes the table in the format the extension names, atomically. Returns the kind written;
// Unknown means nothing was written. Throws FileError or UnsupportedCodePageError; a failed
// save leaves an existing file as it was.
FileKind saveFile(const std::string &path, const StringTable &table, int codePage);

} // namespace mhs
