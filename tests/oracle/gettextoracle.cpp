/*
 * Reads the same catalogue bytes with libgettextpo and with PoReader and turns both results into
 * the same form, so that two readings can be compared as plain text. The gettext side writes the
 * bytes to a temporary file, catches errors through a handler that can jump out of the library,
 * and then walks the parsed messages. The PoReader side builds its lines in the message callback
 * while pieces are fed. Both must write the same labels in the same order with the same quoting.
 * The gettext path shares global state and therefore runs under a lock.
 */
#include "gettextoracle.h"

#include "poreader.h"

#include <gettext-po.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <unistd.h>

// The library keeps some strings of every catalogue it reads even after po_file_free; its
// allocations are left out of the leak check, which looks at this program's own.
#if defined(__SANITIZE_ADDRESS__)
#define MHS_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MHS_LSAN 1
#endif
#endif
#ifdef MHS_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace mhs::oracle {

namespace {

// Without the leak checker this is an empty struct, so callers can declare one in every build.
struct ScopedLeakCheckOff
{
#ifdef MHS_LSAN
    ScopedLeakCheckOff()
    {
        __lsan_disable();
    }
    ~ScopedLeakCheckOff()
    {
        __lsan_enable();
    }
#endif
};

struct Problem
{
    bool found = false;
    std::size_t line = 0;
    std::string text;
};

// The handler's callbacks take no user pointer, so the current read is reached through these
// globals. Both point at stack objects and are valid only while readFile runs.
Problem *currentProblem = nullptr;
std::jmp_buf *fatalJump = nullptr;

void onError(int severity, po_message_t, const char *, size_t lineno, size_t, int, const char *text)
{
    // Warnings do not refuse a catalogue. Only the first error is kept, since parsing may go on
    // after it and report more.
    if (severity != PO_SEVERITY_WARNING && !currentProblem->found) {
        currentProblem->found = true;
        currentProblem->line = lineno;
        currentProblem->text = text ? text : "";
        while (!currentProblem->text.empty() && currentProblem->text.back() == '\n')
            currentProblem->text.pop_back();
    }
    // The library requires that the handler never returns on a fatal error.
    if (severity == PO_SEVERITY_FATAL_ERROR)
        std::longjmp(*fatalJump, 1);
}

// For a problem with two places, only the first place and its text are recorded.
void onError2(int severity, po_message_t message1, const char *filename1, size_t lineno1,
              size_t column1, int multiline1, const char *text1, po_message_t, const char *, size_t,
              size_t, int, const char *)
{
    onError(severity, message1, filename1, lineno1, column1, multiline1, text1);
}

const po_xerror_handler handler = {onError, onError2};

// No object with a destructor lives in this frame, so the jump skips no cleanup.
po_file_t readFile(const char *path, Problem &problem)
{
    std::jmp_buf jump;
    currentProblem = &problem;
    fatalJump = &jump;
    po_file_t file = nullptr;
    // After a jump, setjmp returns 1 and the read is not repeated. The assignment was never
    // reached, so `file` is still null and the caller sees a refusal.
    if (setjmp(jump) == 0)
        file = po_file_read(path, &handler);
    return file;
}

// Gives printable ASCII only: a, newline, é in UTF-8 becomes "a\x0A\xC3\xA9" in quotes. Quotes and
// backslashes are escaped too, so field text cannot be mistaken for the labels around it.
std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == '"' || b == '\\' || b >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// An absent field gives none without quotes, which keeps it apart from a present but empty one,
// written as "".
std::string optionalText(const char *text)
{
    return text ? quoted(text) : std::string("none");
}

std::string optionalText(const std::optional<std::string_view> &text)
{
    return text ? quoted(*text) : std::string("none");
}

// The "-format" flags that hold for the message: the last word naming a format decides, as
// gettext's flag parser does ("no-", "possible-" and "impossible-" say it does not hold),
// and the word after "range:" is its value, never a flag.
std::string formatsOf(const std::vector<std::string_view> &flags)
{
    // One entry per known format: 0 is not mentioned, 1 holds, 2 is denied. Later flags overwrite
    // earlier ones.
    std::vector<int> state(formatNames().size(), 0);
    bool rangeValue = false;
    for (const std::string_view flag : flags) {
        const bool skip = rangeValue;
        // The word after "range:" is skipped even if it is "range:" itself, so it cannot start
        // another range.
        rangeValue = !rangeValue && flag == "range:";
        // The size test comes first because substr throws if size() - 7 wraps around for a shorter
        // flag.
        if (skip || flag.size() < 7 || flag.substr(flag.size() - 7) != "-format")
            continue;
        std::string_view name = flag;
        int value = 1;
        // At most one prefix is removed: "no-c-format" becomes "c-format" with value 2. A name
        // that is not in the list changes nothing.
        for (const std::string_view prefix : {"no-", "possible-", "impossible-"}) {
            if (name.substr(0, prefix.size()) == prefix) {
                name.remove_prefix(prefix.size());
                value = 2;
                break;
            }
        }
        for (std::size_t i = 0; i < formatNames().size(); ++i) {
            if (formatNames()[i] == name)
                state[i] = value;
        }
    }
    // Written in list order with a space after each name, as readUnlocked does, so the order of
    // the flags does not matter.
    std::string out;
    for (std::size_t i = 0; i < state.size(); ++i) {
        if (state[i] == 1)
            out += formatNames()[i] + " ";
    }
    return out;
}

std::string joinedComments(const std::vector<std::string_view> &lines)
{
    std::string out;
    for (const std::string_view line : lines) {
        out += line;
        out += '\n';
    }
    return out;
}

} // namespace

