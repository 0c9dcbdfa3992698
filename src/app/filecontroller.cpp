#include "filecontroller.h"

#include "dialogs.h"
#include "diskchangebar.h"
#include "documentfiles.h"
#include "fileio.h"
#include "history.h"
#include "mainwindow.h"
#include "readingcontroller.h"
#include "recentfiles.h"
#include "recoverylistdialog.h"
#include "settings.h"
#include "stringgrid.h"
#include "stringtablemodel.h"
#include "tabledocument.h"
#include "translatorview.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>

#include <algorithm>

namespace mhs {

namespace {

// The game's own names, then each kind; the dialog's first and last filters, all that opens
// and every file, are put around them in the interface language.
const char *const OpenFilter = "gtext_*.dat (gtext_*.dat);;text.dat (text.dat);;"
                               "xq1text.dat (xq1text.dat);;text_*.dat (text_*.dat);;"
                               "*.txt (*.txt);;*.csv (*.csv);;*.dat (*.dat)";
const char *const SaveFilter = "MH strings file (*.dat);;Text file (*.txt);;"
                               "POT Translation Template (*.pot);;CSV file (*.csv);;"
                               "PO Translation Template (*.po)";

bool isTableKind(FileKind kind)
{
    return kind == FileKind::StringsData || kind == FileKind::Text || kind == FileKind::Csv;
}

FileKind kindOf(const QString &path)
{
    return fileKindToSave(path.toUtf8().toStdString());
}

} // namespace

FileController::FileController(MainWindow &window)
    : QObject(&window), m_window(window), m_document(window.document()),
      m_recentFiles(std::make_unique<RecentFiles>())
{
}

FileController::~FileController() = default;

QString FileController::numberList(const std::vector<std::size_t> &numbers)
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

void FileController::showFileNotes(const FileNotes &notes, const QString &path, const QString &done)
{
    // What the format lost or how the file was read; the characters written as "?" were
    // asked about before the save.
    QStringList said;
    if (notes.csvSeparator != ',') {
        const QString separator =
            notes.csvSeparator == '\t'
                ? QStringLiteral("Tab")
                : QStringLiteral("\"%1\"").arg(QLatin1Char(notes.csvSeparator));
        said.append(m_window.ownText("tstringsform.rsnotecsvseparator").arg(path, separator));
    }
    if (!notes.lineBreaks.empty())
        said.append(m_window.ownPlural("tstringsform.rsnotelinebreaks", notes.lineBreaks.size())
                        .arg(notes.lineBreaks.size())
                        .arg(numberList(notes.lineBreaks)));
    if (!notes.dat.cutAtZero.empty())
        said.append(m_window.ownPlural("tstringsform.rsnotecutatzero", notes.dat.cutAtZero.size())
                        .arg(notes.dat.cutAtZero.size())
                        .arg(numberList(notes.dat.cutAtZero)));
    if (!notes.invalidUtf8.empty())
        said.append(m_window.ownPlural("tstringsform.rsnoteinvalidutf8", notes.invalidUtf8.size())
                        .arg(notes.invalidUtf8.size())
                        .arg(numberList(notes.invalidUtf8)));
    if (notes.emptyStringsData)
        said.append(m_window.ownText("tstringsform.rsnoteemptydat").arg(path));
    if (!done.isEmpty())
        said.prepend(done);
    if (!said.isEmpty())
        m_window.showStatus(said.join(QStringLiteral("; ")));
}

QString FileController::saveDialogDirectory() const
{
    // Beside the current file; at the file a restored table was a copy of, so that its name
    // is offered (and the dialog asks before it is replaced); for an imported translation
    // its proposed name beside the source; else where Open starts.
    const QString current = m_document.filePath();
    if (!current.isEmpty())
        return QFileInfo(current).absolutePath();
    if (!m_document.restoredFrom().isEmpty())
        return m_document.restoredFrom();
    const QString proposed = m_document.proposedPath();
    return proposed.isEmpty() ? m_window.openDialogDirectory() : proposed;
}

QString FileController::notLoadedMessage(const QString &path) const
{
    return (isTableKind(kindOf(path)) ? m_window.ownText("tstringsform.rsopennostrings")
                                      : m_window.ownText("tstringsform.rsopenunknownkind"))
        .arg(path);
}

bool FileController::open(const QString &path, std::optional<int> codePage)
{
    // The code page the user chose for the file when another reading was offered stands
    // where no other is given.
    if (!codePage)
        codePage = m_recentFiles->chosenCodePage(QFileInfo(path).absoluteFilePath());
    FileNotes notes;
    if (!m_document.open(path, codePage, &notes))
        return false;
    m_window.showNewTable();
    showFileNotes(notes, path);
    m_window.runGuarded([this] { m_document.restoreReference(); });
    rememberFile(path);
    offerReading(path);
    return true;
}

void FileController::offerReading(const QString &path)
{
    if (m_recentFiles->chosenCodePage(m_document.filePath()) == m_document.codePage())
        m_window.readings().withdraw();
    else
        m_window.readings().offerFor(path);
}

bool FileController::readAgainIn(int codePage)
{
    // Unsaved changes are saved in the code page they were typed in, before it changes.
    if (!mayDiscardChanges())
        return false;
    m_document.setCodePage(codePage);
    FileNotes notes;
    if (!m_document.reload(&notes))
        return false;
    m_window.showNewTable();
    showFileNotes(notes, m_document.filePath());
    rememberFile(m_document.filePath(), true);
    return true;
}

void FileController::keepCodePage()
{
    rememberFile(m_document.filePath(), true);
}

void FileController::newFile()
{
    m_window.runGuarded([this] {
        if (!mayDiscardChanges())
            return;
        StringGrid *grid = m_window.ui().grid;
        const int row = grid->currentIndex().row();
        m_document.newTable();
        // The current cell stays where it was, limited to the new rows.
        StringTableModel *model = m_document.model();
        grid->setCurrentIndex(model->index(std::clamp(row, 0, model->rowCount() - 1), 0));
        model->refreshNumbers();
    });
}

void FileController::openFile()
{
    m_window.runGuarded([this] {
        if (!mayDiscardChanges())
            return;
        const QString filter = m_window.ownText("tstringsform.rsallsupportedfiles") +
                               QStringLiteral(" (*.dat *.txt *.csv);;") +
                               QLatin1String(OpenFilter) + QStringLiteral(";;") +
                               m_window.ownText("tstringsform.rsallfiles") + QStringLiteral(" (*)");
        const QString path =
            m_window.dialogs().openFileName(&m_window, m_window.openDialogDirectory(), filter);
        if (!path.isEmpty() && !open(path))
            m_window.dialogs().showMessage(&m_window, notLoadedMessage(path));
    });
}

void FileController::openFiles(const QStringList &paths)
{
    m_window.runGuarded([&] {
        if (!mayDiscardChanges())
            return;
        for (const QString &path : paths) {
            if (open(path))
                return;
        }
        // Nothing loaded: the note names the last file tried.
        if (!paths.isEmpty())
            m_window.dialogs().showMessage(&m_window, notLoadedMessage(paths.last()));
    });
}

bool FileController::confirmLoss(const QString &message, std::size_t firstString)
{
    const TranslatorView &view = m_document.translatorView();
    const Dialogs::LossySaveQuestion question{message, view.text("translatorview.saveanyway"),
                                              view.text("translatorview.showfirst"),
                                              view.text("translatorview.cancel")};
    switch (m_window.dialogs().askLossySave(&m_window, question)) {
    case Dialogs::LossySaveAnswer::SaveAnyway:
        return true;
    case Dialogs::LossySaveAnswer::ShowFirst: {
        const int row = static_cast<int>(firstString);
        m_window.ui().grid->setRowHidden(row, false);
        m_window.goToString(row);
        return false;
    }
    case Dialogs::LossySaveAnswer::Cancel:
        return false;
    }
    return false;
}

void FileController::saveTo(const QString &path)
{
    // A name of no known kind would write nothing: the user hears so, and the current file
    // stays.
    if (kindOf(path) == FileKind::Unknown) {
        m_window.dialogs().showMessage(
            &m_window, m_window.ownText("tstringsform.rssaveunknownkind").arg(path));
        return;
    }
    // The file read may be another by now: someone else's work is written over only once the
    // user agrees.
    if (!m_document.filePath().isEmpty() &&
        QFileInfo(path).absoluteFilePath() == m_document.filePath() && !confirmSaveOverDiskChange())
        return;
    // What the format cannot hold (line breaks in text, zero bytes in strings data) is
    // written only once the user agrees.
    const std::vector<std::size_t> altered =
        stringsTheFormatAlters(kindOf(path), m_document.table());
    if (!altered.empty()) {
        const char *identifier = kindOf(path) == FileKind::Text ? "tstringsform.rsasklinebreaks"
                                                                : "tstringsform.rsaskzerobytes";
        if (!confirmLoss(m_window.ownPlural(identifier, altered.size()).arg(altered.size()),
                         altered.front()))
            return;
    }
    // Characters the code page cannot hold are written as "?" only once the user agrees: the
    // first try writes nothing when there are such characters, and lists them.
    SaveResult saved = m_document.saveAs(path, Unencodables::Refuse);
    if (!saved.written && !saved.notes.dat.unencodable.empty()) {
        const auto &unencodable = saved.notes.dat.unencodable;
        const QString message = m_document.translatorView()
                                    .plural("translatorview.lossysave", unencodable.size())
                                    .arg(unencodable.size())
                                    .arg(m_document.codePage());
        if (!confirmLoss(message, unencodable.front().row))
            return;
        saved = m_document.saveAs(path, Unencodables::Replace);
    }
    // A template is an export: the status bar says so, for the table keeps its own file.
    const bool exported = saved.written && !isTableKind(saved.kind);
    showFileNotes(saved.notes, path,
                  exported ? m_window.ownText("tstringsform.rsexportedtemplate").arg(path)
                           : QString());
    if (isTableKind(saved.kind))
        rememberFile(path);
}

bool FileController::confirmSaveOverDiskChange()
{
    const FileChange change = m_document.diskChange();
    if (change == FileChange::None)
        return true;
    const QString path = m_document.filePath();
    const bool deleted = change == FileChange::Deleted;
    const Dialogs::DiskChangeQuestion question{
        m_window
            .ownText(deleted ? "tstringsform.rsfiledeletedsave" : "tstringsform.rsfilechangedsave")
            .arg(path),
        m_window.ownText(deleted ? "tstringsform.rssaveanew" : "tstringsform.rsoverwrite"),
        m_window.ownText("tstringsform.rssaveelsewhere"),
        m_window.ownText("tstringsform.rscancel")};
    switch (m_window.dialogs().askDiskChange(&m_window, question)) {
    case Dialogs::DiskChangeAnswer::Overwrite:
        return true;
    case Dialogs::DiskChangeAnswer::SaveAs:
        saveAs();
        return false;
    case Dialogs::DiskChangeAnswer::Cancel:
        return false;
    }
    return false;
}

void FileController::connectDiskChangeBar(DiskChangeBar &bar)
{
    m_diskChangeBar = &bar;
    connect(&m_document, &TableDocument::fileChangedOnDisk, this, &FileController::showDiskChange);
    connect(&bar, &DiskChangeBar::reloadRequested, this, &FileController::reload);
    connect(&bar, &DiskChangeBar::keepMineRequested, this, [this] {
        m_window.runGuarded([this] {
            m_document.keepOverDiskChange();
            m_diskChangeBar->hide();
        });
    });
    // A folder that no watch reaches (a network share) is looked at whenever the user comes
    // back to the editor.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    m_document.checkDisk();
            });
}

