#pragma once

#include "csvformat.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mhs {

class StringTable;

// The extension of a path's file name from its last ".", dot included, A-Z made small;
// empty when there is none (a leading dot does not start one: ".dat" has none).
std::string fileExtension(std::string_view path);
// The code page that a language code in a strings data file's name sets ("gtext_rus.dat"
// gives -1), or nothing.
std::optional<int> codePageForFileName(std::string_view path);

enum class FileKind { StringsData, Text, Template, Csv, Unknown };
FileKind fileKindForPath(std::string_view path);

// Readers: read the whole file, then decode. Nothing is returned for an empty strings data
// file. Throw FileError when the file cannot be read and UnsupportedCodePageError (before
// reading) for a number that no conversion supports.
std::optional<std::vector<std::string>> loadDatFile(const std::string &path, int codePage);
std::vector<std::string> loadTextFile(const std::string &path);
CsvContent loadCsvFile(const std::string &path);

// Writes the table in the format the extension names, atomically. Returns the kind written;
// Unknown means nothing was written. Throws FileError or UnsupportedCodePageError; a failed
// save leaves an existing file as it was.
FileKind saveFile(const std::string &path, const StringTable &table, int codePage);

} // namespace mhs
