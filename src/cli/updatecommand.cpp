/*
 * Carries a translation from one version of the source strings to the next and writes it as a
 * table or a catalogue. runUpdateCommand settles names and code pages, reads the three tables and
 * lets SourceUpdate align the old strings with the new. That one object then supplies the carried
 * texts, the counts and the origins that listStrings prints. OUTPUT is written only after the
 * alignment, and the counts are printed only after the write, so a failed run leaves as an
 * exception before any count appears.
 */
#include "updatecommand.h"

#include "arguments.h"
#include "codepage.h"
#include "commandline.h"
#include "documentfiles.h"
#include "fileio.h"
#include "pocommands.h"
#include "sourceupdate.h"
#include "stringtable.h"
#include "translationimport.h"

#include <optional>
#include <ostream>

namespace mhs {

const char *const UpdateCommandUsage =
    "\n"
    "A new version of the source (the game's strings after an update):\n"
    "update carries TRANSLATION, made for OLD_SOURCE (the same numbering), over to\n"
    "NEW_SOURCE, the new version of OLD_SOURCE, and writes OUTPUT. The two versions are\n"
    "aligned string by string as diff aligns lines, so that every translation follows its\n"
    "own string: a string of NEW_SOURCE is kept (an equal string of OLD_SOURCE, moved when\n"
    "its number changed; it takes that string's translation), changed (in a replaced\n"
    "stretch, beside an old string whose text is similar: twice their longest common\n"
    "subsequence of bytes is at least 60% of their lengths together; it takes the old\n"
    "translation, to review) or new (untranslated: its source text). Strings of OLD_SOURCE\n"
    "that align with nothing are removed. It prints the counts kept, moved, changed, new and\n"
    "removed, then the first ten changed and new strings.\n"
    "OUTPUT .dat, .txt or .csv is the translated table of NEW_SOURCE; .po is its catalogue\n"
    "with the translations carried over, each changed string's entry \"#, fuzzy\" with its\n"
    "old source text as \"#| msgid\" (as msgmerge --previous writes it); po-import --fuzzy\n"
    "NEW_SOURCE OUTPUT.po gives the same table again.\n"
    "\n"
    "  --codepage N              read OLD_SOURCE and NEW_SOURCE with code page N (as for\n"
    "                            convert)\n"
    "  --translation-codepage M  read TRANSLATION with code page M (default: a language\n"
    "                            code in its name, else 850)\n"
    "  --output-codepage K       write a .dat OUTPUT with code page K (default: a language\n"
    "                            code in OUTPUT's name, else TRANSLATION's code page)\n"
    "\n"
    "Exit status as for convert; 1 also when OLD_SOURCE and TRANSLATION hold different\n"
    "numbers of strings, or characters have no equivalent in OUTPUT's code page. A failure\n"
    "never creates or changes OUTPUT.\n";

namespace {

// A code page that a conversion supports; the number is refused before any file is read.
int supportedCodePage(int codePage)
{
    // Returning the argument lets this wrap codePageFor, whose number may come from a file name
    // and so has not passed codePageOption.
    if (!isCodePageSupported(codePage))
        throw UsageError{UnsupportedCodePageError(codePage).what()};
    return codePage;
}

// A text on one line for a listing: line breaks, tabs and quotes escaped, long texts cut.
std::string shown(std::string_view text)
{
    // The limit counts characters, not bytes: 60 Cyrillic letters take 120 bytes in UTF-8 and are
    // still shown whole. Only the 61st character brings the dots.
    constexpr std::size_t MostShown = 60;
    std::string result = "\"";
    std::size_t characters = 0;
    // In UTF-8 the letter é is C3 A9: C3 masked with C0 gives C0 and counts, A9 gives 80 and does
    // not. The cut therefore falls in front of a whole character and never inside one.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Bytes that start a character count; UTF-8 continuation bytes do not.
        if ((byte & 0xC0) != 0x80 && ++characters > MostShown) {
            result += "...";
            break;
        }
        switch (byte) {
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        case '\t':
            result += "\\t";
            break;
        case '"':
            result += "\\\"";
            break;
        // Escaping the backslash keeps the listing unambiguous: a backslash followed by n in the
        // text shows two backslashes, a real line break only one.
        case '\\':
            result += "\\\\";
            break;
        default:
            result += static_cast<char>(byte);
        }
    }
    // The closing quote is added after the dots too, so a cut text is still quoted at both ends.
    return result + "\"";
}

// The first ten changed and new strings, with their numbers.
void listStrings(std::ostream &out, const SourceUpdate &update, const StringTable &oldSource,
                 const StringTable &newSource)
{
    constexpr std::size_t Listed = 10;
    std::size_t changed = 0;
    std::size_t added = 0;
    // The origin is tested before the counter moves, so only changed strings count, and the loop
    // stops after the tenth without walking the rest of the table. The old index is asked for
    // changed strings only.
    for (std::size_t j = 0; j < update.size() && changed < Listed; ++j) {
        if (update.origin(j) == SourceUpdate::Origin::Changed && changed++ < Listed)
            out << "changed " << j << " (was " << update.oldIndex(j)
                << "): " << shown(oldSource[update.oldIndex(j)]) << " -> " << shown(newSource[j])
                << '\n';
    }
    // A second pass puts the new strings after all the changed ones instead of mixing both in
    // number order.
    for (std::size_t j = 0; j < update.size() && added < Listed; ++j) {
        if (update.origin(j) == SourceUpdate::Origin::New && added++ < Listed)
            out << "new " << j << ": " << shown(newSource[j]) << '\n';
    }
    // The totals come from the update, not from the loop counters, which stop at ten: 13 changed
    // strings give ten lines and "(3 more changed)".
    if (update.changed() > Listed)
        out << "(" << update.changed() - Listed << " more changed)\n";
    if (update.added() > Listed)
        out << "(" << update.added() - Listed << " more new)\n";
}

} // namespace

