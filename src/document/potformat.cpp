#include "potformat.h"

#include "parallel.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <iterator>

namespace mhs {

namespace {

struct TimeStyle
{
    bool padHours = true;
    QString separator = QStringLiteral(":");
};

// The hour padding and the separator between hours and minutes, taken from the locale's
// short time format: "HH:mm" pads the hours, "h:mm AP" does not. Quoted literals count as
// their text ("''" is one quote); a separator that holds letters gives the colon.
TimeStyle timeStyle(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    TimeStyle style;
    qsizetype pos = 0;
    bool quoted = false;
    while (pos < format.size()) {
        const QChar c = format.at(pos);
        if (c == u'\'') {
            // A doubled quote flips this twice and so leaves the state as it was; an "h" inside a
            // quoted word is passed over.
            quoted = !quoted;
        } else if (!quoted && (c == u'h' || c == u'H')) {
            break;
        }
        ++pos;
    }
    if (pos == format.size())
        return style; // no hours in the format: keep the usual style
    qsizetype run = 0;
    while (pos < format.size() && format.at(pos).toLower() == u'h') {
        ++run;
        ++pos;
    }
    style.padHours = run >= 2;

    QString separator;
    quoted = false;
    while (pos < format.size()) {
        const QChar c = format.at(pos);
        if (c == u'\'') {
            if (pos + 1 < format.size() && format.at(pos + 1) == u'\'') {
                separator += c;
                ++pos;
            } else {
                quoted = !quoted;
            }
        } else if (!quoted && c == u'm') {
            // Stopping here leaves pos below the format's size, which is how the last test knows
            // that minutes do follow the hours.
            break;
        } else {
            separator += c;
        }
        ++pos;
    }
    // A word such as the "h" of "HH 'h' mm" is no separator for a date in a file header.
    separator = separator.trimmed();
    const bool punctuation = std::all_of(separator.cbegin(), separator.cend(),
                                         [](QChar c) { return !c.isLetterOrNumber(); });
    // all_of holds for an empty range, so a format such as "HHmm" needs the emptiness test to keep
    // the colon.
    if (pos < format.size() && !separator.isEmpty() && punctuation)
        style.separator = separator;
    return style;
}

// N counts the literal's closing null, which is left out. The result is the place for the next
// write.
template <std::size_t N> char *writeLiteral(char *to, const char (&text)[N])
{
    std::memcpy(to, text, N - 1);
    return to + N - 1;
}

// The text with its backslashes, quotes and line breaks escaped, written at `to`, which has
// room for twice its bytes. A byte at a time: a search for the next special byte costs more
// on short texts than it saves.
char *writeEscaped(char *to, std::string_view text)
{
    for (const char c : text) {
        char escape;
        switch (c) {
        case '\\':
            escape = '\\';
            break;
        case '"':
            escape = '"';
            break;
        case '\n':
            escape = 'n';
            break;
        case '\r':
            escape = 'r';
            break;
        default:
            *to++ = c;
            // Goes on with the next byte of the text, past the two writes that make an escape
            // pair.
            continue;
        }
        *to++ = '\\';
        *to++ = escape;
    }
    return to;
}

// Grows the output to the worst case, then cuts it to what was written: with 10 bytes there and
// a"b to add, it goes to 16 and back to 14. The text must not be a view into out, as the resize
// may move those bytes.
void appendEscaped(std::string &out, std::string_view text)
{
    const std::size_t start = out.size();
    out.resize(start + 2 * text.size());
    out.resize(static_cast<std::size_t>(writeEscaped(out.data() + start, text) - out.data()));
}

} // namespace

// The hour is QTime's, 0 to 23, also where the locale has a 12-hour clock, so AM and PM are not
// needed: "h:mm AP" gives 14:07:09 in the afternoon and 9:07:09 in the morning.
std::string potCreationDate(const QDateTime &when, const QLocale &locale)
{
    const TimeStyle style = timeStyle(locale);
    const QDate date = when.date();
    const QTime time = when.time();
    const QChar zero = u'0';
    QString result = QStringLiteral("%1-%2-%3 %4")
                         .arg(date.year(), 4, 10, zero)
                         .arg(date.month(), 2, 10, zero)
                         .arg(date.day(), 2, 10, zero)
                         .arg(time.hour(), style.padHours ? 2 : 1, 10, zero);
    // Appended rather than passed to arg, so a percent sign in it is not read as a place marker.
    result += style.separator;
    result += QStringLiteral("%1").arg(time.minute(), 2, 10, zero);
    result += style.separator;
    result += QStringLiteral("%1").arg(time.second(), 2, 10, zero);
    return result.toStdString();
}

// The hash only narrows the search and the byte comparison decides, so different texts with the
// same hash stay apart. The texts A, B, A give firsts 0, 1 and next 2, none, none.
StringGroups groupEqualTexts(const StringTable &texts)
{
    const std::hash<std::string_view> hashOf;
    return groupStrings(
        texts.size(), [&](std::size_t i) { return hashOf(texts[i]); },
        [&](std::size_t i, std::size_t j) { return texts[i] == texts[j]; });
}

void appendPoHeader(std::string &out, std::string_view creationDate, std::string_view language)
{
    // The empty msgid marks the header. An escaped \\n puts a backslash and an n into the file as
    // part of the header's text, while \r\n ends a line of the file itself.
    out += "msgid \"\"\r\n"
           "msgstr \"\"\r\n"
           "\"Project-Id-Version: \\n\"\r\n"
           "\"POT-Creation-Date: ";
    out += creationDate;
    out += "\\n\"\r\n"
           "\"PO-Revision-Date: \\n\"\r\n"
           "\"Last-Translator: \\n\"\r\n"
           "\"Language-Team: \\n\"\r\n";
    if (!language.empty()) {
        out += "\"Language: ";
        appendEscaped(out, language);
        out += "\\n\"\r\n";
    }
    out += "\"MIME-Version: 1.0\\n\"\r\n"
           "\"Content-Type: text/plain; charset=utf-8\\n\"\r\n"
           // On purpose, the header's last line ends with a lone LF and the empty line after
           // it with CR LF: the templates already exchanged are laid out so, and a new one of
           // the same table compares equal to them byte for byte.
           "\"Content-Transfer-Encoding: 8bit\\n\"\n"
           "\r\n";
}

namespace {

template <typename Link>
void appendEntry(std::string &out, const std::vector<Link> &next, std::size_t first,
                 std::string_view context, std::string_view msgid, std::string_view msgstr,
                 std::string_view previous)
{
    // The references go through a small buffer of their own, as a group's size is not known
    // before its links are followed.
    char references[512];
    constexpr std::size_t MostPerReference = 32; // " guitext:" and twenty digits
    char *at = writeLiteral(references, "#: guitext:");
    at = std::to_chars(at, std::end(references), first).ptr;
    for (Link i = next[first]; i != static_cast<Link>(-1); i = next[i]) {
        if (static_cast<std::size_t>(std::end(references) - at) < MostPerReference) {
            out.append(references, at);
            at = references;
        }
        at = writeLiteral(at, " guitext:");
        at = std::to_chars(at, std::end(references), i).ptr;
    }
    out.append(references, at);

    const std::size_t start = out.size();
    out.resize(start + 2 * (context.size() + msgid.size() + msgstr.size() + previous.size()) + 128);
    char *to = out.data() + start;
    if (!previous.empty()) {
        to = writeLiteral(to, "\r\n#, fuzzy\r\n#| msgctxt \"\"\r\n#| msgid \"");
        to = writeEscaped(to, previous);
        *to++ = '"';
    }
    to = writeLiteral(to, "\r\nmsgctxt \"");
    to = writeEscaped(to, context);
    to = writeLiteral(to, "\"\r\nmsgid \"");
    to = writeEscaped(to, msgid);
    to = writeLiteral(to, "\"\r\nmsgstr \"");
    to = writeEscaped(to, msgstr);
    // On purpose, as the header's last line: the msgstr line ends with a lone LF, the empty
    // line after the entry with CR LF.
    to = writeLiteral(to, "\"\n\r\n");
    out.resize(static_cast<std::size_t>(to - out.data()));
}

} // namespace

void appendPoEntry(std::string &out, const std::vector<std::size_t> &next, std::size_t first,
                   std::string_view context, std::string_view msgid, std::string_view msgstr,
                   std::string_view previous)
{
    appendEntry(out, next, first, context, msgid, msgstr, previous);
}

void appendPoEntry(std::string &out, const std::vector<std::uint32_t> &next, std::size_t first,
                   std::string_view context, std::string_view msgid, std::string_view msgstr,
                   std::string_view previous)
{
    appendEntry(out, next, first, context, msgid, msgstr, previous);
}

void writePoEntries(std::size_t count, const std::function<void(std::size_t, std::size_t)> &prepare,
                    const std::function<void(std::size_t, std::string &)> &entry,
                    const std::function<void(std::string_view)> &sink)
{
    constexpr std::size_t EntriesPerPart = 16384;
    // At least one part: with none, begin would not advance and the loop would not end.
    const std::size_t parts = std::max(std::size_t(1), partsFor(count, EntriesPerPart));
    std::vector<std::string> out(parts);
    PartThreads threads;
    for (std::size_t begin = 0; begin < count; begin += parts * EntriesPerPart) {
        const std::size_t end = std::min(count, begin + parts * EntriesPerPart);
        prepare(begin, end);
        runPartsInto(threads, out, [&](std::size_t part, std::string &entries) {
            // The buffers are reused, so the previous batch's entries must go first, also in a
            // part that gets no entries this time.
            entries.clear();
            // With 4 parts and 100000 entries the second batch starts at 65536: two full parts,
            // 1696 entries in the third and none in the fourth, whose loop does not run.
            const std::size_t last = std::min(end, begin + (part + 1) * EntriesPerPart);
            for (std::size_t j = begin + part * EntriesPerPart; j < last; ++j)
                entry(j, entries);
        });
        // Each part holds a run that follows the previous part's, so this order is the entries'
        // order however the threads finished.
        for (const std::string &entries : out) {
            if (!entries.empty())
                sink(entries);
        }
    }
}

std::size_t poSizeEstimate(const StringTable &texts)
{
    // A repeated text counts in full each time, though it adds only a reference to its group's
    // entry, and escapes are not counted. Texts of 5 and 10 bytes give 565. A poor estimate costs
    // memory or a reallocation but does not change the output.
    std::size_t estimate = 450;
    for (std::string_view text : texts)
        estimate += text.size() + 50;
    return estimate;
}

std::string writePot(const StringTable &texts, std::string_view creationDate)
{
    const StringGroups groups = groupEqualTexts(texts);
    std::string out;
    out.reserve(poSizeEstimate(texts) + creationDate.size());
    appendPoHeader(out, creationDate, {});
    for (const std::size_t first : groups.firsts) {
        // The empty text has nothing to translate, and msgmerge would take its entry for the
        // header.
        if (!texts[first].empty())
            appendPoEntry(out, groups.next, first, {}, texts[first], {});
    }
    return out;
}

} // namespace mhs