void FileController::showDiskChange()
{
    FileChange change = FileChange::None;
    try {
        change = m_document.diskChange();
    } catch (const FileError &) {
        // A folder that cannot be looked into tells nothing; the save asks all the same.
    }
    if (change == FileChange::None) {
        m_diskChangeBar->hide();
        return;
    }
    const bool deleted = change == FileChange::Deleted;
    m_diskChangeBar->showNotice(
        m_window.ownText(deleted ? "tstringsform.rsfiledeleted" : "tstringsform.rsfilechanged")
            .arg(m_document.filePath()),
        !deleted);
}

void FileController::save()
{
    saveTable();
}

bool FileController::saveTable()
{
    m_window.ui().grid->endEdit();
    const QString path = m_document.filePath();
    if (path.isEmpty())
        saveAs();
    else
        m_window.runGuarded([&] { saveTo(path); });
    return !m_document.isModified();
}

void FileController::saveAs()
{
    m_window.ui().grid->endEdit();
    m_window.runGuarded([this] {
        const QString path = m_window.dialogs().saveFileName(
            &m_window, saveDialogDirectory(), QLatin1String(SaveFilter), QStringLiteral("dat"));
        if (!path.isEmpty())
            saveTo(path);
    });
}

void FileController::reload()
{
    m_window.runGuarded([this] {
        if (isTableKind(m_document.fileKind()) && !mayDiscardChanges())
            return;
        FileNotes notes;
        if (m_document.reload(&notes)) {
            m_window.showNewTable();
            showFileNotes(notes, m_document.filePath());
            offerReading(m_document.filePath());
        }
        m_document.model()->refreshNumbers();
        m_window.onCurrentChanged();
    });
}

