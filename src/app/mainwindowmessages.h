#pragma once

#include <QString>

namespace mhs {

// The main window's texts that no widget holds from the start: the notes and status bar
// messages of its commands, the two find entries of the Edit menu and the error box's
// buttons. English here; the interface language replaces them.
struct MainWindowMessages
{
    QString findNextItem = QStringLiteral("Find &next");
    QString findPreviousItem = QStringLiteral("Find &previous");
    QString notFound = QStringLiteral("Not found");
    // %1 occurrences, %2 strings
    QString replaced = QStringLiteral("Replaced %1 occurrences in %2 strings");
    // The same with one string, and with one occurrence.
    QString replacedInOne = QStringLiteral("Replaced %1 occurrences in 1 string");
    QString replacedOne = QStringLiteral("Replaced 1 occurrence in 1 string");
    // %1 the file
    QString saveUnknownKind =
        QStringLiteral("Nothing was saved: \"%1\" does not end in .dat, .txt, .pot or .csv.");
    QString openNoStrings = QStringLiteral("\"%1\" holds no strings; nothing was opened.");
    QString openUnknownKind =
        QStringLiteral("\"%1\" is not a .dat, .txt or .csv file; nothing was opened.");
    // %1 the code page ("Russian (-1)"), %2 the earlier file whose name set it
    QString codePageSetBy = QStringLiteral("%1, set by %2");
    QString codePagePanelHint = QStringLiteral("The code page the file was read with");
    QString errorGoOn = QStringLiteral("Continue");
    QString errorQuit = QStringLiteral("Quit");
};

} // namespace mhs