const std::vector<std::string> &formatNames()
{
    // Built once, on first use; the library's list ends with a null pointer.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const char *const *name = po_format_list(); *name; ++name)
            list.emplace_back(*name);
        return list;
    }();
    return names;
}

// The caller must hold the lock of readWithGettext, because readFile sets the globals.
static Reading readUnlocked(std::string_view bytes)
{
    char path[] = "/tmp/mhstrings-oracle-XXXXXX";
    const int descriptor = mkstemp(path);
    if (descriptor < 0)
        std::abort();
    // write may take fewer bytes than asked, so it is repeated from where it stopped. Failures
    // abort, so that a disk problem is not taken for a refused catalogue.
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            std::abort();
        written += static_cast<std::size_t>(n);
    }
    ::close(descriptor);

    Reading result;
    Problem problem;
    po_file_t file = readFile(path, problem);
    ::unlink(path);
    // The library can return a file even though it reported an error; that still counts as
    // refused, and the file must be freed here.
    if (!file || problem.found) {
        result.refused = true;
        result.errorLine = problem.line;
        result.error = problem.text;
        if (file)
            po_file_free(file);
        return result;
    }
    po_message_iterator_t iterator = po_message_iterator(file, nullptr);
    while (po_message_t m = po_next_message(iterator)) {
        std::string text = "ctxt=" + optionalText(po_message_msgctxt(m)) +
                           " id=" + quoted(po_message_msgid(m)) +
                           " plural=" + optionalText(po_message_msgid_plural(m)) + " forms=";
        if (po_message_msgid_plural(m)) {
            // The library returns null past the last plural form, which ends the loop.
            for (int i = 0; const char *form = po_message_msgstr_plural(m, i); ++i)
                text += quoted(form) + ",";
        } else {
            text += quoted(po_message_msgstr(m)) + ",";
        }
        text += std::string(" fuzzy=") + (po_message_is_fuzzy(m) ? "1" : "0") +
                " obsolete=" + (po_message_is_obsolete(m) ? "1" : "0") + " formats=";
        for (const std::string &name : formatNames()) {
            if (po_message_is_format(m, name.c_str()))
                text += name + " ";
        }
        text += " refs=";
        for (int i = 0; po_filepos_t position = po_message_filepos(m, i); ++i) {
            // The library gives -1 as the line of a reference without a line number; it is written
            // as "-", like NoLine in readWithReader.
            const std::size_t line = po_filepos_start_line(position);
            text +=
                quoted(po_filepos_file(position)) + ":" +
                (line == static_cast<std::size_t>(-1) ? std::string("-") : std::to_string(line)) +
                ",";
        }
        text += " comments=" + quoted(po_message_comments(m)) +
                " extracted=" + quoted(po_message_extracted_comments(m)) +
                " prev=" + optionalText(po_message_prev_msgctxt(m)) + "/" +
                optionalText(po_message_prev_msgid(m)) + "/" +
                optionalText(po_message_prev_msgid_plural(m));
        result.messages.push_back(std::move(text));
    }
    po_message_iterator_free(iterator);
    po_file_free(file);
    return result;
}

Reading readWithGettext(std::string_view bytes)
{
    // The parser keeps its state in globals: one read at a time.
    static std::mutex reading;
    const std::lock_guard<std::mutex> lock(reading);
    [[maybe_unused]] const ScopedLeakCheckOff leaksOff;
    // Its count of plural forms outlives a file and is reset only by a msgid_plural: one is
    // read first, so that every file is read as by a fresh msgfmt.
    readUnlocked("msgid \"a\"\nmsgid_plural \"b\"\n");
    return readUnlocked(bytes);
}

// `pieceSize` must be at least 1, or the feeding loop would not advance. Empty input goes straight
// to finish.
Reading readWithReader(std::string_view bytes, std::size_t pieceSize)
{
    Reading result;
    PoReader reader("fr.po", {}, [&](const PoMessage &m) {
        std::string text = "ctxt=" + optionalText(m.context) + " id=" + quoted(m.msgid) +
                           " plural=" + optionalText(m.msgidPlural) + " forms=";
        for (const std::string_view form : m.forms)
            text += quoted(form) + ",";
        text += std::string(" fuzzy=") + (m.fuzzy ? "1" : "0") +
                " obsolete=" + (m.obsolete ? "1" : "0") + " formats=" + formatsOf(m.flags);
        text += " refs=";
        for (const PoMessage::Reference &reference : m.references) {
            text += quoted(reference.file) + ":" +
                    (reference.line == PoMessage::NoLine ? std::string("-")
                                                         : std::to_string(reference.line)) +
                    ",";
        }
        text += " comments=" + quoted(joinedComments(m.comments)) +
                " extracted=" + quoted(joinedComments(m.extractedComments)) +
                " prev=" + optionalText(m.previousContext) + "/" + optionalText(m.previousMsgid) +
                "/" + optionalText(m.previousMsgidPlural);
        result.messages.push_back(std::move(text));
    });
    try {
        for (std::size_t at = 0; at < bytes.size(); at += pieceSize)
            reader.feed(bytes.substr(at, pieceSize));
        reader.finish();
    } catch (const PoSyntaxError &error) {
        // "fr.po:LINE: TEXT"
        const std::string what = error.what();
        // The file name given above and its colon take 6 characters. In "fr.po:12: bad" the next
        // colon is at 8, so the line is "12" and the text starts at 10.
        const std::size_t colon = what.find(':', 6);
        result.refused = true;
        result.errorLine = std::stoul(what.substr(6, colon - 6));
        result.error = what.substr(colon + 2);
        // Messages delivered before the error are dropped, because a refused reading from gettext
        // has none either.
        result.messages.clear();
    }
    return result;
}

} // namespace mhs::oracle
