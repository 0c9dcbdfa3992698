#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace mhs {

class StringTable;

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

} // namespace mhs
