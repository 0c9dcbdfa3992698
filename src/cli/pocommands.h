#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace mhs {

class StringTable;
struct Arguments;

// The translation commands of the batch converter.
extern const char *const PoCommandsUsage;

// True for "po-import" and "po-export".
bool isPoCommand(const std::string &command);
// Runs one of them on its arguments (the command first). The counts go to `out` and warnings
// to `err`; returns the exit code of success. Errors are thrown: UsageError, and the
// document layer's errors of files that cannot be read, parsed or written.
int runPoCommand(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err);

// True when convert's OUTPUT is a catalogue named ".po": the template under that name.
bool isPoPath(const std::string &path);

// The pieces that the commands reading tables share. A code page option's number (nothing
// when it was not given); throws UsageError when no conversion supports it.
std::optional<int> codePageOption(const Arguments &options, const std::string &name);
// The option's number, else the one a language code in the file's name sets, else `fallback`.
int codePageFor(const std::optional<int> &option, const std::string &path, int fallback);
// Throws UsageError "\"<path>\": <role> must end in .dat, .txt or .csv" for a file that is
// not a table.
void checkTablePath(const std::string &path, const std::string &role);
// The table in the file; throws FileError, also for a strings data file without strings.
StringTable readTable(const std::string &path, int codePage);

} // namespace mhs
