#include "commandline.h"

#include "arguments.h"
#include "codepage.h"
#include "detectcodepage.h"
#include "directconversion.h"
#include "documentfiles.h"
#include "fileio.h"
#include "pocommands.h"
#include "potformat.h"
#include "stringcodec.h"
#include "stringtable.h"
#include "updatecommand.h"

#include <mhstrings/version.h>

#include <QDateTime>
#include <QLocale>

#include <functional>
#include <optional>
#include <ostream>

namespace mhs {

namespace {

constexpr const char *Usage =
    "Usage: mhstrings-cli convert [--codepage N|auto] [--output-codepage M] [--replace] INPUT "
    "OUTPUT\n"
    "       mhstrings-cli info [--codepage N|auto] [--detect] INPUT\n"
    "       mhstrings-cli po-import [--codepage N] [--output-codepage M] [--fuzzy]\n"
    "                     [--onto TABLE] SOURCE PO OUTPUT\n"
    "       mhstrings-cli po-export [--codepage N] [--translation-codepage M]\n"
    "                     [--language CODE] SOURCE TRANSLATION OUTPUT.po\n"
    "       mhstrings-cli update [--codepage N] [--translation-codepage M]\n"
    "                     [--output-codepage K] OLD_SOURCE TRANSLATION NEW_SOURCE OUTPUT\n"
    "       mhstrings-cli --help | --version\n"
    "\n"
    "Converts the string tables of Murkhold strings files. The format of each file is\n"
    "chosen by its extension: INPUT may be .dat, .txt or .csv; OUTPUT may be .dat, .txt,\n"
    ".pot, .po (the template under that name) or .csv.\n"
    "\n"
    "  --codepage N          read a .dat INPUT with code page N (-1 Russian, 852 Central\n"
    "                        European, 949 Korean, 0 or 65001 UTF-8, others Windows code\n"
    "                        pages); without it a language code in the file name such as\n"
    "                        gtext_rus.dat chooses it, else 850; auto: the code page that\n"
    "                        detection ranks first, if its margin is clear (else nothing\n"
    "                        is done, exit 1, with the ranked candidates)\n"
    "  --output-codepage M   write a .dat OUTPUT with code page M; without it\n"
    "                        a language code in a .dat OUTPUT's name chooses it\n"
    "                        (gtext_rus.dat: the Russian encoding), else the code page\n"
    "                        INPUT was read with\n"
    "  --replace             write characters that the output code page cannot hold as \"?\"\n"
    "                        (listed as a warning); without it such a conversion writes\n"
    "                        nothing, lists the first ten strings affected and exits with 1\n"
    "\n"
    "INPUT must be a regular file, and an OUTPUT that exists too (not a device or a FIFO);\n"
    "OUTPUT is replaced by a new file that keeps the old one's owner and permissions where\n"
    "it may. Losses that the formats cannot avoid are done and given as a warning on stderr:\n"
    "a line break inside a string saved to .txt, a zero byte inside a string saved to .dat,\n"
    "a table without strings saved as an empty .dat, and a .csv INPUT read with \";\" or a\n"
    "tab: a CSV file's separator is the first \",\", \";\" or tab outside quotes in its title\n"
    "record (the first record). A template lists texts that are not valid UTF-8, which\n"
    "gettext's tools refuse, and counts the characters a .dat INPUT's decoding could not\n"
    "read (U+FFFD); it has no entry for the empty text.\n"
    "\n"
    "info prints the code page in force after reading, with the rule that chose it\n"
    "(--codepage, the file name or the default), and the number of strings; with --detect\n"
    "also the code pages ranked by how well each reads a .dat INPUT (number, name, score)\n"
    "and the first strings that the first two read differently.\n"
    "Exit status: 0 success, 1 a file could not be read or written, a .dat INPUT holds no\n"
    "strings or characters have no equivalent in the output code page, 2 a usage error, an\n"
    "unsupported extension or an unsupported code page.\n";

// A failure with its exit code; the message is without the program prefix (one line, or a
// line and a list).
struct Failure
{
    int code;
    std::string message;
};

struct Options
{
    std::optional<int> codePage;
    std::optional<int> outputCodePage;
    bool autoCodePage = false; // --codepage auto
    bool detect = false;       // info --detect
    bool replace = false;
    std::vector<std::string> files;
};

Options parseOptions(const std::vector<std::string> &arguments, bool allowOutputCodePage)
{
    Arguments parsed = allowOutputCodePage
                           ? parseArguments(arguments, {"--codepage", "--output-codepage"},
                                            {"--replace"}, "number")
                           : parseArguments(arguments, {"--codepage"}, {"--detect"}, "number");
    Options options;
    options.autoCodePage =
        parsed.values.count("--codepage") && parsed.values["--codepage"] == "auto";
    if (options.autoCodePage)
        parsed.values.erase("--codepage");
    options.detect = parsed.has("--detect");
    options.codePage = codePageArgument(parsed, "--codepage");
    options.outputCodePage = codePageArgument(parsed, "--output-codepage");
    options.replace = parsed.has("--replace");
    options.files = parsed.files;
    return options;
}

// Refuses a number that no conversion supports, before any file is read.
void checkCodePage(int codePage)
{
    if (!isCodePageSupported(codePage))
        throw Failure{ExitUsageError, UnsupportedCodePageError(codePage).what()};
}

// Checks INPUT's extension and works out the code page in force, without reading.
FileKind inputKind(const std::string &path)
{
    const FileKind kind = fileKindForPath(path);
    if (kind != FileKind::StringsData && kind != FileKind::Text && kind != FileKind::Csv)
        throw Failure{ExitUsageError, "\"" + path + "\": INPUT must end in .dat, .txt or .csv"};
    return kind;
}

struct CodePageRule
{
    int codePage;
    const char *rule; // what chose it, for info
};

// --codepage, else a language code in a .dat INPUT's name, else 850. --codepage auto: the
// detected code page, refused unless clear; a file of ASCII only reads the same in any.
CodePageRule codePageInForce(const Options &options, const std::string &input, FileKind kind,
                             std::optional<InputDetection> *detected = nullptr)
{
    if (options.codePage)
        return {*options.codePage, "--codepage"};
    if (options.autoCodePage) {
        if (kind != FileKind::StringsData)
            throw Failure{ExitUsageError, "--codepage auto needs a .dat INPUT"};
        std::optional<InputDetection> own;
        std::optional<InputDetection> &detection = detected ? *detected : own;
        const std::optional<int> named = codePageForFileName(input);
        detection.emplace(detectInput(input, named.value_or(InitialCodePage)));
        if (detection->detection.asciiOnly)
            return {named.value_or(InitialCodePage),
                    named ? "ASCII only, the file name" : "ASCII only, the default"};
        if (!detection->detection.isClear())
            throw Failure{ExitFileError, unclearDetectionMessage(input, *detection)};
        return {detection->detection.top()->codePage, "detected"};
    }
    if (kind == FileKind::StringsData) {
        if (const std::optional<int> named = codePageForFileName(input))
            return {*named, "the file name"};
    }
    return {InitialCodePage, "the default"};
}

// --output-codepage, else a language code in a .dat OUTPUT's name, else the input's: a
// Russian table converted to gtext_rus.dat is written in the Russian encoding.
int outputCodePageInForce(const Options &options, const std::string &output, FileKind kind,
                          int inputCodePage)
{
    if (options.outputCodePage)
        return *options.outputCodePage;
    if (kind == FileKind::StringsData) {
        if (const std::optional<int> named = codePageForFileName(output))
            return *named;
    }
    return inputCodePage;
}

// Characters without an equivalent: a failure that writes nothing, or with --replace a
// warning after the "?" were written.
std::string unencodableMessage(const DatLosses &losses, int codePage, bool replaced)
{
    const std::size_t count = losses.unencodable.size() + losses.unencodableNotListed;
    std::string message = std::to_string(count) + (count == 1 ? " string holds" : " strings hold") +
                          " characters that code page " + std::to_string(codePage) +
                          " cannot hold" +
                          (replaced ? ", written as \"?\":"
                                    : "; nothing was written (--replace writes them as \"?\"):");
    for (const std::string &line : unencodableLines(losses.unencodable))
        message += "\n  " + line;
    return message;
}

// Refuses the output when characters had no equivalent and --replace was not given.
void checkUnencodable(const DatLosses &losses, int codePage, const Options &options)
{
    if (!losses.unencodable.empty() && !options.replace)
        throw Failure{ExitFileError, unencodableMessage(losses, codePage, false)};
}

void warn(std::ostream &err, const FileNotes &notes, const std::string &path, int codePage)
{
    if (!notes.dat.unencodable.empty())
        err << "mhstrings-cli: warning: " << unencodableMessage(notes.dat, codePage, true) << '\n';
    for (const std::string &message : noteMessages(notes, path))
        err << "mhstrings-cli: warning: " << message << '\n';
}

std::string noStringsMessage(const std::string &path)
{
    return "\"" + path + "\" holds no strings";
}

// Feeds INPUT to the conversion a piece at a time.
void convertInPieces(PieceConversion &conversion, const std::string &input, FileKind kind,
                     FileKind outputKind)
{
    const auto feed = [&conversion](std::string_view piece) { conversion.feed(piece); };
    // Strings data is decoded on several threads, a megabyte or more each: larger pieces.
    // Text to strings data shares each piece out among threads too: pieces of two megabytes
    // give seven of them a quarter megabyte and more each.
    std::size_t pieceSize = DefaultPieceSize;
    if (kind == FileKind::StringsData)
        pieceSize = std::size_t(8) << 20;
    else if (kind == FileKind::Text && outputKind == FileKind::StringsData)
        pieceSize = std::size_t(2) << 20;
    readFileInPieces(input, feed, pieceSize);
    conversion.finish();
}

int convert(const std::vector<std::string> &arguments, std::ostream &err)
{
    const Options options = parseOptions(arguments, true);
    if (options.files.size() != 2)
        throw Failure{ExitUsageError, "convert needs INPUT and OUTPUT (see --help)"};
    const std::string &input = options.files[0];
    const std::string &output = options.files[1];

    const FileKind kind = inputKind(input);
    const FileKind outputKind = fileKindToSave(output);
    if (outputKind == FileKind::Unknown)
        throw Failure{ExitUsageError,
                      "\"" + output + "\": OUTPUT must end in .dat, .txt, .pot, .po or .csv"};

    const int codePage = codePageInForce(options, input, kind).codePage;
    const int outputCodePage = outputCodePageInForce(options, output, outputKind, codePage);
    if (options.codePage || kind == FileKind::StringsData)
        checkCodePage(codePage);
    if (options.outputCodePage || outputKind == FileKind::StringsData)
        checkCodePage(outputCodePage);

    // The conversions between strings data and plain text go straight from bytes to bytes:
    // for files of millions of strings that is most of the work saved.
    if (kind == FileKind::StringsData && outputKind == FileKind::Text) {
        // The file is read and converted a piece at a time; the output replaces OUTPUT only
        // once the whole file has been read.
        const StringCodec codec(codePage);
        std::optional<AtomicFile> file;
        const ChunkSink write = [&](std::string_view piece) {
            if (!file)
                file.emplace(output);
            file->write(piece);
        };
        DatToText converter(codec, write);
        // A page that decodes byte by byte walks small pieces still in the cache; the others
        // decode on several threads, a megabyte or more each.
        readFileInPieces(
            input, [&converter](std::string_view piece) { converter.feed(piece); },
            codec.byteTable() ? DefaultPieceSize : std::size_t(8) << 20);
        if (!converter.finish())
            throw Failure{ExitFileError, noStringsMessage(input)};
        if (!file)
            file.emplace(output); // a file of empty strings only gives an empty text
        file->commit();
        FileNotes notes;
        notes.lineBreaks = converter.rowsWithLineBreaks();
        notes.lineBreaksNotListed = converter.lineBreaksNotListed();
        warn(err, notes, output, outputCodePage);
        return ExitSuccess;
    }
    // Strings data, text and CSV to one another and to a template: a piece at a time too.
    std::optional<StringCodec> inputCodec;
    std::optional<StringCodec> outputCodec;
    if (kind == FileKind::StringsData)
        inputCodec.emplace(codePage);
    if (outputKind == FileKind::StringsData)
        outputCodec.emplace(outputCodePage);
    std::optional<AtomicFile> file;
    PieceConversion conversion(
        kind, outputKind, inputCodec ? &*inputCodec : nullptr,
        outputCodec ? &*outputCodec : nullptr,
        [&](std::string_view piece) {
            if (!file)
                file.emplace(output);
            file->write(piece);
        },
        DefaultChunkSize,
        outputKind == FileKind::Template
            ? potCreationDate(QDateTime::currentDateTime(), QLocale::system())
            : std::string());
    convertInPieces(conversion, input, kind, outputKind);
    if (!conversion.hadStrings())
        throw Failure{ExitFileError, noStringsMessage(input)};
    warn(err, conversion.inputNotes(), input, outputCodePage);
    // Refused before the commit: the file left behind is removed and OUTPUT stays.
    checkUnencodable(conversion.outputNotes().dat, outputCodePage, options);
    if (!file)
        file.emplace(output);
    file->commit();
    warn(err, conversion.outputNotes(), output, outputCodePage);
    return ExitSuccess;
}

int info(const std::vector<std::string> &arguments, std::ostream &out)
{
    const Options options = parseOptions(arguments, false);
    if (options.files.size() != 1)
        throw Failure{ExitUsageError, "info needs one INPUT (see --help)"};
    const std::string &input = options.files[0];
    const FileKind kind = inputKind(input);
    if (options.detect && kind != FileKind::StringsData)
        throw Failure{ExitUsageError, "--detect needs a .dat INPUT"};
    std::optional<InputDetection> detected;
    const CodePageRule inForce = codePageInForce(options, input, kind, &detected);
    if (options.codePage || kind == FileKind::StringsData)
        checkCodePage(inForce.codePage);

    // Counted as a conversion reads the file, a piece at a time: no table is held.
    std::optional<StringCodec> codec;
    if (kind == FileKind::StringsData)
        codec.emplace(inForce.codePage);
    PieceConversion counting(kind, FileKind::Unknown, codec ? &*codec : nullptr, nullptr,
                             [](std::string_view) {});
    convertInPieces(counting, input, kind, FileKind::Unknown);
    if (!counting.hadStrings())
        throw Failure{ExitFileError, noStringsMessage(input)};
    out << "codepage: " << inForce.codePage << " (" << inForce.rule << ")\n"
        << "strings: " << counting.strings() << '\n';
    if (options.detect) {
        if (!detected)
            detected.emplace(detectInput(input, inForce.codePage));
        out << detectionReport(*detected);
    }
    return ExitSuccess;
}

} // namespace

int runCommandLine(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err)
{
    try {
        if (arguments.empty())
            throw Failure{ExitUsageError, "no command given (see --help)"};
        const std::string &command = arguments[0];
        if (command == "--help" || command == "-h") {
            out << Usage << PoCommandsUsage << UpdateCommandUsage;
            return ExitSuccess;
        }
        if (command == "--version") {
            out << MHSTRINGS_VERSION << '\n';
            return ExitSuccess;
        }
        if (command == "convert")
            return convert(arguments, err);
        if (command == "info")
            return info(arguments, out);
        if (isPoCommand(command))
            return runPoCommand(arguments, out, err);
        if (isUpdateCommand(command))
            return runUpdateCommand(arguments, out, err);
        throw Failure{ExitUsageError, "unknown command \"" + command + "\" (see --help)"};
    } catch (const Failure &failure) {
        err << "mhstrings-cli: " << failure.message << '\n';
        return failure.code;
    } catch (const UsageError &error) {
        err << "mhstrings-cli: " << error.message << '\n';
        return ExitUsageError;
    } catch (const UnsupportedCodePageError &error) {
        err << "mhstrings-cli: " << error.what() << '\n';
        return ExitUsageError;
    } catch (const FileError &error) {
        err << "mhstrings-cli: " << error.what() << '\n';
        return ExitFileError;
    } catch (const std::exception &error) {
        err << "mhstrings-cli: " << error.what() << '\n';
        return ExitFileError;
    }
}

} // namespace mhs
