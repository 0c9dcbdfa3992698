// Catalogues are read by PoReader, which accepts and refuses what gettext's parser does. The
// parts this program uses of an entry:
//
//   entry      := comment* ["#~"] ["msgctxt" string+] "msgid" string+
//                 ( "msgstr" string+ | "msgid_plural" string+ ("msgstr[" n "]" string+)+ )
//   comment    := "#:" reference* | "#," flag ("," flag)* | "#" text
//   reference  := file [":" line]       ; "guitext:N" names string N
//
// The header is the entry with an empty msgid and no msgctxt. A "domain" line, which would
// put the entries after it out of the catalogue's reach, is refused as msgfmt --check
// refuses it.

#include "poformat.h"

#include "poreader.h"

#include <charconv>

namespace mhs {

namespace {

// The import's rules beyond gettext's, once the whole catalogue has been read: the cells take
// UTF-8 only.
void checkUtf8Catalogue(const PoReader &reader, const std::string &name)
{
    const std::string &charset = reader.charset();
    if (!charset.empty() && charset != "UTF-8" && charset != "UTF8" && charset != "ASCII" &&
        charset != "US-ASCII" && charset != "CHARSET") {
        throw PoSyntaxError(name + ": the catalogue is in " + charset +
                            "; only UTF-8 catalogues can be read");
    }
    // Without a charset gettext checks nothing: the bytes are read as UTF-8, so they must be
    // UTF-8, as in a catalogue that names it.
    if (charset.empty() || charset == "CHARSET") {
        if (const std::optional<std::size_t> line = reader.firstNonUtf8Line()) {
            throw PoSyntaxError(name + ":" + std::to_string(*line) +
                                ": invalid multibyte sequence (a catalogue without a charset "
                                "in its header is read as UTF-8)");
        }
    }
}

} // namespace

std::optional<std::size_t> guitextReference(std::string_view file, std::size_t line)
{
    constexpr std::string_view prefix = "guitext";
    file = poTrimmed(file);
    if (line != static_cast<std::size_t>(-1)) {
        if (file == prefix)
            return line;
        return std::nullopt;
    }
    if (file.size() <= prefix.size() + 1 || file.substr(0, prefix.size()) != prefix ||
        file[prefix.size()] != ':')
        return std::nullopt;
    const std::string_view digits = poTrimmed(file.substr(prefix.size() + 1));
    std::size_t number = 0;
    const char *end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, number);
    if (digits.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return number;
}

void setPoEntry(PoEntry &entry, const PoMessage &message)
{
    if (message.context)
        entry.context.emplace().assign(*message.context);
    else
        entry.context.reset();
    entry.msgid.assign(message.msgid);
    entry.msgstr.assign(message.msgstr);
    entry.plural = message.plural;
    entry.fuzzy = message.fuzzy;
    entry.obsolete = message.obsolete;
    entry.references.clear();
    for (const PoMessage::Reference &reference : message.references) {
        if (const std::optional<std::size_t> number =
                guitextReference(reference.file, reference.line))
            entry.references.push_back(*number);
    }
}

void readPoMessages(const std::string &path, const std::string &name,
                    const std::function<void(const std::string &charset)> &charset,
                    const std::function<void(const PoMessage &)> &message)
{
    PoReader reader(name, charset, message);
    readFileInPieces(path, [&](std::string_view piece) { reader.feed(piece); });
    reader.finish();
}

void readUtf8PoMessages(const std::string &path,
                        const std::function<void(const PoMessage &)> &message)
{
    PoReader reader(path, {}, message);
    readFileInPieces(path, [&](std::string_view piece) { reader.feed(piece); });
    reader.finish();
    checkUtf8Catalogue(reader, path);
}

void readUtf8PoMessages(std::string_view bytes, const std::string &name,
                        const std::function<void(const PoMessage &)> &message)
{
    PoReader reader(name, {}, message);
    reader.feed(bytes);
    reader.finish();
    checkUtf8Catalogue(reader, name);
}

std::vector<PoEntry> readPoFile(const std::string &path)
{
    std::vector<PoEntry> entries;
    readUtf8PoMessages(
        path, [&](const PoMessage &message) { setPoEntry(entries.emplace_back(), message); });
    return entries;
}

std::vector<PoEntry> readPo(std::string_view bytes, const std::string &name)
{
    std::vector<PoEntry> entries;
    readUtf8PoMessages(bytes, name, [&](const PoMessage &message) {
        setPoEntry(entries.emplace_back(), message);
    });
    return entries;
}

} // namespace mhs
