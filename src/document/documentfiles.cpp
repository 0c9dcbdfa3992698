/*
 * Loads string tables from files and saves them back, choosing the format by the extension of the
 * file name, and words what was lost on the way. A load picks its reader through fileKindForPath
 * and a save its writer through fileKindToSave. Both record what the caller should hear about in
 * FileNotes, which keepListedLosses can shorten and which noteMessages and unencodableLines turn
 * into text. One table of language codes serves both the code page lookup and the naming of
 * translations, so the two must cut a file name at the same places. Nothing is remembered between
 * calls: the tables are constants.
 */
#include "documentfiles.h"

#include "csvformat.h"
#include "datformat.h"
#include "fileio.h"
#include "pathparts.h"
#include "potformat.h"
#include "stringcodec.h"
#include "stringtable.h"
#include "textformat.h"
#include "utf8.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <utility>

namespace mhs {

namespace {

// Language codes are compared exactly: "ENG" is no code.
constexpr std::array<std::pair<std::string_view, int>, 15> LanguageCodePages{{
    {"jpn", 932},
    {"chi", 936},
    {"cht", 936},
    {"eng", 850},
    {"dut", 850},
    {"fre", 850},
    {"ger", 850},
    {"ita", 850},
    {"spa", 850},
    {"lat", 850},
    {"swe", 865},
    {"cze", 852},
    {"pol", 852},
    {"kor", 949},
    {"rus", RussianCodePage},
}};

// The games' codes for the languages of gettext's two-letter codes.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> GameLanguageCodes{{
    {"ja", "jpn"},
    {"zh", "chi"},
    {"en", "eng"},
    {"nl", "dut"},
    {"fr", "fre"},
    {"de", "ger"},
    {"it", "ita"},
    {"es", "spa"},
    {"la", "lat"},
    {"sv", "swe"},
    {"cs", "cze"},
    {"pl", "pol"},
    {"ko", "kor"},
    {"ru", "rus"},
}};

// The games' code for a gettext language code ("fr", "fr_CA", "zh_TW", "fre"), or nothing.
std::string_view gameLanguageCode(std::string_view language)
{
    // Must come before the region is cut off below: reduced to "zh", both would give "chi" instead
    // of "cht".
    if (language == "zh_TW" || language == "zh_HK")
        return "cht";
    // A language that already is one of the games' codes stands for itself. The view returned
    // points into the constant table, not into `language`, so it outlives the argument.
    for (const auto &[code, codePage] : LanguageCodePages) {
        if (code == language)
            return code;
    }
    // Cuts a region or modifier: "fr_CA" gives "fr". Without either, find_first_of gives npos and
    // the whole code is kept.
    const std::string_view base = language.substr(0, language.find_first_of("_@"));
    for (const auto &[code, game] : GameLanguageCodes) {
        if (code == base)
            return game;
    }
    // A language without a code here, such as "pt", and an empty one both end up here. The caller
    // takes the empty view as "no code to put in".
    return {};
}

} // namespace

std::string translationFileName(std::string_view sourcePath, std::string_view language)
{
    // Works as an offset because the file name is the tail of the path; everything before it is
    // copied unchanged, so an underscore or a dot in a folder name plays no part.
    const std::size_t nameStart = sourcePath.size() - fileNamePart(sourcePath).size();
    const std::string_view name = sourcePath.substr(nameStart);
    std::string result(sourcePath.substr(0, nameStart));
    const std::string_view game = gameLanguageCode(language);
    // The piece codePageForFileName reads: between the first and the second "_", up to a ".".
    const std::size_t underscore = name.find('_');
    if (!game.empty() && underscore != std::string_view::npos) {
        const std::size_t codeStart = underscore + 1;
        // npos is the largest value, so the minimum is whichever mark comes first, or npos when
        // neither follows. For "gtext_eng.dat" the code starts at 6 and ends at 9.
        const std::size_t codeEnd = std::min(name.find('_', codeStart), name.find('.', codeStart));
        const std::string_view code = name.substr(codeStart, codeEnd - codeStart);
        // Tests whether a code page was found, not its value, so the negative one for "rus" counts
        // too. An empty piece is filled in: "gtext_.dat" and "fr" give "gtext_fre.dat". A piece
        // that is no code stays, so "my_table.dat" goes on to become "my_table.fr.dat".
        if (codePageForFileName(name) || code.empty()) {
            result.append(name.substr(0, codeStart)).append(game);
            // With npos the code runs to the end of the name and nothing is left to add; substr
            // would throw for that position.
            if (codeEnd != std::string_view::npos)
                result.append(name.substr(codeEnd));
            return result;
        }
    }
    // An empty language has no game code either, so the block above was skipped and the path comes
    // back unchanged.
    if (language.empty())
        return std::string(sourcePath);
    // No code to replace: the language goes before the extension.
    const std::size_t dot = name.rfind('.');
    // A leading dot starts no extension, as in fileExtension: ".dat" and "fr" give ".dat.fr",
    // while "text.dat" is split at 4 into "text" and ".dat".
    const std::size_t at = dot == std::string_view::npos || dot == 0 ? name.size() : dot;
    result.append(name.substr(0, at)).append(".").append(language).append(name.substr(at));
    return result;
}