bool FileController::mayDiscardChanges()
{
    // Typing is a step of the history like any other change; what it typed becomes the
    // text that Esc goes back to.
    m_window.ui().grid->endEdit();
    if (!m_document.isModified())
        return true;
    return askSaveOrDiscard(m_window.ownText("undounit.rssavechanges"));
}

bool FileController::askSaveOrDiscard(const QString &question)
{
    switch (m_window.dialogs().ask(
        &m_window, QMessageBox::Warning, m_window.ownText("tstringsform.caption"), question,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)) {
    case QMessageBox::Save:
        return saveTable();
    case QMessageBox::Discard:
        m_document.discardRecoveryCopy();
        return true;
    default:
        return false;
    }
}

bool FileController::offerRecoveryCopies()
{
    // Held while the list is shown, so that a second window starting now lists none of them;
    // those neither restored nor discarded are let go for later.
    std::vector<RecoveryStore::DeadCopy> copies = m_document.deadRecoveryCopies();
    if (copies.empty())
        return false;
    RecoveryListDialog dialog(&m_window);
    const auto text = [this](const char *identifier) { return m_window.ownText(identifier); };
    dialog.setTexts({text("tstringsform.rsrecoverycaption"), text("tstringsform.rsrecoverylist"),
                     text("tstringsform.rsrecoveryfile"), text("tstringsform.rsrecoverytime"),
                     text("tstringsform.rsrecoverystrings"), text("tstringsform.rsrecoverynofile"),
                     text("tstringsform.rsrecoveryrestore"), text("tstringsform.rsrecoverydiscard"),
                     text("tstringsform.rsrecoverykeep")});
    std::vector<RecoveryListDialog::Entry> entries;
    for (const RecoveryStore::DeadCopy &copy : copies)
        entries.push_back({QFile::decodeName(QByteArray::fromStdString(copy.info().file)),
                           copy.info().time, copy.info().strings});
    dialog.setEntries(entries);
    m_window.dialogs().chooseRecoveryCopies(dialog);
    for (const std::size_t discarded : dialog.discarded())
        copies[discarded].discard();
    if (const std::optional<std::size_t> restored = dialog.restored();
        restored && mayDiscardChanges()) {
        m_document.restoreRecoveryCopy(std::move(copies[*restored]));
        m_window.showNewTable();
    }
    return true;
}

