#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mhs {

class StringTable;

// What a CSV file gives: the title record's two fields (when the file has one) and one text
// per data record. The numbers of the data records are not kept; they are derived anyway.
struct CsvContent
{
    bool hasTitle = false;
    std::string numberTitle;
    std::string textTitle;
    std::vector<std::string> texts;
    // The separator the records were read with, as the title record gives it: ",", ";" or a
    // tab.
    char separator = ',';
};

CsvContent readCsv(std::string_view bytes);

// Reads CSV text (UTF-8, after any mark) that arrives in pieces split anywhere and hands on
// what readCsv keeps: the title record's two fields, then each data record's text. The
// separator is the first ",", ";" or tab outside quotes in the title record, "," when it has
// none. readCsv is this reader over the whole text.
class CsvPieceReader
{
public:
    struct Handler
    {
        virtual ~Handler() = default;
        virtual void title(std::string_view number, std::string_view text) = 0;
        virtual void text(std::string_view text) = 0;
    };

    explicit CsvPieceReader(Handler &handler);
    void feed(std::string_view text);
    void finish();
    // The separator, once the title record has given it (0 before), and after finish().
    char separator() const { return m_separator; }
    bool hasTitle() const { return m_hasTitle; }

private:
    void parse(std::string_view text, bool last);
    // The separator the title record at the start of `text` gives, or 0 when the text
    // ends before telling and more may come.
    static char titleSeparator(std::string_view text, bool last);

    char m_separator = 0;
    Handler &m_handler;
    std::string m_carry; // a record that the last piece cut, or the text before the title's end
    std::string m_first;
    std::string m_second;
    bool m_hasTitle = false;
};

// One record of two fields, quoted where they need it, and CR LF.
void appendCsvRecord(std::string &out, std::string_view first, std::string_view second);
// Title record, then one record of number and text per string, CR LF after each.
std::string writeCsv(const StringTable &table);

// Puts what a CSV file gave into the table: its texts replace every string, and its title
// record (when there is one) sets the titles; a file without records keeps the titles.
void applyCsvContent(CsvContent content, StringTable &table);

} // namespace mhs