std::string fileExtension(std::string_view path)
{
    const std::string_view name = fileNamePart(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    std::string extension(name.substr(dot));
    // Only the letters A-Z change, whatever the locale, and the bytes of other characters pass
    // through. The comparisons in fileKindForPath rely on this: "A.DAT" is strings data.
    for (char &c : extension) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return extension;
}

std::optional<int> codePageForFileName(std::string_view path)
{
    const std::string_view name = fileNamePart(path);
    const std::size_t underscore = name.find('_');
    if (underscore == std::string_view::npos)
        return std::nullopt;
    // The piece between the first and the second "_", up to its first ".".
    std::string_view code = name.substr(underscore + 1);
    // Both cuts are needed: "gtext_rus_old.dat" ends its code at the underscore, "gtext_rus.dat"
    // at the dot. Where a mark is missing, find gives npos and the piece stays whole.
    // translationFileName must find the same piece, or it would replace something other than what
    // was recognised here.
    code = code.substr(0, code.find('_'));
    code = code.substr(0, code.find('.'));
    for (const auto &[language, codePage] : LanguageCodePages) {
        if (language == code)
            return codePage;
    }
    return std::nullopt;
}

FileKind fileKindForPath(std::string_view path)
{
    const std::string extension = fileExtension(path);
    if (extension == ".dat")
        return FileKind::StringsData;
    if (extension == ".txt")
        return FileKind::Text;
    if (extension == ".pot")
        return FileKind::Template;
    if (extension == ".csv")
        return FileKind::Csv;
    // A ".po" file lands here too, so loadFile gives no table for it although fileKindToSave lets
    // it be written.
    return FileKind::Unknown;
}

FileKind fileKindToSave(std::string_view path)
{
    return fileExtension(path) == ".po" ? FileKind::Template : fileKindForPath(path);
}

std::optional<StringTable> loadFile(const std::string &path, int codePage,
                                    const StringTable &current, FileNotes *notes)
{
    StringTable table;
    // Set before the format is known; a CSV title record may still replace it through
    // applyCsvContent below.
    table.setTextTitle(current.textTitle());
    switch (fileKindForPath(path)) {
    case FileKind::StringsData: {
        // Built first, so that an unsupported number is refused before the file is read.
        const StringCodec codec(codePage);
        // The overload with an error code keeps an unknown size from throwing here. The reader is
        // then given 0, and a file that cannot be read is reported by the reading itself.
        std::error_code unknownSize;
        const std::uintmax_t size = std::filesystem::file_size(path, unknownSize);
        DatTableReader reader(codec, unknownSize ? 0 : static_cast<std::size_t>(size));
        // Pieces large enough to share out among the cores.
        readFileInPieces(
            path, [&reader](std::string_view piece) { reader.feed(piece); }, std::size_t(16) << 20);
        // Called after the last piece, as it ends the input. Without a result no table is
        // returned, so the caller can keep the one it has.
        std::optional<StringTable> texts = reader.finish();
        if (!texts)
            return std::nullopt;
        table.setTexts(std::move(*texts));
        return table;
    }
    case FileKind::Text:
        table.setTexts(readTextTable(readWholeFile(path)));
        return table;
    case FileKind::Csv: {
        // Carried over for CSV alone; the other kinds leave this title as a new table has it.
        table.setNumberTitle(current.numberTitle());
        CsvContent content = readCsv(readWholeFile(path));
        // Has to be read before `content` is moved from below.
        if (notes)
            notes->csvSeparator = content.separator;
        applyCsvContent(std::move(content), table);
        return table;
    }
    // A template is written but not read back, so it ends like an unknown extension, without a
    // table.
    case FileKind::Template:
    case FileKind::Unknown:
        break;
    }
    return std::nullopt;
}

std::vector<std::size_t> stringsTheFormatAlters(FileKind kind, const StringTable &table)
{
    std::vector<std::size_t> rows;
    if (kind != FileKind::Text && kind != FileKind::StringsData)
        return rows;
    for (std::size_t row = 0; row < table.size(); ++row) {
        const std::string_view text = table.text(row);
        // The early return leaves just two kinds, so "not text" means strings data here. Rows are
        // visited in order, which keeps the result ascending.
        if (kind == FileKind::Text ? hasLineBreak(text) : text.find('\0') != std::string_view::npos)
            rows.push_back(row);
    }
    return rows;
}

SaveResult saveFile(const std::string &path, const StringTable &table, int codePage,
                    Unencodables unencodables)
{
    SaveResult result;
    result.kind = fileKindToSave(path);
    if (result.kind == FileKind::Unknown)
        return result;
    if (result.kind == FileKind::StringsData) {
        // Encoded and written a piece at a time. Where characters without an equivalent refuse
        // the save, nothing more is written once one is met, and the file stays as it was.
        const StringCodec codec(codePage);
        // Opened after the codec is built, so an unsupported code page throws before the file is
        // involved. Leaving without commit() is how a refused save keeps the existing file.
        AtomicFile file(path);
        bool refused = false;
        // The losses are filled in while the pieces are made, so the sink looks at them before it
        // writes. Once set, `refused` stays set. The sink merely drops the bytes and does not stop
        // the encoding, so further losses can still be noted.
        writeDatInPieces(table, codec, &result.notes.dat, [&](std::string_view bytes) {
            refused = refused || (unencodables == Unencodables::Refuse &&
                                  !result.notes.dat.unencodable.empty());
            if (!refused)
                file.write(bytes);
        });
        result.notes.emptyStringsData = table.size() == 0;
        // Checks the losses once more, since one noted after the last call of the sink, or with no
        // call at all, would not have set `refused`.
        if (refused ||
            (unencodables == Unencodables::Refuse && !result.notes.dat.unencodable.empty()))
            return result;
        file.commit();
        result.written = true;
        return result;
    }
    // Everything is made before the file is touched.
    std::string bytes;
    switch (result.kind) {
    case FileKind::Text:
        bytes = writeText(table);
        for (std::size_t row = 0; row < table.size(); ++row) {
            if (hasLineBreak(table.text(row)))
                result.notes.lineBreaks.push_back(row);
        }
        break;
    case FileKind::Template:
        // Takes the current time, so saving the same table twice can give different bytes.
        bytes = writePot(table, potCreationDate(QDateTime::currentDateTime(), QLocale::system()));
        // Written as they are, but gettext's tools will refuse them.
        for (std::size_t row = 0; row < table.size(); ++row) {
            if (!isValidUtf8(table.text(row)))
                result.notes.invalidUtf8.push_back(row);
        }
        break;
    // Stands for CSV alone: Unknown and strings data have already returned above.
    default:
        bytes = writeCsv(table);
        break;
    }
    AtomicFile file(path);
    file.write(bytes);
    file.commit();
    result.written = true;
    return result;
}

namespace {

// Includes the verb, so that it agrees with the number and callers add just what is held: 1 gives
// "1 string holds", 3 gives "3 strings hold".
std::string countOfStrings(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " string holds" : " strings hold");
}

// "string 1, string 4, ..." for the first ten.
// The first rows of `count`.
std::string stringNumbers(const std::vector<std::size_t> &rows, std::size_t count)
{
    // `count` is the total including strings counted but not listed, so it can exceed rows.size().
    // Ten rows with a count of 15 give ten numbers and then ", ...".
    std::string list;
    for (std::size_t i = 0; i < rows.size() && i < ListedLosses; ++i)
        list += (i > 0 ? ", string " : "string ") + std::to_string(rows[i]);
    if (count > ListedLosses)
        list += ", ...";
    return list;
}

// Adds to `notListed` instead of setting it, so it can be called again as a list grows: 13 entries
// with 10 listed leave 10 and add 3. The list's size plus `notListed` remains the true total,
// which noteMessages relies on.
template <typename T>
void keepListed(std::vector<T> &list, std::size_t &notListed, std::size_t listed)
{
    // Also keeps the unsigned subtraction below from wrapping round.
    if (list.size() <= listed)
        return;
    notListed += list.size() - listed;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(listed), list.end());
}

} // namespace