void FileController::restoreUnsavedStrings()
{
    m_window.runGuarded([this] {
        if (!offerRecoveryCopies())
            m_window.dialogs().showMessage(&m_window,
                                           m_window.ownText("tstringsform.rsrecoverynone"));
    });
}

bool FileController::keepChangesBeforeEnding()
{
    m_window.ui().grid->endEdit();
    if (!m_document.isModified())
        return true;
    try {
        m_document.saveRecoveryCopyNow();
    } catch (const FileError &error) {
        return askSaveOrDiscard(
            m_window.ownText("tstringsform.rschangesnotkept").arg(QString::fromUtf8(error.what())));
    }
    m_window.dialogs().showMessage(
        &m_window,
        m_window.ownText("tstringsform.rschangeskept").arg(m_document.recoveryCopy().path()));
    return true;
}

void FileController::connectRecentMenu()
{
    connect(m_window.ui().ClearRecentItem, &QAction::triggered, this,
            &FileController::clearRecentFiles);
    setRecentFilesSettings(settingsFilePath());
}

void FileController::setRecentFilesSettings(const QString &path)
{
    m_recentFilesSettings = path;
    try {
        *m_recentFiles = RecentFiles(Settings(path).readString(RecentFiles::key(), QString()));
    } catch (const FileError &) {
        // An unreadable settings file shows no recent files; the other settings say why.
        m_recentFiles->clear();
    }
    fillRecentMenu();
}

