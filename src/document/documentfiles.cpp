#include "documentfiles.h"

#include "csvformat.h"
#include "datformat.h"
#include "fileio.h"
#include "potformat.h"
#include "stringcodec.h"
#include "stringtable.h"
#include "textformat.h"

#include <QDateTime>
#include <QLocale>

#include <array>
#include <utility>

namespace mhs {

namespace {

std::string_view fileName(std::string_view path)
{
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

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

} // namespace

std::string fileExtension(std::string_view path)
{
    const std::string_view name = fileName(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    std::string extension(name.substr(dot));
    for (char &c : extension) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return extension;
}

std::optional<int> codePageForFileName(std::string_view path)
{
    const std::string_view name = fileName(path);
    const std::size_t underscore = name.find('_');
    if (underscore == std::string_view::npos)
        return std::nullopt;
    // The piece between the first and the second "_", up to its first ".".
    std::string_view code = name.substr(underscore + 1);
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
    return FileKind::Unknown;
}

std::optional<StringTable> loadFile(const std::string &path, int codePage,
                                    const StringTable &current)
{
    StringTable table;
    table.setTextTitle(current.textTitle());
    switch (fileKindForPath(path)) {
    case FileKind::StringsData: {
        // Built first, so that an unsupported number is refused before the file is read.
        const StringCodec codec(codePage);
        std::optional<std::vector<std::string>> texts = readDat(readWholeFile(path), codec);
        if (!texts)
            return std::nullopt;
        table.setTexts(std::move(*texts));
        return table;
    }
    case FileKind::Text:
        table.setTexts(readText(readWholeFile(path)));
        return table;
    case FileKind::Csv:
        table.setNumberTitle(current.numberTitle());
        applyCsvContent(readCsv(readWholeFile(path)), table);
        return table;
    case FileKind::Template:
    case FileKind::Unknown:
        break;
    }
    return std::nullopt;
}

FileKind saveFile(const std::string &path, const StringTable &table, int codePage)
{
    // Everything is encoded before the file is touched.
    const FileKind kind = fileKindForPath(path);
    std::string bytes;
    switch (kind) {
    case FileKind::StringsData:
        bytes = writeDat(table.texts(), StringCodec(codePage));
        break;
    case FileKind::Text:
        bytes = writeText(table.texts());
        break;
    case FileKind::Template:
        bytes = writePot(table.texts(),
                         potCreationDate(QDateTime::currentDateTime(), QLocale::system()));
        break;
    case FileKind::Csv:
        bytes = writeCsv(table);
        break;
    case FileKind::Unknown:
        return kind;
    }
    writeWholeFile(path, bytes);
    return kind;
}

} // namespace mhs
