#include "languageswitch.h"

#include "catalogue.h"
#include "languagesearch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

// Qt's translations installed with the editor, relative to the installed executable; the
// build sets it from its install directories.
#ifndef MHSTRINGS_INSTALLED_TRANSLATIONS
#define MHSTRINGS_INSTALLED_TRANSLATIONS "../share/mhstrings/translations"
#endif

namespace mhs {

namespace {

// Qt's catalogue of its own texts (the font and file dialogs, standard buttons), for the
// language now shown; none for English or where Qt has no catalogue. It is looked for beside
// the executable, where the editor is installed, then where Qt keeps its own.
void applyQtLanguage(const QString &code)
{
    static std::unique_ptr<QTranslator> current;
    if (current) {
        QCoreApplication::removeTranslator(current.get());
        current.reset();
    }
    if (code.isEmpty() || code == QLatin1String("en"))
        return;
    const QDir exe(QCoreApplication::applicationDirPath());
    const QString folders[] = {
        exe.filePath(QStringLiteral("translations")),
        QDir::cleanPath(exe.filePath(QStringLiteral(MHSTRINGS_INSTALLED_TRANSLATIONS))),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
    };
    for (const QString &folder : folders) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QStringLiteral("qtbase_") + code, folder)) {
            QCoreApplication::installTranslator(translator.get());
            current = std::move(translator);
            return;
        }
    }
}

} // namespace

QList<WindowText> translateInterface(const InterfaceTexts &interface, const Catalogue *catalogue)
{
    QList<WindowText> reached;
    for (const TranslatableWindow &window : interface.windows)
        reached +=
            translateWindow(window.window, window.prefix, catalogue, window.captionIdentifier);
    for (const TranslatableText &text : interface.texts) {
        if (text.applyPlural)
            text.applyPlural(
                catalogue ? catalogue->translatePlural(text.text.identifier, text.text.english)
                          : QStringList(),
                catalogue ? catalogue->pluralForms() : QString());
        else
            text.apply(catalogue ? catalogue->translate(text.text.identifier, text.text.english)
                                 : text.text.english);
        reached.append(text.text);
    }
    return reached;
}

QString applyLanguage(const InterfaceTexts &interface, const QStringList &arguments,
                      const QString &code)
{
    const QString wanted = code.isEmpty()
                               ? automaticLanguageCode(arguments, qEnvironmentVariable("LANG"),
                                                       QLocale::system().name())
                               : code;
    // Catalogues are named after the executable.
    const QString baseName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const std::optional<FoundCatalogue> found =
        findCatalogue(wanted, QCoreApplication::applicationDirPath(), baseName);
    // Leaving before anything is touched keeps the windows and Qt's texts in the same language.
    if (!found)
        return {};
    translateInterface(interface, &found->catalogue);
    // The code found, not the one wanted: with only a ja catalogue, "ja_JP" loads qtbase_ja.
    applyQtLanguage(found->code);
    return found->code;
}

} // namespace mhs
