// Translated catalogues are read by gettext's own parser (libgettextpo), so that a file is
// accepted exactly when the gettext tools accept it. The parts this reader uses:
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

#include "utf8.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <gettext-po.h>

#include <algorithm>
#include <charconv>
#include <csetjmp>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace mhs {

namespace {

// The first error of the read in progress, on this thread.
struct ReadProblem
{
    bool found = false;
    std::size_t line = static_cast<std::size_t>(-1);
    std::string text;
};

thread_local ReadProblem *currentProblem = nullptr;
thread_local std::jmp_buf *fatalJump = nullptr;

void poError(int severity, po_message_t, const char *, size_t lineno, size_t, int, const char *text)
{
    if (severity != PO_SEVERITY_WARNING && currentProblem && !currentProblem->found) {
        currentProblem->found = true;
        currentProblem->line = lineno;
        currentProblem->text = text ? text : "";
        while (!currentProblem->text.empty() && currentProblem->text.back() == '\n')
            currentProblem->text.pop_back();
    }
    // The library requires that the handler never returns on a fatal error.
    if (severity == PO_SEVERITY_FATAL_ERROR && fatalJump)
        std::longjmp(*fatalJump, 1);
}

void poError2(int severity, po_message_t message1, const char *filename1, size_t lineno1,
              size_t column1, int multiline1, const char *text1, po_message_t, const char *, size_t,
              size_t, int, const char *)
{
    poError(severity, message1, filename1, lineno1, column1, multiline1, text1);
}

const po_xerror_handler poHandler = {poError, poError2};

// The jump target lives in this frame only, which holds no object with a destructor, so the
// jump skips nothing that needed cleaning up (what the library allocated for the broken
// file is lost, which is rare and small).
po_file_t readWithLibrary(const char *path, ReadProblem &problem)
{
    std::jmp_buf jump;
    currentProblem = &problem;
    fatalJump = &jump;
    po_file_t file = nullptr;
    if (setjmp(jump) == 0)
        file = po_file_read(path, &poHandler);
    fatalJump = nullptr;
    currentProblem = nullptr;
    return file;
}

struct PoFileFree
{
    void operator()(po_file_t file) const { po_file_free(file); }
};
struct IteratorFree
{
    void operator()(po_message_iterator_t iterator) const { po_message_iterator_free(iterator); }
};

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n\f\v";
    const std::size_t start = text.find_first_not_of(blanks);
    if (start == std::string_view::npos)
        return {};
    return text.substr(start, text.find_last_not_of(blanks) - start + 1);
}

// The charset that the header's Content-Type names, or an empty text.
std::string headerCharset(const char *header)
{
    if (!header)
        return {};
    std::unique_ptr<char, decltype(&std::free)> field(po_header_field(header, "Content-Type"),
                                                      &std::free);
    if (!field)
        return {};
    std::string_view value = field.get();
    const std::size_t at = value.find("charset=");
    if (at == std::string_view::npos)
        return {};
    value = value.substr(at + 8);
    value = value.substr(0, value.find_first_of("; \t"));
    std::string charset(trimmed(value));
    for (char &c : charset) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return charset;
}

// The line (from 1) that holds the byte at `at`.
std::size_t lineOf(std::string_view bytes, std::size_t at)
{
    return 1 + static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + at, '\n'));
}

// Refuses a "domain" directive: every other line of a catalogue starts with a keyword, a
// quote or "#", so a line whose first word is "domain" is one.
void refuseDomains(std::string_view bytes, const std::string &name)
{
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = trimmed(bytes.substr(start, end - start));
        constexpr std::string_view keyword = "domain";
        if (line.substr(0, keyword.size()) == keyword &&
            (line.size() == keyword.size() || line[keyword.size()] == ' ' ||
             line[keyword.size()] == '\t' || line[keyword.size()] == '"')) {
            throw PoSyntaxError(name + ":" + std::to_string(lineOf(bytes, start)) + ": '" +
                                std::string(line) +
                                "' directive: the catalogue must hold one domain only");
        }
        start = end + 1;
    }
}

