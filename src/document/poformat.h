#pragma once

#include "fileio.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mhs {

// One message of a translated catalogue as gettext reads it. Texts are the catalogue's
// UTF-8 bytes, unescaped.
struct PoEntry
{
    std::optional<std::string> context; // nothing when the entry has no msgctxt line
    std::string msgid;
    std::string msgstr; // the first form for a plural entry
    bool fuzzy = false;
    bool obsolete = false;
    bool plural = false;
    // The string numbers of its "guitext:N" references, in the order written; references to
    // other files are left out.
    std::vector<std::size_t> references;

    // The header entry: an empty msgid without a context.
    bool isHeader() const { return !context && msgid.empty(); }
};

// A catalogue that gettext's parser refuses, or one in a charset other than UTF-8. The
// message is gettext's, with the file name and line: "fr.po:12: syntax error".
class PoSyntaxError : public FileError
{
public:
    using FileError::FileError;
};

// The entries of a catalogue, header and obsolete entries included, in the file's order.
// Throws FileError when the file cannot be read and PoSyntaxError when it does not parse.
std::vector<PoEntry> readPoFile(const std::string &path);
// The same for the bytes of a catalogue; `name` stands for the file in messages.
std::vector<PoEntry> readPo(std::string_view bytes, const std::string &name);

// The string number that one reference of a "#:" line names, or nothing for another file.
// Takes gettext's two readings of "guitext:N": file "guitext" with line N, or (when a CR or
// blank follows the number) the whole reference as the file name without a line.
std::optional<std::size_t> guitextReference(std::string_view file, std::size_t line);

} // namespace mhs
