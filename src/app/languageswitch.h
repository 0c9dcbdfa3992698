#pragma once

#include "translator.h"

#include <QList>
#include <QString>

namespace mhs {

class Catalogue;
class MainWindow;

// Translates the main window and its three dialogs from the catalogue (English when there
// is none), the About dialog's "Version" word included. Returns every text reached.
QList<WindowText> translateWindows(MainWindow &form, const Catalogue *catalogue);

// Applies a language: finds its catalogue beside the executable (an empty code chooses the
// language from the command line, LANG or the locale), translates every window from it and
// gives Qt's own dialogs the same language where Qt has it. Returns the code the catalogue
// was found under, or an empty code when none was found; the texts then stay as they are.
QString applyLanguage(MainWindow &form, const QString &code);

} // namespace mhs
