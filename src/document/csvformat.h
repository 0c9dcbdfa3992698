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
    // The separator the records were read with: ",", or ";" or a tab for a file whose records
    // have one field each with "," while its lines hold the other (written with it).
    char separator = ',';
};

CsvContent readCsv(std::string_view bytes);

// Reads CSV text (UTF-8, after any mark) that arrives in pieces split anywhere, with one
// separator, and hands on what readCsv keeps: the title record's two fields, then each data
// record's text. readCsv is this reader over the whole text.
class CsvPieceReader
{
public:
    struct Handler
    {
        virtual ~Handler() = default;
        virtual void title(std::string_view number, std::string_view text) = 0;
        virtual void text(std::string_view text) = 0;
    };

    CsvPieceReader(char separator, Handler &handler);
    void feed(std::string_view text);
    void finish();
    // After finish(): the separator that the file was written with when its records, read
    // with this one, had one field each (";" or a tab, by the lines that hold them), else 0.
    // The file is then read again with it.
    char otherSeparator() const;
    bool hasTitle() const { return m_hasTitle; }

private:
    void parse(std::string_view text, bool last);
    void countSeparatorLines(std::string_view text);

    char m_separator;
    Handler &m_handler;
    std::string m_carry; // a record that the last piece cut
    std::string m_first;
    std::string m_second;
    bool m_hasTitle = false;
    bool m_singleFields = true;
    std::size_t m_semicolonLines = 0;
    std::size_t m_tabLines = 0;
    bool m_lineHasSemicolon = false;
    bool m_lineHasTab = false;
};

// One record of two fields, quoted where they need it, and CR LF.
void appendCsvRecord(std::string &out, std::string_view first, std::string_view second);
// Title record, then one record of number and text per string, CR LF after each.
std::string writeCsv(const StringTable &table);

// Puts what a CSV file gave into the table: its texts replace every string, and its title
// record (when there is one) sets the titles; a file without records keeps the titles.
void applyCsvContent(CsvContent content, StringTable &table);

} // namespace mhs