void FileController::fillRecentMenu()
{
    QMenu *menu = m_window.ui().OpenRecentMenuItem;
    QAction *clear = m_window.ui().ClearRecentItem;
    for (QAction *action : menu->actions()) {
        menu->removeAction(action);
        if (action != clear)
            delete action;
    }
    const QList<RecentFile> &files = m_recentFiles->files();
    for (qsizetype i = 0; i < files.size(); ++i) {
        // The entries show paths and numbers, no language: they have no object names.
        QString path = files.at(i).path;
        auto *entry = new QAction(QStringLiteral("&%1 %2 (%3)")
                                      .arg(i + 1)
                                      .arg(path.replace(QLatin1Char('&'), QStringLiteral("&&")))
                                      .arg(files.at(i).codePage),
                                  menu);
        const int index = static_cast<int>(i);
        connect(entry, &QAction::triggered, this, [this, index] { openRecentFile(index); });
        menu->addAction(entry);
    }
    menu->addSeparator();
    menu->addAction(clear);
    clear->setEnabled(!files.isEmpty());
}

void FileController::writeRecentFiles()
{
    Settings(m_recentFilesSettings).writeString(RecentFiles::key(), m_recentFiles->toSetting());
}

void FileController::rememberFile(const QString &path, bool chosen)
{
    m_recentFiles->add(QFileInfo(path).absoluteFilePath(), m_document.codePage(), chosen);
    fillRecentMenu();
    try {
        writeRecentFiles();
    } catch (const FileError &) {
        // The file was opened or saved all the same; a list that cannot be kept is no error
        // of that.
    }
}

void FileController::openRecentFile(int index)
{
    m_window.runGuarded([this, index] {
        if (index < 0 || index >= m_recentFiles->files().size())
            return;
        const RecentFile file = m_recentFiles->files().at(index);
        if (!QFileInfo(file.path).isFile()) {
            m_recentFiles->remove(file.path);
            fillRecentMenu();
            writeRecentFiles();
            m_window.dialogs().ask(
                &m_window, QMessageBox::Information, m_window.ownText("tstringsform.caption"),
                m_window.ownText("undounit.rsrecentgone").arg(file.path), QMessageBox::Ok);
            return;
        }
        if (mayDiscardChanges())
            open(file.path, file.codePage);
    });
}

void FileController::clearRecentFiles()
{
    m_window.runGuarded([this] {
        m_recentFiles->clear();
        fillRecentMenu();
        writeRecentFiles();
    });
}

} // namespace mhs
