#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace mhs {

// The converter's update command: a translation carried over to a new version of its source.
extern const char *const UpdateCommandUsage;

// True for "update".
bool isUpdateCommand(const std::string &command);
// Runs it on its arguments (the command first). The counts and lists go to `out` and warnings
// to `err`; returns the exit code of success. Errors are thrown: UsageError, and the document
// layer's errors of files that cannot be read or written.
int runUpdateCommand(const std::vector<std::string> &arguments, std::ostream &out,
                     std::ostream &err);

} // namespace mhs
