/*
 * Sorts the words of a command line into flags, options with values and files, and turns a stored
 * value into a number on request. Parsing keeps values as plain text, so a bad number is found
 * only when codePageArgument is called for that option.
 */
#include "arguments.h"

#include "codepage.h"

#include <algorithm>
#include <charconv>

namespace mhs {

Arguments parseArguments(const std::vector<std::string> &arguments,
                         const std::vector<std::string> &withValue,
                         const std::vector<std::string> &flags, const char *valueWord)
{
    const auto listed = [](const std::vector<std::string> &names, const std::string &name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    Arguments parsed;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        // An empty word is shorter than two characters too, so it counts as a file.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            parsed.files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (listed(flags, argument)) {
            parsed.flags.insert(argument);
            continue;
        }
        // Without "=", find gives npos and substr returns the whole word.
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        if (!listed(withValue, name))
            throw UsageError{"unknown option \"" + argument + "\""};
        if (equals != std::string::npos) {
            parsed.values[name] = argument.substr(equals + 1);
        } else {
            if (i + 1 == arguments.size())
                throw UsageError{name + " needs a " + valueWord};
            // The next word is taken unseen, even one that starts with "-", as in "--codepage -1".
            // A repeated option keeps its last value.
            parsed.values[name] = arguments[++i];
        }
    }
    return parsed;
}

std::optional<int> codePageArgument(const Arguments &arguments, const std::string &name)
{
    const auto found = arguments.values.find(name);
    if (found == arguments.values.end())
        return std::nullopt;
    const std::string &value = found->second;
    int number = 0;
    const char *end = value.data() + value.size();
    const auto [ptr, ec] = std::from_chars(value.data(), end, number);
    // "850x" stops from_chars before the end, and a number too large for int sets ec. A leading
    // space or "+" is refused too.
    if (value.empty() || ec != std::errc() || ptr != end || number < MinCodePage ||
        number > MaxCodePage) {
        throw UsageError{name + " needs a number from " + std::to_string(MinCodePage) + " to " +
                         std::to_string(MaxCodePage) + ", not \"" + value + "\""};
    }
    return number;
}

} // namespace mhs