// `bytes` are the file's at `path`, for the checks the library does not make.
std::vector<PoEntry> parse(const std::string &path, std::string_view bytes, const std::string &name)
{
    refuseDomains(bytes, name);
    std::vector<PoEntry> entries;
    readPoMessages(
        path, name,
        [&](const std::string &charset) {
            // The library hands over the file's bytes unconverted; the cells take UTF-8 only.
            if (!charset.empty() && charset != "UTF-8" && charset != "UTF8" && charset != "ASCII" &&
                charset != "US-ASCII" && charset != "CHARSET") {
                throw PoSyntaxError(name + ": the catalogue is in " + charset +
                                    "; only UTF-8 catalogues can be read");
            }
            // Without a charset the library checks nothing: the bytes are read as UTF-8, so
            // they must be UTF-8, as a catalogue that names it.
            if ((charset.empty() || charset == "CHARSET") && !isValidUtf8(bytes)) {
                std::size_t at = 0;
                std::size_t length = 0;
                while (codePointAt(bytes, at, length) >= 0)
                    at += length;
                throw PoSyntaxError(name + ":" + std::to_string(lineOf(bytes, at)) +
                                    ": invalid multibyte sequence (a catalogue without a charset "
                                    "in its header is read as UTF-8)");
            }
        },
        [&](const PoMessage &message) {
            PoEntry entry;
            if (message.context)
                entry.context = std::string(*message.context);
            entry.msgid = message.msgid;
            entry.msgstr = message.msgstr;
            entry.plural = message.plural;
            entry.fuzzy = message.fuzzy;
            entry.obsolete = message.obsolete;
            for (const PoMessage::Reference &reference : message.references) {
                if (const std::optional<std::size_t> number =
                        guitextReference(reference.file, reference.line))
                    entry.references.push_back(*number);
            }
            entries.push_back(std::move(entry));
        });
    return entries;
}

} // namespace

std::optional<std::size_t> guitextReference(std::string_view file, std::size_t line)
{
    constexpr std::string_view prefix = "guitext";
    file = trimmed(file);
    if (line != static_cast<std::size_t>(-1)) {
        if (file == prefix)
            return line;
        return std::nullopt;
    }
    if (file.size() <= prefix.size() + 1 || file.substr(0, prefix.size()) != prefix ||
        file[prefix.size()] != ':')
        return std::nullopt;
    const std::string_view digits = trimmed(file.substr(prefix.size() + 1));
    std::size_t number = 0;
    const char *end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, number);
    if (digits.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return number;
}

void readPoMessages(const std::string &path, const std::string &name,
                    const std::function<void(const std::string &charset)> &charset,
                    const std::function<void(const PoMessage &)> &message)
{
    ReadProblem problem;
    std::unique_ptr<struct po_file, PoFileFree> file;
    {
        // The library's parser keeps its state in globals: one read at a time.
        static std::mutex reading;
        const std::lock_guard<std::mutex> lock(reading);
        file.reset(readWithLibrary(path.c_str(), problem));
    }
    // A catalogue with errors is refused as msgfmt refuses it: what the library made of the
    // broken part cannot be trusted.
    if (!file || problem.found) {
        std::string text = name;
        if (problem.line != PoMessage::NoLine)
            text += ":" + std::to_string(problem.line);
        text += ": " + (problem.text.empty() ? std::string("not a PO file") : problem.text);
        throw PoSyntaxError(text);
    }
    charset(headerCharset(po_file_domain_header(file.get(), nullptr)));

    PoMessage view;
    std::unique_ptr<struct po_message_iterator, IteratorFree> iterator(
        po_message_iterator(file.get(), nullptr));
    while (po_message_t next = po_next_message(iterator.get())) {
        const char *context = po_message_msgctxt(next);
        view.context = context ? std::optional<std::string_view>(context) : std::nullopt;
        view.msgid = po_message_msgid(next);
        view.plural = po_message_msgid_plural(next) != nullptr;
        const char *msgstr =
            view.plural ? po_message_msgstr_plural(next, 0) : po_message_msgstr(next);
        view.msgstr = msgstr ? msgstr : "";
        view.fuzzy = po_message_is_fuzzy(next) != 0;
        view.obsolete = po_message_is_obsolete(next) != 0;
        view.references.clear();
        for (int i = 0; po_filepos_t position = po_message_filepos(next, i); ++i)
            view.references.push_back({po_filepos_file(position), po_filepos_start_line(position)});
        message(view);
    }
}

std::vector<PoEntry> readPoFile(const std::string &path)
{
    // Read by the file layer, as every other input: a regular file only (a FIFO or a device
    // would hang the library or never end), its name the bytes given, the system's reason
    // in the message. The library then reads the copy.
    return readPo(readWholeFile(path), path);
}

std::vector<PoEntry> readPo(std::string_view bytes, const std::string &name)
{
    // The library reads files only.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/mhstrings-XXXXXX.po"));
    if (!file.open() ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !file.flush()) {
        throw FileError("Unable to create file \"" + file.fileName().toStdString() +
                        "\": " + file.errorString().toStdString());
    }
    return parse(QFile::encodeName(file.fileName()).toStdString(), bytes, name);
}

} // namespace mhs
