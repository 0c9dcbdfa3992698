#include "mainwindow.h"

#include "codepage.h"
#include "dialogs.h"
#include "documentfiles.h"
#include "poformat.h"
#include "stringgrid.h"
#include "stringtablemodel.h"
#include "translationimport.h"
#include "translationimportdialog.h"
#include "translatorview.h"

#include <QFileInfo>

#include <algorithm>

// Translations: a gettext catalogue applied to the table shown, and one written from a source
// file and the table shown.

namespace mhs {

namespace {

const char *const PoOpenFilter = "*.po (*.po)";
const char *const PoSaveFilter = "PO translation (*.po)";
const char *const SourceFilter = "*.dat *.txt *.csv (*.dat *.txt *.csv);;*.dat (*.dat);;"
                                 "*.txt (*.txt);;*.csv (*.csv)";

std::string pathBytes(const QString &path)
{
    return path.toUtf8().toStdString();
}

// The strings of `shown` whose text the import gives differently. Past the end of `shown`,
// where a longer source lends its own text to what the catalogue leaves untranslated, only
// the strings it translates: the table is lengthened up to the last of them.
std::vector<StringChange> changesOf(const StringTable &shown, const StringTable &imported,
                                    const StringTable &source)
{
    std::vector<StringChange> changes;
    for (std::size_t i = 0; i < imported.size(); ++i) {
        const bool differs = i < shown.size() ? imported[i] != shown[i]
                                              : i < source.size() && imported[i] != source[i];
        if (differs)
            changes.push_back({i, std::string(imported[i])});
    }
    return changes;
}

} // namespace

void MainWindow::createTranslationDialogs()
{
    m_ui.translationImportDialog = new TranslationImportDialog(this);
}

void MainWindow::addTranslationTexts(InterfaceTexts &interface)
{
    if (m_ui.translationImportDialog)
        interface.windows.append(
            {m_ui.translationImportDialog, QStringLiteral("ttranslationimportform"), {}});
}

const StringTable *MainWindow::translationSource() const
{
    return m_view->reference();
}

void MainWindow::applyImportedTexts(std::vector<StringChange> changes)
{
    // One step of the history, however many strings it changes, and the strings that a
    // longer reference translated past the table's end.
    const int length = changes.empty() ? 0 : static_cast<int>(changes.back().index) + 1;
    changeTexts(std::move(changes), ownText("tstringsform.rstranslationimportstep"),
                std::max(length, m_model->stringCount()));
}

void MainWindow::ImportTranslationMenuItemClick()
{
    m_ui.grid->endEdit();
    runGuarded([this] {
        const QString path =
            m_dialogs->openFileName(this, openDialogDirectory(), QLatin1String(PoOpenFilter));
        if (path.isEmpty())
            return;
        // The whole catalogue is read, and refused when gettext's parser refuses it, before
        // anything is shown or changed.
        const std::vector<PoEntry> entries = readPoFile(pathBytes(path));
        // The report is modal: the table stays as it is until Apply.
        const StringTable &shown = table();
        const StringTable *source = translationSource();
        TranslationImportOptions options;
        // The table is saved in the code page in force; what it cannot hold is counted.
        if (isCodePageSupported(codePage()))
            options.codePage = codePage();

        // One import per state of the check box, kept for the Apply that follows.
        struct Outcome
        {
            bool fuzzy;
            TranslationImportCounts counts;
            std::vector<StringChange> changes;
        };
        std::optional<Outcome> outcome;
        const auto importFor = [&](bool fuzzy) -> const Outcome & {
            if (!outcome || outcome->fuzzy != fuzzy) {
                options.applyFuzzy = fuzzy;
                TranslationImport imported =
                    source ? applyTranslation(*source, entries, options, &shown)
                           : applyTranslation(shown, entries, options);
                outcome = Outcome{fuzzy, imported.counts,
                                  changesOf(shown, imported.texts, source ? *source : shown)};
            }
            return *outcome;
        };

        TranslationImportDialog &dialog = *m_ui.translationImportDialog;
        dialog.setPreview(QFileInfo(path).fileName(), [&](bool fuzzy) {
            const Outcome &o = importFor(fuzzy);
            return TranslationImportPreview{o.counts, o.changes.size()};
        });
        const bool accepted = m_dialogs->reviewTranslationImport(dialog);
        const bool fuzzy = dialog.includeFuzzy();
        // The preview refers to this function's locals.
        dialog.setPreview(QString(), {});
        if (!accepted)
            return;
        importFor(fuzzy);
        if (!outcome->changes.empty())
            applyImportedTexts(std::move(outcome->changes));
    });
}

void MainWindow::ExportTranslationMenuItemClick()
{
    m_ui.grid->endEdit();
    runGuarded([this] {
        // The reference open beside the texts is the source; without one the user names it.
        std::optional<StringTable> source;
        if (const StringTable *reference = translationSource()) {
            source = *reference;
        } else {
            const QString sourcePath =
                m_dialogs->openFileName(this, openDialogDirectory(), QLatin1String(SourceFilter));
            if (sourcePath.isEmpty())
                return;
            // A strings data file in the code page its name gives, as Open reads it; else the
            // number in force.
            const std::string sourceBytes = pathBytes(sourcePath);
            int sourceCodePage = codePage();
            if (fileKindForPath(sourceBytes) == FileKind::StringsData) {
                if (const std::optional<int> named = codePageForFileName(sourceBytes))
                    sourceCodePage = *named;
            }
            source = loadFile(sourceBytes, sourceCodePage, table());
            if (!source) {
                m_dialogs->showMessage(
                    this, ownText("tstringsform.rstranslationnosource").arg(sourcePath));
                return;
            }
        }
        const QString output = m_dialogs->saveFileName(
            this, saveDialogDirectory(), QLatin1String(PoSaveFilter), QStringLiteral("po"));
        if (output.isEmpty())
            return;
        const std::string outputBytes = pathBytes(output);
        const TranslationExport result =
            exportTranslationFile(outputBytes, *source, table(), languageForPoPath(outputBytes));

        QStringList note{ownText("tstringsform.rstranslationexported")
                             .arg(result.entries)
                             .arg(QFileInfo(output).fileName())};
        if (result.translationOnly)
            note.append(ownText("tstringsform.rstranslationonly").arg(result.translationOnly));
        if (!result.lineBreakMismatches.empty())
            note.append(ownText("tstringsform.rstranslationlinebreaks")
                            .arg(numberList(result.lineBreakMismatches)));
        if (!result.invalidUtf8.empty())
            note.append(ownText("tstringsform.rstranslationinvalidutf8")
                            .arg(numberList(result.invalidUtf8)));
        m_dialogs->showMessage(this, note.join(QLatin1Char('\n')));
    });
}

} // namespace mhs
