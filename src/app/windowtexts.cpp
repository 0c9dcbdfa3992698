#include "windowtexts.h"

#include "codepagedetector.h"

#include <iterator>

namespace mhs {

namespace {

const TextTable::Entry OwnTexts[] = {
    {"tstringsform.caption", "Murkhold String Editor"},
    // The title of a table of no file.
    {"tstringsform.rsuntitled", "Untitled"},
    {"undounit.rsundo", "&Undo"},
    {"undounit.rsundostep", "&Undo %1"},
    {"undounit.rsredo", "R&edo"},
    {"undounit.rsredostep", "R&edo %1"},
    {"undounit.rsedit", "Edit"},
    {"undounit.rsinsert", "Insert"},
    {"undounit.rsdelete", "Delete"},
    {"undounit.rsmove", "Move"},
    {"undounit.rsreplace", "Replace"},
    {"undounit.rsreplaceall", "Replace all"},
    {"undounit.rssavechanges", "The strings have been changed. Save the changes?"},
    {"undounit.rsrecentgone", "The file \"%1\" is no longer there; it was taken off the list."},
    {"tstringsform.openrecentmenuitem.caption", "Open &recent"},
    {"tstringsform.clearrecentitem.caption", "&Clear list"},
    {"tstringsform.rstranslationexported", "Exported %1 entries to \"%2\"."},
    {"tstringsform.rstranslationonly", "%1 strings past the end of the source were left out."},
    {"tstringsform.rstranslationlinebreaks",
     "Strings whose line breaks at either end differ from their source, which msgfmt --check "
     "refuses: %1."},
    {"tstringsform.rstranslationinvalidutf8",
     "Strings that are not valid UTF-8, which gettext's tools refuse: %1."},
    {"tstringsform.rstranslationnosource",
     "No strings were read from \"%1\": the source must be a .dat, .txt or .csv file with "
     "strings."},
    {"tstringsform.rstranslationimportstep", "Import translation"},
    // A source and a table of different lengths: %1 the source's file, %2 and %3 their counts.
    {"tstringsform.rstranslationimportlengths",
     "The source \"%1\" holds %2 strings and the table %3. Strings are paired by number: if "
     "the table translates another version of the source (after a game update), applying "
     "puts translations on the wrong strings. File > Update to a new source version… "
     "carries a translation over to a new source string by string."},
    {"tstringsform.rstranslationexportlengths",
     "The source \"%1\" holds %2 strings and the table %3. Strings are paired by number: if "
     "the table translates another version of the source (after a game update), the "
     "catalogue gives translations to the wrong strings. File > Update to a new source "
     "version… carries a translation over to a new source string by string.\n\nExport all the "
     "same?"},
    {"tstringsform.rsupdatesourcestep", "Update to a new source"},
    {"tstringsform.rsupdatenoreference",
     "Open the version of the source that the table translates as the reference first (View > "
     "Open reference); then choose its new version."},
    // %1 the table's strings, %2 the reference's
    {"tstringsform.rsupdatelengths",
     "The table holds %1 strings and the reference %2: only a translation with the numbering "
     "of its source can be carried over to a new version of it."},
    // %1 the new source's file; the counts of its strings: %2 kept, %3 of them moved, %4
    // changed, %5 new; %6 the old source's strings removed
    {"tstringsform.rsupdated",
     "Updated to \"%1\": %2 kept (%3 moved), %4 changed, %5 new, %6 removed"},
    // What a format loses: %1 how many strings, %2 their numbers; %1 the file.
    // Messages with a count: the singular, then the plural.
    {"tstringsform.rsnotelinebreaks",
     "%1 string holds a line break and will be read back as several: %2",
     "%1 strings hold a line break and will be read back as several: %2"},
    {"tstringsform.rsnotecutatzero", "%1 string holds a zero byte and was cut there: %2",
     "%1 strings hold a zero byte and were cut there: %2"},
    {"tstringsform.rsnoteinvalidutf8",
     "%1 string holds bytes that are not valid UTF-8, which gettext's tools refuse: %2",
     "%1 strings hold bytes that are not valid UTF-8, which gettext's tools refuse: %2"},
    // The questions before such a save: %1 how many strings.
    {"tstringsform.rsasklinebreaks",
     "%1 string holds a line break, which a text file cannot hold: it will be read back as "
     "several strings, and every later string will have another number.",
     "%1 strings hold a line break, which a text file cannot hold: each will be read back as "
     "several strings, and every later string will have another number."},
    {"tstringsform.rsaskzerobytes",
     "%1 string holds a zero byte, which ends a string in a strings data file: it will be "
     "saved cut there.",
     "%1 strings hold a zero byte, which ends a string in a strings data file: they will be "
     "saved cut there."},
    {"tstringsform.rsnoteemptydat",
     "The table holds no strings: \"%1\" is empty, and an empty strings data file does not "
     "load"},
    // %1 the file, %2 the separator
    {"tstringsform.findnextitem.caption", "Find &next"},
    {"tstringsform.findpreviousitem.caption", "Find &previous"},
    // The current string in the status bar, and the multi-line editor's title.
    {"tstringsform.rsstringnumber", "String %1"},
    // The open dialog's first and last filters.
    {"tstringsform.rsallsupportedfiles", "All supported files"},
    {"tstringsform.rsallfiles", "All files"},
    // The title of the dialog that asks for the table a catalogue is exported from.
    {"tstringsform.rschoosesource", "Choose the source file"},
    {"tstringsform.rsnotfound", "Not found"},
    {"tstringsform.rssearchwrapped", "Search wrapped"},
    // %1 occurrences, %2 strings; then the same with one string, and with one occurrence
    {"tstringsform.rsreplaced", "Replaced %1 occurrences in %2 strings"},
    // %1 the file
    {"tstringsform.rsexportedtemplate",
     "The template \"%1\" is written; the table keeps its own file"},
    {"tstringsform.rssaveunknownkind",
     "Nothing was saved: \"%1\" does not end in .dat, .txt, .pot, .po or .csv."},
    {"tstringsform.rsopennostrings", "\"%1\" holds no strings; nothing was opened."},
    {"tstringsform.rsopenunknownkind",
     "\"%1\" is not a .dat, .txt or .csv file; nothing was opened."},
    // %1 the code page ("Russian (-1)"), %2 the earlier file whose name set it
    {"tstringsform.rscodepagesetby", "%1, set by %2"},
    {"tstringsform.codepagepanel.hint", "The code page the file was read with"},
    {"tstringsform.rserrorcontinue", "Continue"},
    {"tstringsform.rserrorquit", "Quit"},
    {"tstringsform.rsreplacedinone", "Replaced %1 occurrences in 1 string"},
    {"tstringsform.rsreplacedone", "Replaced 1 occurrence in 1 string"},
    // The copies of unsaved tables that windows which did not close left behind.
    {"tstringsform.rsrecoverycaption", "Unsaved strings"},
    {"tstringsform.rsrecoverylist",
     "These strings were not saved: the editor that held them ended without closing. Restore "
     "one to save it, or discard those you no longer want; the others are kept for the next "
     "start or File > Restore unsaved strings."},
    {"tstringsform.rsrecoverynone", "No unsaved strings are waiting to be restored."},
    {"tstringsform.rsrecoveryfile", "File"},
    {"tstringsform.rsrecoverytime", "Kept at"},
    {"tstringsform.rsrecoverystrings", "Strings"},
    {"tstringsform.rsrecoverynofile", "(no file)"},
    {"tstringsform.rsrecoveryrestore", "&Restore"},
    {"tstringsform.rsrecoverydiscard", "&Discard"},
    {"tstringsform.rsrecoverykeep", "&Keep for later"},
    // %1 the file the restored strings were a copy of
    {"tstringsform.rsrestoredfrom", "Restored from \"%1\", not saved yet"},
    {"tstringsform.rsrestoredtitle", "%1 (restored)"},
    // %1 the error
    {"tstringsform.rsrecoveryfailed", "No recovery copy could be written: %1"},
    // Before the program ends on an error: %1 the copy's file, or the error.
    {"tstringsform.rschangeskept",
     "The unsaved changes were kept in \"%1\"; they are offered when the editor starts again."},
    {"tstringsform.rschangesnotkept",
     "The unsaved changes could not be kept for the next start: %1\n\nSave them now?"},
    // The current file changed on disk: %1 the file.
    {"tstringsform.rsfilechanged", "\"%1\" was changed on disk by another program."},
    {"tstringsform.rsfiledeleted",
     "\"%1\" was deleted on disk; the strings are still here and can be saved anew."},
    {"tstringsform.rsfilechangedsave",
     "\"%1\" was changed on disk since it was read. Overwrite it with these strings, or save "
     "them under another name?"},
    {"tstringsform.rsfiledeletedsave",
     "\"%1\" was deleted on disk since it was read. Save these strings there anew?"},
    {"tstringsform.rsoverwrite", "&Overwrite"},
    {"tstringsform.rssaveanew", "&Save"},
    {"tstringsform.rssaveelsewhere", "Save &as\u2026"},
    {"tstringsform.rscancel", "Cancel"},
    {"tstringsform.rsnotecsvseparator",
     "\"%1\" was read with %2 as the separator, which its title record holds"},
    // The bar that offers another reading: %1 the reading detection found ("Cyrillic
    // (Windows 1251)"), %2 the code page in force; then the answers, with a code page number.
    {"tstringsform.rsreadsas", "This file reads as %1, not %2"},
    {"tstringsform.rsreadas", "&Read as %1"},
    {"tstringsform.rskeepcodepage", "&Keep %1"},
    {"tstringsform.rscomparereadings", "&Compare\u2026"},
    {"tstringsform.rscomparetitle", "Compare readings"},
    {"tstringsform.rscompareintro",
     "The first strings that the code pages read differently, as each of them reads them:"},
    {"tstringsform.rscomparestring", "String %1"},
    {"tstringsform.rscomparecancel", "Cancel"},
    // The kinds of text the code pages hold, and a code page without a name (%1 its number).
    {"tstringsform.rsscriptenglish", "English"},
    {"tstringsform.rsscriptwestern", "Western European"},
    {"tstringsform.rsscriptcentral", "Central European"},
    {"tstringsform.rsscriptswedish", "Swedish"},
    {"tstringsform.rsscriptcyrillic", "Cyrillic"},
    {"tstringsform.rsscriptgreek", "Greek"},
    {"tstringsform.rsscriptturkish", "Turkish"},
    {"tstringsform.rsscriptbaltic", "Baltic"},
    {"tstringsform.rsscriptjapanese", "Japanese"},
    {"tstringsform.rsscriptchinese", "Chinese"},
    {"tstringsform.rsscripttraditionalchinese", "Traditional Chinese"},
    {"tstringsform.rsscriptkorean", "Korean"},
    {"tstringsform.rsscriptrussian", "Russian"},
    {"tstringsform.rsscriptunicode", "Unicode"},
    {"tstringsform.rsnamelesscodepage", "Code page %1"},
};

} // namespace

const char *codePageNameIdentifier(int codePage)
{
    // By the English name the detector gives, so that the two lists cannot disagree.
    static const struct
    {
        const char *name;
        const char *identifier;
    } names[] = {
        {"English", "tstringsform.rsscriptenglish"},
        {"Western European", "tstringsform.rsscriptwestern"},
        {"Central European", "tstringsform.rsscriptcentral"},
        {"Swedish", "tstringsform.rsscriptswedish"},
        {"Cyrillic", "tstringsform.rsscriptcyrillic"},
        {"Greek", "tstringsform.rsscriptgreek"},
        {"Turkish", "tstringsform.rsscriptturkish"},
        {"Baltic", "tstringsform.rsscriptbaltic"},
        {"Japanese", "tstringsform.rsscriptjapanese"},
        {"Chinese", "tstringsform.rsscriptchinese"},
        {"Traditional Chinese", "tstringsform.rsscripttraditionalchinese"},
        {"Korean", "tstringsform.rsscriptkorean"},
        {"Russian", "tstringsform.rsscriptrussian"},
        {"Unicode", "tstringsform.rsscriptunicode"},
    };
    const std::string name = codePageName(codePage);
    for (const auto &entry : names) {
        if (name == entry.name)
            return entry.identifier;
    }
    return nullptr;
}

std::vector<TextTable::Entry> windowTexts()
{
    return {std::begin(OwnTexts), std::end(OwnTexts)};
}

const char *stepNameIdentifier(StepKind kind)
{
    switch (kind) {
    case StepKind::Edit:
        return "undounit.rsedit";
    case StepKind::Insert:
        return "undounit.rsinsert";
    case StepKind::Delete:
        return "undounit.rsdelete";
    case StepKind::Move:
        return "undounit.rsmove";
    case StepKind::Replace:
        return "undounit.rsreplace";
    case StepKind::ReplaceAll:
        return "undounit.rsreplaceall";
    case StepKind::SetTexts:
    case StepKind::UpdateSource:
        break;
    }
    return nullptr;
}

} // namespace mhs