// A new list of losses in FileNotes needs its own counter and a line here, or it grows with the
// file. `undecodable` is left alone because it counts characters, not strings.
void keepListedLosses(FileNotes &notes, std::size_t listed)
{
    keepListed(notes.lineBreaks, notes.lineBreaksNotListed, listed);
    keepListed(notes.dat.unencodable, notes.dat.unencodableNotListed, listed);
    keepListed(notes.dat.cutAtZero, notes.dat.cutAtZeroNotListed, listed);
    keepListed(notes.invalidUtf8, notes.invalidUtf8NotListed, listed);
    keepListed(notes.replacements, notes.replacementsNotListed, listed);
}

std::vector<std::string> noteMessages(const FileNotes &notes, const std::string &path)
{
    std::vector<std::string> messages;
    // The comma is also the default of FileNotes, so notes that come from no CSV file give no
    // message here.
    if (notes.csvSeparator != ',') {
        const std::string separator = notes.csvSeparator == '\t'
                                          ? std::string("a tab")
                                          : "\"" + std::string(1, notes.csvSeparator) + "\"";
        messages.push_back("\"" + path + "\": read with " + separator +
                           " as the separator, which its title record holds");
    }
    if (!notes.lineBreaks.empty()) {
        const std::size_t count = notes.lineBreaks.size() + notes.lineBreaksNotListed;
        messages.push_back(countOfStrings(count) +
                           " a line break and will be read back as several: " +
                           stringNumbers(notes.lineBreaks, count));
    }
    if (!notes.dat.cutAtZero.empty()) {
        const std::size_t count = notes.dat.cutAtZero.size() + notes.dat.cutAtZeroNotListed;
        messages.push_back(countOfStrings(count) + " a zero byte and " +
                           (count == 1 ? "is" : "are") +
                           " cut there: " + stringNumbers(notes.dat.cutAtZero, count));
    }
    if (!notes.invalidUtf8.empty()) {
        const std::size_t count = notes.invalidUtf8.size() + notes.invalidUtf8NotListed;
        messages.push_back(countOfStrings(count) +
                           " bytes that are not valid UTF-8, which gettext's tools refuse: " +
                           stringNumbers(notes.invalidUtf8, count));
    }
    if (!notes.replacements.empty()) {
        const std::size_t count = notes.replacements.size() + notes.replacementsNotListed;
        // Two different counts meet here, each with its own plural: characters first, then the
        // strings holding them. With `undecodable` 5 and rows 2 and 7 it says "5 characters", "2
        // strings" and lists "string 2, string 7".
        messages.push_back(std::to_string(notes.undecodable) +
                           (notes.undecodable == 1 ? " character" : " characters") +
                           " could not be decoded and " + (notes.undecodable == 1 ? "is" : "are") +
                           " U+FFFD in \"" + path + "\" (" + std::to_string(count) +
                           (count == 1 ? " string" : " strings") +
                           "): " + stringNumbers(notes.replacements, count));
    }
    if (notes.emptyStringsData) {
        messages.push_back("the table holds no strings: \"" + path +
                           "\" is empty, and an empty strings data file does not load");
    }
    return messages;
}

std::vector<std::string> unencodableLines(const std::vector<UnencodableString> &strings,
                                          std::size_t limit)
{
    std::vector<std::string> lines;
    // Strings past `limit` are left out without a mark, so a caller that wants to mention them
    // must compare the sizes.
    for (std::size_t i = 0; i < strings.size() && i < limit; ++i) {
        std::string line = "string " + std::to_string(strings[i].row) + ": ";
        bool first = true;
        for (char32_t c : strings[i].characters) {
            // At least four hex digits, more where needed: 0x416 gives "U+0416", 0x1F600 gives
            // "U+1F600". Even eight digits take 11 bytes with the closing zero, so 16 is enough.
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            if (!first)
                line += ", ";
            first = false;
            line += '\'';
            appendCodePoint(static_cast<UChar32>(c), line);
            line += "' (";
            line += code;
            line += ')';
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace mhs
