#include "mainwindow.h"

#include "codepage.h"
#include "dialogs.h"
#include "documentfiles.h"
#include "poformat.h"
#include "stringgrid.h"
#include "stringtablemodel.h"
#include "translationimport.h"
#include "translationimportdialog.h"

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

// The messages of these commands, by identifier, in English.
struct Message
{
    const char *identifier;
    const char *english;
};
const Message Messages[] = {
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
};

std::string pathBytes(const QString &path)
{
    return path.toUtf8().toStdString();
}

// String numbers for a note: the first few, then an ellipsis.
QString numberList(const std::vector<std::size_t> &numbers)
{
    constexpr std::size_t shown = 10;
    QStringList list;
    for (std::size_t i = 0; i < numbers.size() && i < shown; ++i)
        list.append(QString::number(numbers[i]));
    if (numbers.size() > shown)
        list.append(QStringLiteral("\u2026"));
    return list.join(QStringLiteral(", "));
}

// The strings of `shown` whose text the import gives differently. Strings only the source has
// are not the table's: they are left out.
std::vector<StringChange> changesOf(const std::vector<std::string> &shown,
                                    const std::vector<std::string> &imported)
{
    std::vector<StringChange> changes;
    const std::size_t count = std::min(shown.size(), imported.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (imported[i] != shown[i])
            changes.push_back({i, imported[i]});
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
    for (const Message &message : Messages) {
        const QString identifier = QLatin1String(message.identifier);
        interface.texts.append({{identifier, QString::fromUtf8(message.english)},
                                [this, identifier](const QString &text) {
                                    m_translationMessages.insert(identifier, text);
                                }});
    }
}

QString MainWindow::translationMessage(const char *identifier) const
{
    const QString key = QLatin1String(identifier);
    if (const auto found = m_translationMessages.constFind(key);
        found != m_translationMessages.constEnd())
        return *found;
    for (const Message &message : Messages) {
        if (key == QLatin1String(message.identifier))
            return QString::fromUtf8(message.english);
    }
    return key;
}

const StringTable *MainWindow::translationSource() const
{
    return m_translationSource ? &*m_translationSource : nullptr;
}

void MainWindow::setTranslationSource(std::optional<StringTable> source)
{
    m_translationSource = std::move(source);
}

void MainWindow::applyImportedTexts(std::vector<StringChange> changes)
{
    // One step of the history, however many strings it changes.
    changeTexts(std::move(changes), translationMessage("tstringsform.rstranslationimportstep"));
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
        const std::vector<std::string> &shown = table().texts();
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
                    source ? applyTranslation(source->texts(), entries, options, &shown)
                           : applyTranslation(shown, entries, options);
                outcome = Outcome{fuzzy, imported.counts, changesOf(shown, imported.texts)};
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
        const std::optional<StringTable> source = loadFile(sourceBytes, sourceCodePage, table());
        if (!source) {
            m_dialogs->showMessage(
                this, translationMessage("tstringsform.rstranslationnosource").arg(sourcePath));
            return;
        }
        const QString output = m_dialogs->saveFileName(
            this, saveDialogDirectory(), QLatin1String(PoSaveFilter), QStringLiteral("po"));
        if (output.isEmpty())
            return;
        const std::string outputBytes = pathBytes(output);
        const TranslationExport result = exportTranslationFile(
            outputBytes, source->texts(), table().texts(), languageForPoPath(outputBytes));

        QStringList note{translationMessage("tstringsform.rstranslationexported")
                             .arg(result.entries)
                             .arg(QFileInfo(output).fileName())};
        if (result.translationOnly)
            note.append(
                translationMessage("tstringsform.rstranslationonly").arg(result.translationOnly));
        if (!result.lineBreakMismatches.empty())
            note.append(translationMessage("tstringsform.rstranslationlinebreaks")
                            .arg(numberList(result.lineBreakMismatches)));
        if (!result.invalidUtf8.empty())
            note.append(translationMessage("tstringsform.rstranslationinvalidutf8")
                            .arg(numberList(result.invalidUtf8)));
        m_dialogs->showMessage(this, note.join(QLatin1Char('\n')));
    });
}

} // namespace mhs
