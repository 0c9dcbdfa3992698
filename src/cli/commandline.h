#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace mhs {

// Exit codes of the batch converter.
enum ExitCode : int { ExitSuccess = 0, ExitFileError = 1, ExitUsageError = 2 };

// Runs the batch converter on its arguments (without the program name): "convert", "info",
// "--help" or "--version". Results go to `out`, one-line errors to `err`.
int runCommandLine(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err);

} // namespace mhs
