#pragma once

#include "translator.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace mhs {

class Catalogue;

// A window whose texts follow the interface language: its objects' texts are found under
// the prefix, its title under captionIdentifier when one is given.
struct TranslatableWindow
{
    QWidget *window = nullptr;
    QString prefix;
    QString captionIdentifier;
};

// A text that no widget shows as it is (the About dialog's "Version" word): the translation
// is handed to `apply`.
struct TranslatableText
{
    WindowText text;
    std::function<void(const QString &)> apply;
    // For a message with a count: its translated forms (empty when the catalogue has none)
    // and the catalogue's Plural-Forms, in place of `apply`.
    std::function<void(const QStringList &, const QString &)> applyPlural = {};
};

// Everything one language switch translates.
struct InterfaceTexts
{
    QList<TranslatableWindow> windows;
    QList<TranslatableText> texts;
};

// Translates the windows and texts from the catalogue (English when there is none).
// Returns every text reached.
QList<WindowText> translateInterface(const InterfaceTexts &interface, const Catalogue *catalogue);

// Applies a language: finds its catalogue beside the executable (an empty code chooses the
// language from the command-line arguments, LANG or the locale), translates the interface
// from it and gives Qt's own dialogs the same language where Qt has it. Returns the code the
// catalogue was found under, or an empty code when none was found; the texts then stay as
// they are.
QString applyLanguage(const InterfaceTexts &interface, const QStringList &arguments,
                      const QString &code);

} // namespace mhs
