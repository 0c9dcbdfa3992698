#pragma once

#include "fileio.h"

#include <cstddef>
#include <functional>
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

// One message as gettext's parser gives it, before any rule of this program: the texts in the
// catalogue's own charset, every reference with its file name and line (NoLine for none).
// The views are valid only while the message is being handed over.
struct PoMessage
{
    static constexpr std::size_t NoLine = static_cast<std::size_t>(-1);
    struct Reference
    {
        std::string_view file;
        std::size_t line;
    };

    std::optional<std::string_view> context; // nothing when the entry has no msgctxt line
    std::string_view msgid;
    std::string_view msgstr; // the first form for a plural entry
    bool fuzzy = false;
    bool obsolete = false;
    bool plural = false;
    std::vector<Reference> references;

    // The rest of what the parser keeps, for the readers that need more than a translation.
    std::optional<std::string_view> msgidPlural;
    std::vector<std::string_view> forms;    // msgstr[0], msgstr[1], ...; the msgstr alone if none
    std::vector<std::string_view> flags;    // the words of its last "#," line (gettext forgets
                                            // those of an earlier one), in the order written
    std::vector<std::string_view> comments; // "# ..." lines, the first blank dropped
    std::vector<std::string_view> extractedComments; // "#. ..." lines, likewise
    std::optional<std::string_view> previousContext; // "#| msgctxt"
    std::optional<std::string_view> previousMsgid;   // "#| msgid"
    std::optional<std::string_view> previousMsgidPlural;
    std::size_t line = 0; // of its msgid keyword
};

// Reads the catalogue file at `path` a piece at a time with PoReader, which accepts and
// refuses what gettext's parser does: `charset` gets the charset that a header names (in
// capitals, empty when none) before the header is handed over, and `message` each message in
// the file's order, header and obsolete ones included. `name` stands for the file in
// messages. The file is read as readFileInPieces reads it: a regular file only, its name the
// bytes given. Throws FileError when it cannot be read and PoSyntaxError when the parser
// refuses it or it holds a "domain" directive; what was handed over counts for nothing then.
// The only reader of catalogues: the interface language's catalogues are read through it too.
void readPoMessages(const std::string &path, const std::string &name,
                    const std::function<void(const std::string &charset)> &charset,
                    const std::function<void(const PoMessage &)> &message);

// The same for a catalogue that the cells can take, which the translation import reads:
// refused also (at the end) when it is in a charset other than UTF-8, or names none and is
// not UTF-8. The path stands for the file in messages.
void readUtf8PoMessages(const std::string &path,
                        const std::function<void(const PoMessage &)> &message);
// The same for the bytes of a catalogue; `name` stands for the file in messages.
void readUtf8PoMessages(std::string_view bytes, const std::string &name,
                        const std::function<void(const PoMessage &)> &message);

// The entry that a message gives, its strings' storage reused.
void setPoEntry(PoEntry &entry, const PoMessage &message);

// The entries of a catalogue, header and obsolete entries included (an obsolete entry keeps
// its msgctxt), in the file's order. The file is read as readWholeFile reads it: a regular
// file only, its name the bytes given. Throws FileError when the file cannot be read and
// PoSyntaxError when it does not parse, holds a "domain" directive, or names no charset and
// is not UTF-8.
std::vector<PoEntry> readPoFile(const std::string &path);
// The same for the bytes of a catalogue; `name` stands for the file in messages.
std::vector<PoEntry> readPo(std::string_view bytes, const std::string &name);

// The string number that one reference of a "#:" line names, or nothing for another file.
// Takes gettext's two readings of "guitext:N": file "guitext" with line N, or (when a CR or
// blank follows the number) the whole reference as the file name without a line.
std::optional<std::size_t> guitextReference(std::string_view file, std::size_t line);

} // namespace mhs
