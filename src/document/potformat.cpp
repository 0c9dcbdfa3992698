#include "potformat.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <charconv>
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
    if (pos < format.size() && !separator.isEmpty() && punctuation)
        style.separator = separator;
    return style;
}

void appendNumber(std::string &out, std::size_t number)
{
    char digits[24];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), number);
    out.append(digits, result.ptr);
}

void appendEscaped(std::string &out, std::string_view text)
{
    // The runs between the characters that need an escape go in whole.
    for (;;) {
        const std::size_t special = text.find_first_of("\\\"\n\r");
        out.append(text.substr(0, special));
        if (special == std::string_view::npos)
            return;
        switch (text[special]) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += "\\r";
        }
        text.remove_prefix(special + 1);
    }
}

} // namespace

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
    result += style.separator;
    result += QStringLiteral("%1").arg(time.minute(), 2, 10, zero);
    result += style.separator;
    result += QStringLiteral("%1").arg(time.second(), 2, 10, zero);
    return result.toStdString();
}

StringGroups groupEqualTexts(const StringTable &texts)
{
    const std::hash<std::string_view> hashOf;
    return groupStrings(
        texts.size(), [&](std::size_t i) { return hashOf(texts[i]); },
        [&](std::size_t i, std::size_t j) { return texts[i] == texts[j]; });
}

void appendPoHeader(std::string &out, std::string_view creationDate, std::string_view language)
{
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
           "\"Content-Transfer-Encoding: 8bit\\n\"\n"
           "\r\n";
}

void appendPoEntry(std::string &out, const StringGroups &groups, std::size_t first,
                   std::string_view context, std::string_view msgid, std::string_view msgstr)
{
    out += "#: guitext:";
    appendNumber(out, first);
    for (std::size_t i = groups.next[first]; i != NoNextString; i = groups.next[i]) {
        out += " guitext:";
        appendNumber(out, i);
    }
    out += "\r\n"
           "msgctxt \"";
    appendEscaped(out, context);
    out += "\"\r\n"
           "msgid \"";
    appendEscaped(out, msgid);
    out += "\"\r\n"
           "msgstr \"";
    appendEscaped(out, msgstr);
    out += "\"\n"
           "\r\n";
}

std::size_t poSizeEstimate(const StringTable &texts)
{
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
    for (const std::size_t first : groups.firsts)
        appendPoEntry(out, groups, first, {}, texts[first], {});
    return out;
}

} // namespace mhs
