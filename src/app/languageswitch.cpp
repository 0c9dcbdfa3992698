/*
 * Switches the interface language in one pass: a code is settled, its catalogue looked up, the
 * windows retexted from it, and Qt's own translator swapped last. Nothing is touched before the
 * lookup succeeds, so a failed one leaves both the windows and Qt's translator in the previous
 * language. The code the catalogue was found under, not the one asked for, picks Qt's translation.
 */
#include "languageswitch.h"

#include "aboutunit.h"
#include "catalogue.h"
#include "gotounit.h"
#include "languagesearch.h"
#include "replacedialog.h"
#include "stringgrid.h"
#include "stringsunit.h"
#include "stringtextdialog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace mhs {

namespace {

// Qt's catalogue of its own texts (the font and file dialogs, standard buttons), for the
// language now shown; none for English or where Qt has no catalogue.
void applyQtLanguage(const QString &code)
{
    // Static because installTranslator takes no ownership: the installed translator must outlive
    // this call, until the next switch removes it.
    static std::unique_ptr<QTranslator> current;
    if (current) {
        QCoreApplication::removeTranslator(current.get());
        current.reset();
    }
    if (code.isEmpty() || code == QLatin1String("en"))
        return;
    auto translator = std::make_unique<QTranslator>();
    // For "fr" this loads qtbase_fr. If that fails, the new translator is dropped and Qt's texts
    // are English, the old one being gone already.
    if (translator->load(QStringLiteral("qtbase_") + code,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator.get());
        current = std::move(translator);
    }
}

} // namespace

QList<WindowText> translateWindows(TStringsForm &form, const Catalogue *catalogue)
{
    QList<WindowText> texts = translateWindow(&form, QStringLiteral("tstringsform"), catalogue);
    // The title's identifier lies under the main window's prefix, so it is passed explicitly.
    if (form.m_replaceDialog)
        texts += translateWindow(form.m_replaceDialog, QStringLiteral("treplacedialog"), catalogue,
                                 QStringLiteral("tstringsform.replacedialog.title"));
    texts += translateWindow(form.stringGrid()->textDialog(), QStringLiteral("ttexteditform"),
                             catalogue);
    if (form.m_goToForm)
        texts += translateWindow(form.m_goToForm, QStringLiteral("tgotoform"), catalogue);
    if (form.m_aboutForm) {
        texts += translateWindow(form.m_aboutForm, QStringLiteral("taboutform"), catalogue);
        // Looked up from the English word each time, so repeated switches never translate a
        // translation.
        const WindowText version{QStringLiteral("aboutunit.rsversion"), QStringLiteral("Version")};
        form.m_aboutForm->setVersionWord(
            catalogue ? catalogue->translate(version.identifier, version.english)
                      : version.english);
        texts.append(version);
    }
    return texts;
}

QString applyLanguage(TStringsForm &form, const QString &code)
{
    // A code given by the caller skips the automatic choice.
    const QString wanted =
        code.isEmpty() ? automaticLanguageCode(form.arguments(), qEnvironmentVariable("LANG"),
                                               QLocale::system().name())
                       : code;
    // Catalogues are named after the executable.
    const QString baseName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const std::optional<FoundCatalogue> found =
        findCatalogue(wanted, QCoreApplication::applicationDirPath(), baseName);
    if (!found)
        return {};
    translateWindows(form, &found->catalogue);
    applyQtLanguage(found->code);
    return found->code;
}

} // namespace mhs
