#include "tabledocument.h"

#include "codepage.h"
#include "history.h"
#include "ligatures.h"
#include "poformat.h"
#include "recoverycopy.h"
#include "settings.h"
#include "sourceupdate.h"
#include "stringtablemodel.h"
#include "translatorview.h"
#include "undocommands.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStandardPaths>
#include <QTimer>

#include <stdexcept>

namespace mhs {

namespace {

// Every few minutes, as editors that keep such copies do.
constexpr int RecoveryInterval = 3 * 60 * 1000;

std::string pathBytes(const QString &path)
{
    return path.toUtf8().toStdString();
}

bool isTableKind(FileKind kind)
{
    return kind == FileKind::StringsData || kind == FileKind::Text || kind == FileKind::Csv;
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

TableDocument::TableDocument(QObject *parent)
    : QObject(parent), m_model(new StringTableModel(this)), m_history(new History(this)),
      m_codePage(InitialCodePage)
{
    m_view = new TranslatorView(*m_model, this);
    m_view->setCodePage(m_codePage);
    // A step of the history exchanged the reference: it is kept with the file as one opened.
    connect(m_view, &TranslatorView::referenceSwapped, this, [this] {
        if (!m_filePath.isEmpty())
            Settings(referenceSettingsFile()).setReference(m_filePath, m_view->referencePath());
        Q_EMIT referenceChanged(hasReference());
    });
    connect(m_history, &QUndoStack::cleanChanged, this, [this](bool clean) {
        // Back at the saved state there is nothing to recover.
        if (clean)
            m_recoveryCopy->remove();
        Q_EMIT modifiedChanged(!clean);
    });
    m_recoveryCopy = new RecoveryCopy(*m_model, this);
    connect(m_recoveryCopy, &RecoveryCopy::failed, this, &TableDocument::recoveryCopyFailed);
    m_recoveryCopy->setDirectory(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                 QStringLiteral("/recovery"));
    // The folder too: a save by rename or a delete and create leaves the file's own watch
    // behind.
    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &TableDocument::checkDisk);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &TableDocument::checkDisk);
    m_recoveryTimer = new QTimer(this);
    m_recoveryTimer->setInterval(RecoveryInterval);
    connect(m_recoveryTimer, &QTimer::timeout, this, &TableDocument::saveRecoveryCopy);
    m_recoveryTimer->start();
}

TableDocument::~TableDocument()
{
    // The history empties itself on its way out, which is no return to the saved state: the
    // recovery copy of a table that was not closed stays.
    m_history->disconnect(this);
}

const StringTable &TableDocument::table() const
{
    return m_model->table();
}

FileKind TableDocument::fileKind() const
{
    return m_filePath.isEmpty() ? FileKind::Unknown : fileKindForPath(pathBytes(m_filePath));
}

bool TableDocument::isModified() const
{
    return !m_history->isClean();
}

FileChange TableDocument::diskChange() const
{
    if (m_filePath.isEmpty())
        return FileChange::None;
    return fileChangeSince(m_readIdentity, fileIdentity(pathBytes(m_filePath)));
}

void TableDocument::keepOverDiskChange()
{
    if (!m_filePath.isEmpty())
        m_toldIdentity = fileIdentity(pathBytes(m_filePath));
}

void TableDocument::rememberDiskState(const FileIdentity &identity)
{
    m_readIdentity = identity;
    m_toldIdentity = identity;
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    if (m_filePath.isEmpty())
        return;
    m_watcher->addPath(QFileInfo(m_filePath).absolutePath());
    m_watcher->addPath(m_filePath);
}

void TableDocument::checkDisk()
{
    if (m_filePath.isEmpty())
        return;
    FileIdentity now;
    try {
        now = fileIdentity(pathBytes(m_filePath));
    } catch (const FileError &) {
        // A folder that cannot be looked into now tells nothing; the save asks all the same.
        return;
    }
    // A file put back after a delete has a watch of its own again.
    if (now.exists && !m_watcher->files().contains(m_filePath))
        m_watcher->addPath(m_filePath);
    if (now == m_toldIdentity)
        return;
    m_toldIdentity = now;
    Q_EMIT fileChangedOnDisk();
}

void TableDocument::applyCodePage(int number)
{
    if (number == m_codePage)
        return;
    m_codePage = number;
    m_view->setCodePage(number);
    Q_EMIT codePageChanged(number);
}

void TableDocument::setCodePage(int number)
{
    // A number the user sets is no longer the one an earlier file's name chose.
    m_codePageSetBy.clear();
    applyCodePage(number);
}

void TableDocument::setFile(const QString &path)
{
    m_filePath = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    m_proposedPath.clear();
    Q_EMIT fileChanged(m_filePath);
}

void TableDocument::rememberRead(const QString &path)
{
    m_readWith.read = true;
    m_readWith.setBy.clear();
    if (fileKindForPath(pathBytes(path)) != FileKind::StringsData) {
        m_readWith.codePage.reset();
        return;
    }
    m_readWith.codePage = m_codePage;
    // A name without a language code reads with whatever an earlier name set.
    if (!codePageForFileName(pathBytes(path)))
        m_readWith.setBy = m_codePageSetBy;
}

void TableDocument::replaceTable(StringTable table)
{
    m_view->clearSourceChanges();
    m_model->replaceTable(std::move(table));
    m_history->clear();
}

bool TableDocument::open(const QString &path, std::optional<int> codePage, FileNotes *notes)
{
    const FileKind kind = fileKindForPath(pathBytes(path));
    if (!isTableKind(kind))
        return false;
    // The name's language code (or the code page given) sets the number before the file is
    // read, and it stays set whatever the read gives.
    if (kind == FileKind::StringsData) {
        const std::optional<int> named = codePageForFileName(pathBytes(path));
        if (!codePage)
            codePage = named;
        if (codePage) {
            applyCodePage(*codePage);
            if (named)
                m_codePageSetBy = QFileInfo(path).fileName();
        }
    }
    // The whole file is decoded before the table is touched, so a file that cannot be read,
    // or an empty one, leaves the table as it was. Its state is taken first: a change while
    // it is read is then a change since.
    const FileIdentity identity = fileIdentity(pathBytes(path));
    std::optional<StringTable> loaded = loadFile(pathBytes(path), m_codePage, table(), notes);
    if (!loaded)
        return false;
    replaceTable(std::move(*loaded));
    rememberRead(path);
    m_restoredFrom.clear();
    setFile(path);
    rememberDiskState(identity);
    return true;
}

bool TableDocument::reload(FileNotes *notes)
{
    // With the number in force: no file-name rule, so that a file can be read again after
    // the user changed the number.
    const FileIdentity identity = fileIdentity(pathBytes(m_filePath));
    std::optional<StringTable> loaded = loadFile(pathBytes(m_filePath), m_codePage, table(), notes);
    if (!loaded)
        return false;
    replaceTable(std::move(*loaded));
    rememberRead(m_filePath);
    rememberDiskState(identity);
    Q_EMIT fileChanged(m_filePath);
    Q_EMIT fileChangedOnDisk();
    return true;
}

void TableDocument::newTable()
{
    StringTable fresh = StringTable::defaultTable();
    fresh.setTextTitle(table().textTitle());
    replaceTable(std::move(fresh));
    m_readWith = ReadWith();
    m_restoredFrom.clear();
    setFile(QString());
    rememberDiskState({});
}

SaveResult TableDocument::saveAs(const QString &path, Unencodables unencodables)
{
    SaveResult saved = saveFile(pathBytes(path), table(), m_codePage, unencodables);
    if (!saved.written)
        return saved;
    // The table is saved only where it can be read back; a template is an export, which
    // leaves the table its own file and its unsaved changes.
    if (!isTableKind(saved.kind))
        return saved;
    m_restoredFrom.clear();
    setFile(path);
    rememberDiskState(fileIdentity(pathBytes(m_filePath)));
    Q_EMIT fileChangedOnDisk();
    m_history->setClean();
    m_recoveryCopy->remove();
    if (hasReference())
        Settings(referenceSettingsFile()).setReference(m_filePath, m_view->referencePath());
    return saved;
}

QString TableDocument::referenceSettingsFile() const
{
    return m_referenceSettingsFile.isEmpty() ? settingsFilePath() : m_referenceSettingsFile;
}

bool TableDocument::hasReference() const
{
    return m_view->hasReference();
}

const StringTable *TableDocument::reference() const
{
    return m_view->reference();
}

std::optional<std::pair<StringTable, int>> TableDocument::readReference(const QString &path) const
{
    // A strings data reference is in the code page its name gives; any other is read with the
    // number in force, which it leaves as it is.
    int number = m_codePage;
    if (fileKindForPath(pathBytes(path)) == FileKind::StringsData) {
        if (const auto named = codePageForFileName(pathBytes(path)))
            number = *named;
    }
    std::optional<StringTable> loaded = loadFile(pathBytes(path), number, StringTable());
    if (!loaded)
        return std::nullopt;
    return std::pair(std::move(*loaded), number);
}

void TableDocument::openReference(const QString &path)
{
    std::optional<std::pair<StringTable, int>> loaded = readReference(path);
    if (!loaded)
        throw std::runtime_error(
            m_view->text("translatorview.unreadablereference").arg(path).toStdString());
    m_view->setReference(std::move(loaded->first), path, loaded->second);
    Q_EMIT referenceChanged(true);
    if (!m_filePath.isEmpty())
        Settings(referenceSettingsFile()).setReference(m_filePath, path);
}

void TableDocument::closeReference()
{
    m_view->closeReference();
    Q_EMIT referenceChanged(false);
    if (!m_filePath.isEmpty())
        Settings(referenceSettingsFile()).setReference(m_filePath, QString());
}

void TableDocument::restoreReference()
{
    QString stored;
    try {
        stored = Settings(referenceSettingsFile()).reference(m_filePath);
    } catch (const std::exception &) {
        // A settings file that cannot be read is reported at start; the file stays loaded.
        return;
    }
    if (!stored.isEmpty() && QFileInfo(stored).isFile()) {
        openReference(stored);
    } else if (hasReference()) {
        // Another file's reference would mark this one's strings against the wrong texts.
        m_view->closeReference();
        Q_EMIT referenceChanged(false);
    }
}

std::optional<TableDocument::SourceUpdateCounts>
TableDocument::updateSource(const QString &path, const QString &stepName)
{
    const StringTable *oldSource = reference();
    if (!oldSource || oldSource->size() != table().size())
        throw std::logic_error("an update needs a reference of the table's length");
    std::optional<std::pair<StringTable, int>> loaded = readReference(path);
    if (!loaded)
        return std::nullopt;
    const StringTable &newSource = loaded->first;
    const SourceUpdate update(*oldSource, newSource);
    StringTable carried = update.carry(*oldSource, table(), newSource);
    std::vector<SourceChangeMark> marks;
    const StringTable reviews = update.reviewSources(*oldSource, table());
    for (std::size_t j = 0; j < reviews.size(); ++j) {
        if (!reviews[j].empty())
            marks.push_back({int(j), std::string(reviews[j]), std::string(carried[j])});
    }
    TranslatorView::ReferenceState next{
        std::make_shared<const StringTable>(std::move(loaded->first)), path, loaded->second,
        std::move(marks)};
    auto *step = new SourceUpdateCommand(*m_model, *m_view, std::move(carried), std::move(next));
    step->setText(stepName);
    push(step);
    return SourceUpdateCounts{update.kept(), update.moved(), update.changed(), update.added(),
                              update.removed()};
}

void TableDocument::push(TableCommand *step)
{
    m_history->push(step);
}

void TableDocument::insertString(int row)
{
    push(new InsertCommand(*m_model, row));
}

void TableDocument::deleteString(int row)
{
    push(new DeleteCommand(*m_model, row));
}

bool TableDocument::moveString(int from, int to)
{
    // The rows past the table's end are never moved, nor moved among.
    if (from == to || from < 0 || to < 0 || m_model->isPastEnd(from) || m_model->isPastEnd(to))
        return false;
    push(new MoveRowCommand(*m_model, from, to));
    return true;
}

void TableDocument::typeText(int row, std::string text, quint64 edit, int length)
{
    const int strings = m_model->stringCount();
    if (m_model->text(row) == text && (length < 0 || length == strings))
        return;
    push(new TypeTextCommand(*m_model, row, std::move(text), edit, length));
}

void TableDocument::finishTyping(int row, quint64 edit)
{
    if (m_model->isPastEnd(row))
        return;
    std::string text(m_model->text(row));
    SplitLigatures(text);
    typeText(row, std::move(text), edit);
}

void TableDocument::changeTexts(std::vector<StringChange> changes, const QString &stepName,
                                int length)
{
    if (changes.empty())
        return;
    TableLengths lengths;
    if (length > m_model->stringCount())
        lengths = {m_model->stringCount(), length};
    auto *step = new ChangeTextsCommand(*m_model, StepKind::SetTexts, std::move(changes), lengths);
    step->setText(stepName);
    push(step);
}

Matching TableDocument::matchingFor(bool matchCase) const
{
    // Under the game's Russian encoding a Latin letter and its Cyrillic look-alike are one.
    return Matching(matchCase, m_codePage == RussianCodePage);
}

TableDocument::Replaced TableDocument::replace(int row, const std::string &findText,
                                               const std::string &replacement, bool matchCase)
{
    Replaced replaced;
    const std::string_view text = m_model->text(row);
    const Matching matching = matchingFor(matchCase);
    replaced.occurrences = countOccurrences(text, findText, matching);
    std::string changed = replaceOccurrences(text, findText, replacement, matching);
    if (changed != text) {
        replaced.strings = 1;
        push(new ChangeTextsCommand(*m_model, StepKind::Replace,
                                    {{static_cast<std::size_t>(row), std::move(changed)}}));
    }
    return replaced;
}

TableDocument::Replaced TableDocument::replaceAll(const std::string &findText,
                                                  const std::string &replacement, bool matchCase)
{
    Replaced replaced;
    std::vector<StringChange> changes = replaceInTable(
        table(), findText, replacement, matchingFor(matchCase), &replaced.occurrences);
    replaced.strings = changes.size();
    // One step however many strings changed, holding only those.
    if (!changes.empty())
        push(new ChangeTextsCommand(*m_model, StepKind::ReplaceAll, std::move(changes)));
    return replaced;
}

int TableDocument::undo()
{
    if (!m_history->canUndo())
        return -1;
    m_history->undo();
    return m_history->step(m_history->index())->focusRow();
}

int TableDocument::redo()
{
    if (!m_history->canRedo())
        return -1;
    m_history->redo();
    return m_history->step(m_history->index() - 1)->focusRow();
}

std::optional<std::size_t> TableDocument::find(std::optional<std::size_t> from, bool forward,
                                               const std::string &findText, bool matchCase,
                                               bool inTexts, bool inReference) const
{
    const Matching matching = matchingFor(matchCase);
    std::optional<std::size_t> found;
    if (inTexts)
        found = findString(table(), from, forward, findText, matching);
    const StringTable *reference = m_view->reference();
    if (!inReference || !reference)
        return found;
    // Reference strings past the table's end have rows of their own.
    const std::optional<std::size_t> inRef =
        findString(*reference, from, forward, findText, matching);
    if (!found || (inRef && (forward ? *inRef < *found : *inRef > *found)))
        found = inRef;
    return found;
}

const StringTable &TableDocument::translationSource() const
{
    const StringTable *reference = m_view->reference();
    return reference ? *reference : table();
}

TableDocument::TranslationPreview
TableDocument::previewTranslation(const std::vector<PoEntry> &entries, bool applyFuzzy) const
{
    TranslationImportOptions options;
    options.applyFuzzy = applyFuzzy;
    // The table is saved in the code page in force; what it cannot hold is counted.
    if (isCodePageSupported(m_codePage))
        options.codePage = m_codePage;
    // The source's texts compare as its code page draws them (the Russian look-alikes).
    const StringTable *reference = m_view->reference();
    options.sourceCodePage = reference ? m_view->referenceCodePage() : m_codePage;
    const StringTable &shown = table();
    TranslationImport imported = reference ? applyTranslation(*reference, entries, options, &shown)
                                           : applyTranslation(shown, entries, options);
    return {imported.counts, changesOf(shown, imported.texts, translationSource()),
            std::move(imported.placeholderStrings)};
}

void TableDocument::importTranslation(std::vector<StringChange> changes, const QString &stepName,
                                      const QString &language)
{
    if (changes.empty())
        return;
    // One step of the history, however many strings it changes, and the strings that a
    // longer reference translated past the table's end.
    const int length = static_cast<int>(changes.back().index) + 1;
    changeTexts(std::move(changes), stepName, std::max(length, m_model->stringCount()));
    if (hasReference() || m_filePath.isEmpty())
        return;
    const QString source = m_filePath;
    setFile(QString());
    const QString proposed =
        QString::fromStdString(translationFileName(pathBytes(source), pathBytes(language)));
    // A catalogue that names no language gives no name: the source's folder, then.
    m_proposedPath = proposed == source ? QFileInfo(source).absolutePath() : proposed;
}

TranslationExport TableDocument::exportTranslation(const QString &path,
                                                   const StringTable &source) const
{
    const std::string bytes = pathBytes(path);
    return exportTranslationFile(bytes, source, table(), languageForPoPath(bytes), m_codePage);
}

void TableDocument::setRecoveryDirectory(const QString &directory)
{
    m_recoveryCopy->waitUntilWritten();
    m_recoveryCopy->setDirectory(directory);
}

RecoveryCopy::Origin TableDocument::recoveryOrigin() const
{
    // A restored table not yet saved keeps the name of the file it is a copy of.
    return {m_filePath.isEmpty() ? m_restoredFrom : m_filePath, m_codePage,
            hasReference() ? QFileInfo(m_view->referencePath()).absoluteFilePath() : QString()};
}

void TableDocument::saveRecoveryCopy()
{
    // Typing is on the history too, and worth keeping as much.
    if (isModified())
        m_recoveryCopy->save(recoveryOrigin());
}

void TableDocument::saveRecoveryCopyNow()
{
    m_recoveryCopy->saveNow(recoveryOrigin());
}

bool TableDocument::hasRecoveryCopy() const
{
    return m_recoveryCopy->exists();
}

std::vector<RecoveryStore::DeadCopy> TableDocument::deadRecoveryCopies() const
{
    return m_recoveryCopy->claimDeadCopies();
}

void TableDocument::restoreRecoveryCopy(RecoveryStore::DeadCopy copy)
{
    RecoveredTable recovered = copy.read();
    setCodePage(recovered.info.codePage);
    // Like a load, the copy keeps the column title and clears the number cell.
    StringTable restored(std::move(recovered.texts));
    restored.setTextTitle(table().textTitle());
    replaceTable(std::move(restored));
    // This window's own copy from now on, once the table it replaced has let go of its own:
    // a crash before the next save leaves it again.
    m_recoveryCopy->adopt(std::move(copy));
    m_readWith = ReadWith();
    // Untitled: the file may have changed or be another game's by now, so the user names
    // where it goes.
    m_restoredFrom = QFile::decodeName(QByteArray::fromStdString(recovered.info.file));
    setFile(QString());
    rememberDiskState({});
    const QString reference =
        QFile::decodeName(QByteArray::fromStdString(recovered.info.reference));
    if (!reference.isEmpty() && QFileInfo(reference).isFile())
        openReference(reference);
    // Not saved: the changes are still to be saved, and the copy stays until they are.
    m_history->resetClean();
}

void TableDocument::discardRecoveryCopy()
{
    m_recoveryCopy->remove();
}

void TableDocument::stopRecoveryCopies()
{
    m_recoveryTimer->stop();
}

} // namespace mhs