bool isUpdateCommand(const std::string &command)
{
    return command == "update";
}

int runUpdateCommand(const std::vector<std::string> &arguments, std::ostream &out,
                     std::ostream &err)
{
    const Arguments options = parseArguments(
        arguments, {"--codepage", "--translation-codepage", "--output-codepage"}, {}, "number");
    if (options.files.size() != 4)
        throw UsageError{
            "update needs OLD_SOURCE, TRANSLATION, NEW_SOURCE and OUTPUT (see --help)"};
    const std::string &oldPath = options.files[0];
    const std::string &translationPath = options.files[1];
    const std::string &newPath = options.files[2];
    const std::string &output = options.files[3];
    checkTablePath(oldPath, "OLD_SOURCE");
    checkTablePath(translationPath, "TRANSLATION");
    checkTablePath(newPath, "NEW_SOURCE");
    // Decides which of the two writers below runs. checkTablePath cannot check OUTPUT, because it
    // would refuse .po.
    const bool toPo = isPoPath(output);
    if (!toPo) {
        const FileKind kind = fileKindForPath(output);
        if (kind != FileKind::StringsData && kind != FileKind::Text && kind != FileKind::Csv)
            throw UsageError{"\"" + output + "\": OUTPUT must end in .dat, .txt, .csv or .po"};
    }
    const std::optional<int> sourceOption = codePageOption(options, "--codepage");
    const std::optional<int> translationOption = codePageOption(options, "--translation-codepage");
    const std::optional<int> outputOption = codePageOption(options, "--output-codepage");
    // One option covers both versions of the source. Without it each file name decides for itself,
    // so the two may be read with different pages.
    const int oldCodePage = supportedCodePage(codePageFor(sourceOption, oldPath, InitialCodePage));
    const int newCodePage = supportedCodePage(codePageFor(sourceOption, newPath, InitialCodePage));
    const int translationCodePage =
        supportedCodePage(codePageFor(translationOption, translationPath, InitialCodePage));
    // OUTPUT holds translated text, so it falls back to TRANSLATION's page rather than the
    // sources'.
    const int outputCodePage =
        supportedCodePage(codePageFor(outputOption, output, translationCodePage));

    // Everything is read and aligned before OUTPUT is touched.
    const StringTable oldSource = readTable(oldPath, oldCodePage);
    const StringTable translation = readTable(translationPath, translationCodePage);
    // Only the sources are aligned with each other; a translation is found through its number in
    // OLD_SOURCE, so the lengths must agree before carry uses them.
    if (oldSource.size() != translation.size())
        throw FileError("OLD_SOURCE \"" + oldPath + "\" holds " + std::to_string(oldSource.size()) +
                        " strings and TRANSLATION \"" + translationPath + "\" " +
                        std::to_string(translation.size()) +
                        ": a translation has the numbering of its source; nothing was written");
    const StringTable newSource = readTable(newPath, newCodePage);
    // Aligned once, so the texts written and the counts and lists printed describe the same
    // result.
    const SourceUpdate update(oldSource, newSource);

    if (toPo) {
        // A named table rather than a temporary, because the export takes its address. It supplies
        // the old source texts for the entries to review.
        const StringTable previous = update.reviewSources(oldSource, translation);
        exportTranslationFile(output, newSource, update.carry(oldSource, translation, newSource),
                              languageForPoPath(output), translationCodePage, &previous);
    } else {
        // With Refuse, characters that the page cannot hold come back as an unwritten result
        // instead of a changed file; po-import, in contrast, writes and warns.
        const SaveResult saved = saveFile(output, update.carry(oldSource, translation, newSource),
                                          outputCodePage, Unencodables::Refuse);
        if (!saved.written) {
            // The notes list only part of a long series. With 20 strings listed and 5 not, the
            // message speaks of 25 strings but gives lines for the 20.
            const DatLosses &losses = saved.notes.dat;
            const std::size_t count = losses.unencodable.size() + losses.unencodableNotListed;
            std::string message = std::to_string(count) +
                                  (count == 1 ? " string holds" : " strings hold") +
                                  " characters that code page " + std::to_string(outputCodePage) +
                                  " cannot hold; nothing was written (--output-codepage chooses "
                                  "another):";
            for (const std::string &line : unencodableLines(losses.unencodable))
                message += "\n  " + line;
            throw FileError(message);
        }
        // Reached only when the file was written, so these are losses that did not stop the save.
        for (const std::string &message : noteMessages(saved.notes, output))
            err << "mhstrings-cli: warning: " << message << '\n';
    }

    out << "kept: " << update.kept() << '\n'
        << "moved: " << update.moved() << '\n'
        << "changed: " << update.changed() << '\n'
        << "new: " << update.added() << '\n'
        << "removed: " << update.removed() << '\n';
    listStrings(out, update, oldSource, newSource);
    return ExitSuccess;
}

} // namespace mhs
