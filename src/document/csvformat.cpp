// CSV as read back (a file of the shape the writer gives, or one saved by a spreadsheet):
//
//   file    = [mark] record *(lineend record) [lineend]
//   mark    = UTF-16 LE/BE byte order mark, or a zero byte in the first two bytes (UTF-16
//             without a mark), or the UTF-8 mark; UTF-16 is converted to UTF-8 first
//   lineend = CR LF | LF | CR                      (outside quotes)
//   record  = field *("," field)                   an empty line is one empty field
//   field   = *" " DQUOTE *(qchar | DQUOTE DQUOTE) DQUOTE *" "    quoted
//           | *(any byte but "," CR LF)                          unquoted, spaces kept
//
// A quote closes a quoted field only when spaces and then a comma, a line end or the end of
// the file follow it; any other lone quote is text. An unclosed quote takes the rest of the
// file. A comma right before the end of the file adds no field.
//
// The separator, "," in the grammar, is the first ",", ";" or tab outside quotes in the title
// record (the first one with text): a spreadsheet in a French, German or Russian locale
// writes ";". A title record of one field gives ",". The data records cannot tell: "Oui, non"
// would split at its comma.

#include "csvformat.h"

#include "exchangedecoding.h"
#include "stringtable.h"
#include "textformat.h"

namespace mhs {

namespace {

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

class CsvParser
{
public:
    CsvParser(std::string_view text, char separator) : m_text(text), m_separator(separator) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    std::size_t position() const { return m_pos; }

    // Reads one record; keeps its first two fields and returns how many it had.
    std::size_t readRecord(std::string &first, std::string &second)
    {
        first.clear();
        second.clear();
        std::size_t count = 0;
        std::string ignored;
        while (true) {
            std::string &field = count == 0 ? first : count == 1 ? second : ignored;
            ignored.clear();
            readField(field);
            ++count;
            if (atEnd())
                return count;
            const char c = m_text[m_pos++];
            if (c == m_separator) {
                if (atEnd())
                    return count; // a comma before the end of the file adds no field
                continue;
            }
            // A line end: CR LF counts once.
            if (c == '\r' && !atEnd() && m_text[m_pos] == '\n')
                ++m_pos;
            return count;
        }
    }

private:
    // Reads one field and leaves the position on the comma, the line end or the end.
    void readField(std::string &field)
    {
        std::size_t p = m_pos;
        while (p < m_text.size() && m_text[p] == ' ')
            ++p;
        if (p < m_text.size() && m_text[p] == '"') {
            m_pos = p + 1;
            readQuoted(field);
            return;
        }
        std::size_t stop = m_pos;
        while (stop < m_text.size() && m_text[stop] != m_separator && !isLineEnd(m_text[stop]))
            ++stop;
        field.assign(m_text.substr(m_pos, stop - m_pos));
        m_pos = stop;
    }

    void readQuoted(std::string &field)
    {
        while (true) {
            const std::size_t quote = m_text.find('"', m_pos);
            if (quote == std::string_view::npos) {
                field.append(m_text.substr(m_pos)); // never closed: the rest of the file
                m_pos = m_text.size();
                return;
            }
            field.append(m_text.substr(m_pos, quote - m_pos));
            if (quote + 1 < m_text.size() && m_text[quote + 1] == '"') {
                field.push_back('"');
                m_pos = quote + 2;
                continue;
            }
            std::size_t after = quote + 1;
            while (after < m_text.size() && m_text[after] == ' ')
                ++after;
            if (after == m_text.size() || m_text[after] == m_separator ||
                isLineEnd(m_text[after])) {
                m_pos = after;
                return;
            }
            field.push_back('"');
            m_pos = quote + 1;
        }
    }

