#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mhs {

// A command line that cannot be run as given; the message says why.
struct UsageError
{
    std::string message;
};

// The words after a command: the options, each once, and the files in order.
struct Arguments
{
    std::map<std::string, std::string> values; // options with a value, by name
    std::set<std::string> flags;               // options without one that were given
    std::vector<std::string> files;

    bool has(const std::string &flag) const { return flags.count(flag) != 0; }
};

// Parses arguments[1..]: "--name VALUE" and "--name=VALUE" for the names in `withValue`, the
// names in `flags` alone, "--" ends the options, and a lone "-" or any other word is a file.
// `valueWord` names what a value option wants in the message when its value is missing
// ("--codepage needs a number"). Throws UsageError for an unknown option.
Arguments parseArguments(const std::vector<std::string> &arguments,
                         const std::vector<std::string> &withValue,
                         const std::vector<std::string> &flags, const char *valueWord);

// The number of a code page option, from MinCodePage to MaxCodePage; nothing when it was
// not given. Throws UsageError for anything else. Whether a conversion supports the number
// is the caller's to check.
std::optional<int> codePageArgument(const Arguments &arguments, const std::string &name);

} // namespace mhs
