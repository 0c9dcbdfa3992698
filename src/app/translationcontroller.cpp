/*
 * Carries out the translation commands of the main window: importing and exporting PO files,
 * updating the source, opening and closing a reference, and stepping through or filtering strings
 * with problems. A command gathers its input through the window's dialogs, hands the work to the
 * document and reports the result through the window. connectView() ties the menu items to these
 * commands and the translator view's signals to showChecks(), which may in turn apply the filter.
 * The commands run inside m_window.runGuarded(), through connectView() or their own call, and a
 * cancelled dialog ends them before the table is changed.
 */
#include "translationcontroller.h"

#include "dialogs.h"
#include "documentfiles.h"
#include "filecontroller.h"
#include "mainwindow.h"
#include "poformat.h"
#include "stringgrid.h"
#include "stringtablemodel.h"
#include "tabledocument.h"
#include "translationimportdialog.h"
#include "translatorview.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>

namespace mhs {

namespace {

const char *const PoOpenFilter = "*.po (*.po)";
const char *const PoSaveFilter = "PO translation (*.po)";
const char *const SourceFilter = "*.dat *.txt *.csv (*.dat *.txt *.csv);;*.dat (*.dat);;"
                                 "*.txt (*.txt);;*.csv (*.csv)";

// The file functions used here take a path as UTF-8 bytes.
std::string pathBytes(const QString &path)
{
    return path.toUtf8().toStdString();
}

} // namespace

// The window is the parent and so deletes this object. Its document must already exist, since the
// reference to it is bound here.
TranslationController::TranslationController(MainWindow &window)
    : QObject(&window), m_window(window), m_document(window.document())
{
}

// Needs the window's actions, grid and checks panel to exist. Call it once: a second call would
// connect everything twice, and each command would run twice.
void TranslationController::connectView()
{
    const MainWindowUi &ui = m_window.ui();
    // Makes a slot from a member function. The command is captured by value because the slot
    // outlives this call, and the slot takes no argument, so the checked state that triggered
    // carries is dropped.
    const auto guarded = [this](auto command) {
        return [this, command] { m_window.runGuarded([this, command] { (this->*command)(); }); };
    };
    connect(ui.OpenReferenceItem, &QAction::triggered, this,
            guarded(&TranslationController::openReference));
    connect(ui.CloseReferenceItem, &QAction::triggered, this,
            guarded(&TranslationController::closeReference));
    connect(ui.ShowProblemsOnlyItem, &QAction::triggered, this,
            guarded(&TranslationController::applyProblemsFilter));
    // Connected without the wrapper because this command needs the item's checked state.
    connect(ui.ByteBudgetItem, &QAction::triggered, this, [this](bool on) {
        m_window.runGuarded([this, on] { m_document.translatorView().setByteBudget(on); });
    });
    connect(ui.NextProblemItem, &QAction::triggered, this,
            [this] { m_window.runGuarded([this] { goToProblem(true); }); });
    connect(ui.PreviousProblemItem, &QAction::triggered, this,
            [this] { m_window.runGuarded([this] { goToProblem(false); }); });

    const TranslatorView &view = m_document.translatorView();
    connect(&view, &TranslatorView::checksChanged, this, &TranslationController::showChecks);
    // Only the strip of the header that holds this row's number is repainted, at full header width
    // and the height of the row.
    connect(&view, &TranslatorView::markChanged, this, [this](int row) {
        QHeaderView *numbers = m_window.ui().grid->verticalHeader();
        numbers->viewport()->update(0, numbers->sectionViewportPosition(row),
                                    numbers->viewport()->width(), numbers->sectionSize(row));
    });
    // Fills the panel now instead of leaving it blank until the first signal.
    showChecks();
}

// Previews a PO file against the table and applies it when the user accepts. Leaving at any point
// before finishEditing() changes no string.
void TranslationController::importTranslation()
{
    m_window.ui().grid->endEdit();
    m_window.runGuarded([this] {
        const QString path = m_window.dialogs().openFileName(
            &m_window, m_window.openDialogDirectory(), QLatin1String(PoOpenFilter));
        if (path.isEmpty())
            return;
        // The whole catalogue is read, and refused when gettext's parser refuses it, before
        // anything is shown or changed.
        const std::vector<PoEntry> entries = readPoFile(pathBytes(path));
        // One import per state of the check box, kept for the Apply that follows. The report
        // is modal: the table stays as it is until Apply.
        std::optional<bool> previewedFuzzy;
        TableDocument::TranslationPreview preview;
        const auto previewFor = [&](bool fuzzy) -> const TableDocument::TranslationPreview & {
            // An empty optional differs from both true and false, so the first request computes
            // the preview. Later requests with the same state reuse it; another state overwrites
            // it, and the returned reference then shows the new contents.
            if (previewedFuzzy != fuzzy) {
                preview = m_document.previewTranslation(entries, fuzzy);
                previewedFuzzy = fuzzy;
            }
            return preview;
        };
        // Onto the table shown, a reference of another length is paired by number all the
        // same: the report says so, and Apply is no longer the default.
        QString lengthWarning;
        if (const StringTable *reference = m_document.reference())
            lengthWarning = lengthsText("tstringsform.rstranslationimportlengths",
                                        m_document.translatorView().referencePath(), *reference);
        TranslationImportDialog &dialog = *m_window.ui().translationImportDialog;
        // The dialog calls this back with the state of its check box. The lambda refers to local
        // variables, so it must be removed again before this function returns.
        dialog.setPreview(QFileInfo(path).fileName(), [&](bool fuzzy) {
            const TableDocument::TranslationPreview &shown = previewFor(fuzzy);
            return TranslationImportPreview{shown.counts, shown.changes.size(),
                                            FileController::numberList(shown.placeholderStrings),
                                            lengthWarning};
        });
        const bool accepted = m_window.dialogs().reviewTranslationImport(dialog);
        const bool fuzzy = dialog.includeFuzzy();
        // The preview refers to this function's locals.
        dialog.setPreview(QString(), {});
        if (!accepted)
            return;
        // Ensures that the preview matches the check box as it stood on Apply. It costs nothing if
        // that state was the last one computed.
        previewFor(fuzzy);
        // Without changes there is nothing to import, and the open editor is left alone.
        if (preview.changes.empty())
            return;
        // The editor is closed around the import and opened again afterwards, so that it starts
        // from the imported text and cannot store the old one over it.
        m_window.ui().grid->finishEditing();
        m_document.importTranslation(
            std::move(preview.changes), m_window.ownText("tstringsform.rstranslationimportstep"),
            QString::fromStdString(catalogueLanguage(entries, pathBytes(path))));
        m_window.ui().grid->openCurrentEditor();
    });
}

// Writes the table's strings as translations of a source, which is either the open reference or a
// file the user picks. Both branches fill source and sourceName, so the length check and the
// export do not depend on where the source came from.
void TranslationController::exportTranslation()
{
    m_window.ui().grid->endEdit();
    m_window.runGuarded([this] {
        // The reference open beside the texts is the source; without one the user names it.
        std::optional<StringTable> source;
        QString sourceName;
        if (const StringTable *reference = m_document.reference()) {
            // The export works on its own copy of the reference, held in the same optional that a
            // loaded file would fill.
            source = *reference;
            sourceName = m_document.translatorView().referencePath();
        } else {
            const QString sourcePath = m_window.dialogs().openFileName(
                &m_window, m_window.openDialogDirectory(), QLatin1String(SourceFilter),
                m_window.ownText("tstringsform.rschoosesource"));
            if (sourcePath.isEmpty())
                return;
            // A strings data file in the code page its name gives, as Open reads it; else the
            // number in force.
            sourceName = sourcePath;
            const std::string sourceBytes = pathBytes(sourcePath);
            // The document's code page is the fallback. It is overridden when the file is a
            // strings data file and its name yields a code page; text and CSV files keep the
            // fallback.
            int sourceCodePage = m_document.codePage();
            if (fileKindForPath(sourceBytes) == FileKind::StringsData) {
                if (const std::optional<int> named = codePageForFileName(sourceBytes))
                    sourceCodePage = *named;
            }
            source = loadFile(sourceBytes, sourceCodePage, m_document.table());
            // An empty result means the file gave no table, so the user is told and nothing is
            // written.
            if (!source) {
                m_window.dialogs().showMessage(
                    &m_window,
                    m_window.ownText("tstringsform.rstranslationnosource").arg(sourcePath));
                return;
            }
        }
        // Paired by number, a source of another length asks first; Cancel is the default.
        if (const QString warning =
                lengthsText("tstringsform.rstranslationexportlengths", sourceName, *source);
            !warning.isEmpty() &&
            m_window.dialogs().ask(&m_window, QMessageBox::Warning,
                                   m_window.ownText("tstringsform.caption"), warning,
                                   QMessageBox::Yes | QMessageBox::Cancel) != QMessageBox::Yes)
            return;
        const QString output =
            m_window.dialogs().saveFileName(&m_window, m_window.files().saveDialogDirectory(),
                                            QLatin1String(PoSaveFilter), QStringLiteral("po"));
        if (output.isEmpty())
            return;
        const TranslationExport result = m_document.exportTranslation(output, *source);

        // The first line gives the number of entries and the file name. Further lines are added
        // for non-zero counts or non-empty lists, so an export with nothing to remark on shows one
        // line.
        QStringList note{m_window.ownText("tstringsform.rstranslationexported")
                             .arg(result.entries)
                             .arg(QFileInfo(output).fileName())};
        if (result.translationOnly)
            note.append(
                m_window.ownText("tstringsform.rstranslationonly").arg(result.translationOnly));
        if (!result.lineBreakMismatches.empty())
            note.append(m_window.ownText("tstringsform.rstranslationlinebreaks")
                            .arg(FileController::numberList(result.lineBreakMismatches)));
        if (!result.invalidUtf8.empty())
            note.append(m_window.ownText("tstringsform.rstranslationinvalidutf8")
                            .arg(FileController::numberList(result.invalidUtf8)));
        m_window.dialogs().showMessage(&m_window, note.join(QLatin1Char('\n')));
    });
}

// Returns an empty string when the lengths agree, which callers take to mean that no warning is
// needed. Otherwise the text receives the file name, the source's count and the table's count, in
// that order: a source of 500 strings against a table of 498 gives 500, then 498.
QString TranslationController::lengthsText(const char *identifier, const QString &sourcePath,
                                           const StringTable &source) const
{
    const std::size_t strings = m_document.table().size();
    if (source.size() == strings)
        return {};
    return m_window.ownText(identifier)
        .arg(QFileInfo(sourcePath).fileName())
        .arg(source.size())
        .arg(strings);
}

// Replaces the source under an existing translation, using the reference to tell which old source
// string belongs to which translation. The conditions are checked before the user is asked
// anything, and the edit is finished only after the last chance to cancel.
void TranslationController::updateSource()
{
    m_window.ui().grid->endEdit();
    m_window.runGuarded([this] {
        // The old source is the reference, string for string beside the translation.
        const StringTable *reference = m_document.reference();
        if (!reference) {
            m_window.dialogs().showMessage(&m_window,
                                           m_window.ownText("tstringsform.rsupdatenoreference"));
            return;
        }
        // The pairing is by position, so with unequal lengths some strings would have no partner.
        if (reference->size() != m_document.table().size()) {
            m_window.dialogs().showMessage(&m_window,
                                           m_window.ownText("tstringsform.rsupdatelengths")
                                               .arg(m_document.table().size())
                                               .arg(reference->size()));
            return;
        }
        // The update puts a new table in place of the current one, so unsaved changes are asked
        // about as they would be for another file.
        if (!m_window.files().mayDiscardChanges())
            return;
        const QString path = m_window.dialogs().openFileName(
            &m_window, m_window.openDialogDirectory(), QLatin1String(SourceFilter));
        if (path.isEmpty())
            return;
        m_window.ui().grid->finishEditing();
        const std::optional<TableDocument::SourceUpdateCounts> counts =
            m_document.updateSource(path, m_window.ownText("tstringsform.rsupdatesourcestep"));
        // No counts means that the chosen file could not be used as a source; the window then
        // keeps showing the table it has.
        if (!counts) {
            m_window.dialogs().showMessage(
                &m_window, m_window.ownText("tstringsform.rstranslationnosource").arg(path));
            return;
        }
        m_window.showNewTable();
        m_window.showStatus(m_window.ownText("tstringsform.rsupdated")
                                .arg(QFileInfo(path).fileName())
                                .arg(counts->kept)
                                .arg(counts->moved)
                                .arg(counts->changed)
                                .arg(counts->added)
                                .arg(counts->removed));
    });
}

// Cancelling the file dialog keeps the reference that is already open.
void TranslationController::openReference()
{
    const QString path =
        m_window.dialogs().openFileName(&m_window, m_window.openDialogDirectory(), QString());
    if (!path.isEmpty())
        m_document.openReference(path);
}

void TranslationController::closeReference()
{
    m_document.closeReference();
}

void TranslationController::goToProblem(bool forward)
{
    // An invalid index has row -1, so a forward search without a current string starts just before
    // row 0. With 200 rows, a backward one starts at 200, just past the last row 199.
    const QModelIndex current = m_window.ui().grid->currentIndex();
    // Without a current string, backwards starts at the end.
    const int from = current.isValid() || forward ? current.row() : m_document.model()->rowCount();
    // When no problem is found, the current string stays where it is.
    if (const auto row = m_document.translatorView().nextProblem(from, forward))
        m_window.goToString(*row);
}

// Hides the strings without problems, or shows all rows again when the item is unchecked or the
// checks are not ready. Every row is set either way, so nothing stays hidden from an earlier run.
void TranslationController::applyProblemsFilter()
{
    const TranslatorView &view = m_document.translatorView();
    StringGrid *grid = m_window.ui().grid;
    const bool only = m_window.ui().ShowProblemsOnlyItem->isChecked() && view.checksReady();
    // With the updates off the header skips placing each hidden row, which on a million rows
    // is the difference between a moment and minutes.
    grid->setUpdatesEnabled(false);
    for (int row = 0; row < m_document.model()->rowCount(); ++row)
        grid->setRowHidden(row, only && view.problems(row).none());
    grid->setUpdatesEnabled(true);
    // Strings edited so that they have no problem stay until the filter is applied again.
    const QModelIndex current = grid->currentIndex();
    // The current string has just been hidden, so the selection moves on to a string with a
    // problem, if there is one.
    if (only && current.isValid() && view.problems(current.row()).none()) {
        if (const auto row = view.nextProblem(current.row(), true))
            m_window.goToString(*row);
    } else if (current.isValid()) {
        // Hiding or showing rows shifts the others, which can push the current string out of
        // sight.
        grid->scrollTo(current);
    }
}

// Runs whenever the checks change, but applies the filter once per pass. While the checks are not
// ready m_filterWaits is set; the first call that finds them ready clears it and filters. Later
// calls with the checks still ready only update the panel, so a string whose problem was just
// corrected does not vanish while the user is working on it.
void TranslationController::showChecks()
{
    const TranslatorView &view = m_document.translatorView();
    m_window.ui().checksPanel->setText(view.countsText());
    // A finished pass gives the filter its rows.
    const bool filtering = m_window.ui().ShowProblemsOnlyItem->isChecked();
    if (filtering && !view.checksReady())
        m_filterWaits = true;
    if (filtering && m_filterWaits && view.checksReady()) {
        // Cleared before the call, so that a nested showChecks() would not filter a second time.
        m_filterWaits = false;
        applyProblemsFilter();
    }
}

} // namespace mhs