    std::string_view m_text;
    char m_separator;
    std::size_t m_pos = 0;
};

// A field is quoted when it holds a comma, a quote, a space or a control byte.
void appendField(std::string &out, std::string_view field)
{
    bool quote = false;
    for (const char c : field) {
        const auto b = static_cast<unsigned char>(c);
        if (c == ',' || c == '"' || c == ' ' || b < 0x20) {
            quote = true;
            break;
        }
    }
    if (!quote) {
        out += field;
        return;
    }
    out += '"';
    std::size_t pos = 0;
    for (std::size_t quote; (quote = field.find('"', pos)) != std::string_view::npos;
         pos = quote + 1) {
        out.append(field.substr(pos, quote + 1 - pos));
        out += '"';
    }
    out.append(field.substr(pos));
    out += '"';
}

} // namespace

void appendCsvRecord(std::string &out, std::string_view first, std::string_view second)
{
    appendField(out, first);
    out += ',';
    appendField(out, second);
    out += "\r\n";
}

CsvPieceReader::CsvPieceReader(Handler &handler) : m_handler(handler) {}

void CsvPieceReader::feed(std::string_view text)
{
    if (!m_separator) {
        // Held until the title record has shown its separator.
        m_carry += text;
        m_separator = titleSeparator(m_carry, false);
        if (!m_separator)
            return;
        text = {};
    }
    if (m_carry.empty()) {
        parse(text, false);
    } else {
        m_carry += text;
        const std::string buffer = std::move(m_carry);
        m_carry.clear();
        parse(buffer, false);
    }
}

void CsvPieceReader::finish()
{
    if (!m_separator)
        m_separator = titleSeparator(m_carry, true);
    const std::string buffer = std::move(m_carry);
    m_carry.clear();
    parse(buffer, true);
}

char CsvPieceReader::titleSeparator(std::string_view text, bool last)
{
    std::size_t p = 0;
    // Blank lines before it are no record.
    while (p < text.size() && isLineEnd(text[p]))
        ++p;
    while (p < text.size() && text[p] == ' ')
        ++p;
    if (p < text.size() && text[p] == '"') {
        // A quoted first field: its quotes doubled, closed by a lone one.
        for (++p;; p += 2) {
            p = text.find('"', p);
            if (p == std::string_view::npos)
                return last ? ',' : 0;
            if (p + 1 == text.size() && !last)
                return 0; // the next piece may double it
            if (p + 1 >= text.size() || text[p + 1] != '"')
                break;
        }
        ++p;
    }
    for (; p < text.size(); ++p) {
        const char c = text[p];
        if (c == ',' || c == ';' || c == '\t')
            return c;
        if (isLineEnd(c))
            return ',';
    }
    return last ? ',' : 0;
}

void CsvPieceReader::parse(std::string_view text, bool last)
{
    CsvParser parser(text, m_separator);
    while (!parser.atEnd()) {
        const std::size_t start = parser.position();
        const std::size_t fields = parser.readRecord(m_first, m_second);
        // A record that reaches the end of the piece may go on in the next one (a CR there
        // may have its LF in the next piece, a field its rest).
        if (!last && parser.atEnd()) {
            m_carry.assign(text.substr(start));
            return;
        }
        // Blank lines (and records without fields) are no records of the table.
        if (fields == 0 || (fields == 1 && m_first.empty()))
            continue;
        if (!m_hasTitle) {
            m_hasTitle = true;
            m_handler.title(m_first, m_second);
        } else {
            // Only the text is kept; a record without a second field gives an empty text.
            m_handler.text(m_second);
        }
    }
}

namespace {

// Collects what the reader hands on into a CsvContent.
struct ContentCollector : CsvPieceReader::Handler
{
    void title(std::string_view number, std::string_view text) override
    {
        content.hasTitle = true;
        content.numberTitle = number;
        content.textTitle = text;
    }
    void text(std::string_view text) override { content.texts.emplace_back(text); }
    CsvContent content;
};

} // namespace

CsvContent readCsv(std::string_view bytes)
{
    std::string converted;
    const std::string_view text = unicodeText(bytes, converted, true);
    ContentCollector collector;
    // Every record but the last ends in a line end, so this bounds the number of records.
    std::size_t lineEnds = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lineEnds;
    }
    collector.content.texts.reserve(lineEnds + 1);
    CsvPieceReader reader(collector);
    reader.feed(text);
    reader.finish();
    collector.content.separator = reader.separator();
    return std::move(collector.content);
}

std::string writeCsv(const StringTable &table)
{
    std::string out;
    std::size_t estimate = table.numberTitle().size() + table.textTitle().size() + 8;
    for (std::string_view text : table)
        estimate += text.size() + 16;
    out.reserve(estimate);

    appendCsvRecord(out, table.numberTitle(), table.textTitle());
    for (std::size_t i = 0; i < table.size(); ++i)
        appendCsvRecord(out, std::to_string(i), table.text(i));
    return out;
}

void applyCsvContent(CsvContent content, StringTable &table)
{
    if (content.hasTitle) {
        table.setNumberTitle(std::move(content.numberTitle));
        table.setTextTitle(std::move(content.textTitle));
    }
    table.setTexts(std::move(content.texts));
}

} // namespace mhs
