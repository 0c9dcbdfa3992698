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
// Title record, then one record of number and text per string, CR LF after each.
std::string writeCsv(const StringTable &table);

// Puts what a CSV file gave into the table: its texts replace every string, and its title
// record (when there is one) sets the titles; a file without records keeps the titles.
void applyCsvContent(CsvContent content, StringTable &table);

} // namespace mhs
