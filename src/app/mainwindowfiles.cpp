#include "mainwindow.h"

#include "codepage.h"
#include "dialogs.h"
#include "documentfiles.h"
#include "elidedlabel.h"
#include "recoverycopy.h"
#include "startupfiles.h"
#include "stringgrid.h"
#include "stringtable.h"
#include "stringtablemodel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMetaObject>
#include <QMimeData>
#include <QSpinBox>
#include <QStatusBar>
#include <QUndoStack>
#include <QUrl>

#include <cstdlib>
#include <exception>

// Start-up, errors, and the commands that read and write files.

namespace mhs {

namespace {

const char *const OpenFilter = "gtext_*.dat (gtext_*.dat);;text.dat (text.dat);;"
                               "xq1text.dat (xq1text.dat);;text_*.dat (text_*.dat);;"
                               "*.txt (*.txt);;*.csv (*.csv);;*.dat (*.dat)";
const char *const SaveFilter = "MH strings file (*.dat);;Text file (*.txt);;"
                               "POT Translation Template (*.pot);;CSV file (*.csv)";

std::string pathBytes(const QString &path)
{
    return path.toUtf8().toStdString();
}

} // namespace

void MainWindow::runGuarded(const std::function<void()> &body)
{
    try {
        body();
    } catch (const std::exception &error) {
        if (!m_dialogs->showError(this, QString::fromUtf8(error.what()),
                                  ownText("tstringsform.rserrorcontinue"),
                                  ownText("tstringsform.rserrorquit")))
            endProgram();
    }
}

void MainWindow::endProgram()
{
    // The user chose to end after an error: no question, and a recovery copy stays.
    m_ending = true;
    close();
    QCoreApplication::exit(EXIT_FAILURE);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    fitFrameOnScreen();
    // Run from the event loop, so that ending the program from an error box works.
    QMetaObject::invokeMethod(
        this, [this] { FormShow(); }, Qt::QueuedConnection);
}

void MainWindow::FormShow()
{
    runGuarded([this] {
        bool loaded = false;
        SwitchLanguage(QString());
        for (const QString &parameter : startupFileCandidates(m_arguments)) {
            if (!QFileInfo(parameter).isFile())
                continue;
            loaded = LoadFile(parameter);
            if (loaded) {
                setOpenDialogDirectory(directoryPart(parameter));
                break;
            }
        }
        ReadStartupSettings();
        if (const QString reference = startupReference(m_arguments); !reference.isEmpty())
            OpenReference(reference);
        if (!loaded)
            RefreshIndices();
        offerRecoveryCopy();
        activateWindow();
        m_ui.grid->setFocus();
    });
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    FormDropFiles(paths);
}

void MainWindow::FormDropFiles(const QStringList &paths)
{
    runGuarded([&] {
        if (!mayDiscardChanges())
            return;
        for (const QString &path : paths) {
            if (LoadFile(path))
                return;
        }
        // Nothing loaded: the note names the last file tried.
        if (!paths.isEmpty())
            m_dialogs->showMessage(this, notLoadedMessage(paths.last()));
    });
}

QString MainWindow::currentFile() const
{
    return m_ui.filePanel->text();
}

void MainWindow::setCurrentFile(const QString &path)
{
    m_ui.filePanel->setText(path);
    m_ui.filePanel->setToolTip(path);
    updateTitle();
}

QString MainWindow::numberList(const std::vector<std::size_t> &numbers)
{
    // The first few, then an ellipsis.
    constexpr std::size_t shown = 10;
    QStringList list;
    for (std::size_t i = 0; i < numbers.size() && i < shown; ++i)
        list.append(QString::number(numbers[i]));
    if (numbers.size() > shown)
        list.append(QStringLiteral("\u2026"));
    return list.join(QStringLiteral(", "));
}

void MainWindow::showFileNotes(const FileNotes &notes, const QString &path)
{
    // What the format lost or how the file was read; the characters written as "?" were
    // asked about before the save.
    QStringList said;
    if (notes.csvSeparator != ',') {
        const QString separator =
            notes.csvSeparator == '\t'
                ? QStringLiteral("Tab")
                : QStringLiteral("\"%1\"").arg(QLatin1Char(notes.csvSeparator));
        said.append(ownText("tstringsform.rsnotecsvseparator").arg(path, separator));
    }
    if (!notes.lineBreaks.empty())
        said.append(ownText("tstringsform.rsnotelinebreaks")
                        .arg(notes.lineBreaks.size())
                        .arg(numberList(notes.lineBreaks)));
    if (!notes.dat.cutAtZero.empty())
        said.append(ownText("tstringsform.rsnotecutatzero")
                        .arg(notes.dat.cutAtZero.size())
                        .arg(numberList(notes.dat.cutAtZero)));
    if (notes.emptyStringsData)
        said.append(ownText("tstringsform.rsnoteemptydat").arg(path));
    if (!said.isEmpty())
        m_statusBar->showMessage(said.join(QStringLiteral("; ")));
}

QString MainWindow::saveDialogDirectory() const
{
    // Beside the current file, else where Open starts.
    const QString current = currentFile();
    return current.isEmpty() ? openDialogDirectory() : QFileInfo(current).absolutePath();
}

QString MainWindow::notLoadedMessage(const QString &path) const
{
    const FileKind kind = fileKindForPath(pathBytes(path));
    const bool readable =
        kind == FileKind::StringsData || kind == FileKind::Text || kind == FileKind::Csv;
    return (readable ? ownText("tstringsform.rsopennostrings")
                     : ownText("tstringsform.rsopenunknownkind"))
        .arg(path);
}

bool MainWindow::LoadFile(const QString &path, std::optional<int> givenCodePage)
{
    const FileKind kind = fileKindForPath(pathBytes(path));
    if (kind != FileKind::StringsData && kind != FileKind::Text && kind != FileKind::Csv)
        return false;
    // The name's language code (or the code page given) sets the number before the file is
    // read, and it stays set whatever the read gives.
    if (kind == FileKind::StringsData) {
        const std::optional<int> named = codePageForFileName(pathBytes(path));
        if (!givenCodePage)
            givenCodePage = named;
        if (givenCodePage) {
            m_settingCodePageFromName = true;
            m_ui.codePageSpinEdit->setValue(*givenCodePage);
            m_settingCodePageFromName = false;
            if (named)
                m_codePageSetBy = QFileInfo(path).fileName();
        }
    }
    // The whole file is decoded before the table is touched, so a file that cannot be read,
    // or an empty one, leaves the table as it was.
    FileNotes notes;
    std::optional<StringTable> loaded =
        loadFile(pathBytes(path), codePage(), m_model->table(), &notes);
    if (!loaded)
        return false;
    showLoadedTable(std::move(*loaded));
    showFileNotes(notes, path);
    setCurrentFile(path);
    showReadCodePage(path);
    restoreReference(path);
    RefreshIndices();
    StringGridSelection();
    rememberFile(path);
    return true;
}

void MainWindow::showReadCodePage(const QString &path)
{
    if (fileKindForPath(pathBytes(path)) != FileKind::StringsData) {
        m_ui.codePagePanel->setText(QStringLiteral("UTF-8"));
        showCodePagePanelHint();
        return;
    }
    const int number = codePage();
    QString shown = m_ui.codePageComboBox->itemText(codePageItemForNumber(number)) +
                    QStringLiteral(" (%1)").arg(number);
    // A name without a language code reads with whatever an earlier name set.
    if (!codePageForFileName(pathBytes(path)) && !m_codePageSetBy.isEmpty())
        shown = ownText("tstringsform.rscodepagesetby").arg(shown, m_codePageSetBy);
    m_ui.codePagePanel->setText(shown);
    showCodePagePanelHint();
}

void MainWindow::showCodePagePanelHint()
{
    // The whole text too, as the panel may have to cut a long note.
    const QString shown = m_ui.codePagePanel->text();
    m_ui.codePagePanel->setToolTip(shown.isEmpty() ? QString()
                                                   : ownText("tstringsform.codepagepanel.hint") +
                                                         QStringLiteral(":\n") + shown);
}

void MainWindow::showLoadedTable(StringTable table)
{
    m_model->replaceTable(std::move(table));
    startNewHistory();
    if (m_model->stringCount() > 0)
        m_ui.grid->setCurrentIndex(m_model->index(0, 0));
    m_ui.grid->scrollToTop();
}

void MainWindow::SaveFile(const QString &path)
{
    // A name of no known kind would write nothing: the user hears so, and the current file
    // stays.
    if (fileKindForPath(pathBytes(path)) == FileKind::Unknown) {
        m_dialogs->showMessage(this, ownText("tstringsform.rssaveunknownkind").arg(path));
        return;
    }
    // Characters the code page cannot hold are written as "?" only once the user agrees: the
    // first try writes nothing when there are such characters, and lists them.
    SaveResult saved =
        saveFile(pathBytes(path), m_model->table(), codePage(), Unencodables::Refuse);
    if (!saved.written && !saved.notes.dat.unencodable.empty()) {
        if (!confirmLossySave(saved.notes.dat.unencodable))
            return;
        saved = saveFile(pathBytes(path), m_model->table(), codePage(), Unencodables::Replace);
    }
    const FileKind kind = saved.kind;
    showFileNotes(saved.notes, path);
    // A template export leaves the table without a current file, so that the next Save asks
    // for a name.
    const bool keepsName =
        kind == FileKind::StringsData || kind == FileKind::Text || kind == FileKind::Csv;
    setCurrentFile(keepsName ? path : QString());
    // The table is saved only where it can be read back; a template is an export.
    if (keepsName) {
        m_undoStack->setClean();
        m_recoveryCopy->remove();
        rememberFile(path);
        keepReferenceWith(path);
    }
}

void MainWindow::ActionOpenExecute()
{
    runGuarded([this] {
        if (!mayDiscardChanges())
            return;
        const QString path =
            m_dialogs->openFileName(this, openDialogDirectory(), QLatin1String(OpenFilter));
        if (!path.isEmpty() && !LoadFile(path))
            m_dialogs->showMessage(this, notLoadedMessage(path));
    });
}

void MainWindow::ActionSaveExecute()
{
    saveTable();
}

bool MainWindow::saveTable()
{
    m_ui.grid->endEdit();
    const QString path = currentFile();
    if (path.isEmpty())
        SaveAsMenuItemClick();
    else
        runGuarded([&] { SaveFile(path); });
    return m_undoStack->isClean();
}

void MainWindow::SaveAsMenuItemClick()
{
    m_ui.grid->endEdit();
    runGuarded([this] {
        const QString path = m_dialogs->saveFileName(
            this, saveDialogDirectory(), QLatin1String(SaveFilter), QStringLiteral("dat"));
        if (!path.isEmpty())
            SaveFile(path);
    });
}

void MainWindow::ReloadButtonClick()
{
    runGuarded([this] {
        const FileKind kind = fileKindForPath(pathBytes(currentFile()));
        if ((kind == FileKind::StringsData || kind == FileKind::Text || kind == FileKind::Csv) &&
            !mayDiscardChanges())
            return;
        // Reload reads with the number in force: no file-name rule, so that a file can be
        // read again after the user changed the number.
        FileNotes notes;
        std::optional<StringTable> loaded =
            loadFile(pathBytes(currentFile()), codePage(), m_model->table(), &notes);
        if (loaded) {
            showLoadedTable(std::move(*loaded));
            showFileNotes(notes, currentFile());
            showReadCodePage(currentFile());
        }
        RefreshIndices();
        StringGridSelection();
    });
}

} // namespace mhs
