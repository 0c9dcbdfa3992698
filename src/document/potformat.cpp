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
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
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

std::string writePot(const std::vector<std::string> &texts, std::string_view creationDate)
{
    // One pass links every string to the next string with the same text, so the entries come
    // out in the order of first occurrence with their numbers ascending, in linear time.
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::vector<std::size_t> next(texts.size(), none);
    std::vector<std::size_t> firsts;
    {
        // An open-addressing table of the distinct texts, at most half full: a node-based map
        // costs an allocation per distinct text, which a million strings feel.
        std::size_t capacity = 16;
        while (capacity < 2 * texts.size())
            capacity *= 2;
        const std::size_t mask = capacity - 1;
        struct Slot
        {
            std::size_t first = none; // the first string with the text, none for an empty slot
            std::size_t last = none;  // the latest string with it so far
            std::size_t hash = 0;
        };
        std::vector<Slot> slots(capacity);
        const std::hash<std::string_view> hashOf;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::string_view text = texts[i];
            const std::size_t hash = hashOf(text);
            std::size_t at = hash & mask;
            while (slots[at].first != none &&
                   (slots[at].hash != hash || texts[slots[at].first] != text))
                at = (at + 1) & mask;
            Slot &slot = slots[at];
            if (slot.first == none) {
                slot = {i, i, hash};
                firsts.push_back(i);
            } else {
                next[slot.last] = i;
                slot.last = i;
            }
        }
    }

    std::string out;
    std::size_t estimate = 400 + creationDate.size();
    for (const std::string &text : texts)
        estimate += text.size() + 50;
    out.reserve(estimate);

    out += "msgid \"\"\r\n"
           "msgstr \"\"\r\n"
           "\"Project-Id-Version: \\n\"\r\n"
           "\"POT-Creation-Date: ";
    out += creationDate;
    out += "\\n\"\r\n"
           "\"PO-Revision-Date: \\n\"\r\n"
           "\"Last-Translator: \\n\"\r\n"
           "\"Language-Team: \\n\"\r\n"
           "\"MIME-Version: 1.0\\n\"\r\n"
           "\"Content-Type: text/plain; charset=utf-8\\n\"\r\n"
           "\"Content-Transfer-Encoding: 8bit\\n\"\n"
           "\r\n";

    for (const std::size_t first : firsts) {
        out += "#: guitext:";
        appendNumber(out, first);
        for (std::size_t i = next[first]; i != none; i = next[i]) {
            out += " guitext:";
            appendNumber(out, i);
        }
        out += "\r\n"
               "msgctxt \"\"\r\n"
               "msgid \"";
        appendEscaped(out, texts[first]);
        out += "\"\r\n"
               "msgstr \"\"\n"
               "\r\n";
    }
    return out;
}

} // namespace mhs
