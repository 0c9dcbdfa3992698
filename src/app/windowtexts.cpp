#include "windowtexts.h"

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
    {"undounit.rsrecovery",
     "Unsaved changes from a session that did not end were kept. Restore them?"},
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
    // What a format loses: %1 how many strings, %2 their numbers; %1 the file.
    {"tstringsform.rsnotelinebreaks",
     "%1 strings hold a line break and will be read back as several: %2"},
    {"tstringsform.rsnotecutatzero", "%1 strings hold a zero byte and were cut there: %2"},
    {"tstringsform.rsnoteemptydat",
     "The table holds no strings: \"%1\" is empty, and an empty strings data file does not "
     "load"},
    // %1 the file, %2 the separator
    {"tstringsform.findnextitem.caption", "Find &next"},
    {"tstringsform.findpreviousitem.caption", "Find &previous"},
    {"tstringsform.rsnotfound", "Not found"},
    // %1 occurrences, %2 strings; then the same with one string, and with one occurrence
    {"tstringsform.rsreplaced", "Replaced %1 occurrences in %2 strings"},
    // %1 the file
    {"tstringsform.rssaveunknownkind",
     "Nothing was saved: \"%1\" does not end in .dat, .txt, .pot or .csv."},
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
    {"tstringsform.rsnotecsvseparator",
     "\"%1\" holds one field per record; it was read with %2 as the separator"},
};

} // namespace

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
        break;
    }
    return nullptr;
}

} // namespace mhs
