/*
 * Checks a table's strings as translations of a reference table and supplies the grid with what it
 * shows about them: reference text, saved byte length, problem marks and tool tips. A full check
 * runs in a worker thread on a copy of the texts; recheckAll() starts it and adoptChecks() takes
 * in its results, unless a newer pass has begun. Between passes, the model's signals lead to
 * single rows being checked again, with the problem and translated counts adjusted by the
 * difference. The per-row results and both counts mean something only while m_ready is set, so
 * readers get nothing before that. Source change marks are kept apart from the checks, follow
 * their strings as rows move, and are added to the results afterwards.
 */
#include "translatorview.h"

#include "codepage.h"
#include "datformat.h"
#include "russian.h"
#include "stringtablemodel.h"
#include "textdifference.h"
#include "visiblecontrols.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QThread>

#include <algorithm>

namespace mhs {

namespace {

// An edit that changes more strings than this (Replace all) is checked in a new pass.
constexpr int largestRowByRowCheck = 4096;

// The texts the view shows apart from widgets, with their catalogue identifiers.
const TextTable::Entry messageTexts[] = {
    {"translatorview.counts", "%1 strings · %2 translated (%3%) · %4 to check"},
    {"translatorview.checking", "%1 strings · checking…"},
    {"translatorview.countswithoutreference", "%1 strings"},
    {"translatorview.unencodable", "Characters that code page %1 cannot hold: %2"},
    {"translatorview.lossysave",
     "%1 string holds characters that code page %2 cannot hold; they will be saved as '?'",
     "%1 strings hold characters that code page %2 cannot hold; they will be saved as '?'"},
    {"translatorview.saveanyway", "&Save anyway"},
    {"translatorview.showfirst", "Show the &first"},
    {"translatorview.cancel", "Cancel"},
    {"translatorview.unreadablereference", "No strings could be read from the reference \"%1\"."},
    // A changed source string's tool tip: %1 its text, the difference highlighted.
    {"translatorview.oldsource", "Old source: %1"},
    {"translatorview.newsource", "New source: %1"},
    {"translatorview.mixedscripts",
     "Latin and Cyrillic letters in one word: the game draws a Latin letter and its Cyrillic "
     "look-alike the same."},
};

// The switch has no default case, so a compiler that warns about unhandled enumerators can point
// out one added without an identifier. The empty string is reached only by a value with no case
// here.
const char *problemIdentifier(TranslationProblem problem)
{
    switch (problem) {
    case TranslationProblem::Placeholders:
        return "translatorview.problem.placeholders";
    case TranslationProblem::LineBreaks:
        return "translatorview.problem.linebreaks";
    case TranslationProblem::Blanks:
        return "translatorview.problem.blanks";
    case TranslationProblem::Empty:
        return "translatorview.problem.empty";
    case TranslationProblem::Untranslated:
        return "translatorview.problem.untranslated";
    case TranslationProblem::TooLong:
        return "translatorview.problem.toolong";
    case TranslationProblem::SourceChanged:
        return "translatorview.problem.sourcechanged";
    case TranslationProblem::Unencodable:
        return "translatorview.problem.unencodable";
    }
    return "";
}

// "'Ж' (U+0416), '♪' (U+266A)", each character once.
QString characterList(const Unencodable &characters)
{
    // The characters stay in the order of their first appearance. Code points are padded to four
    // hexadecimal digits: 0x416 becomes U+0416, while 0x1F600 keeps its five.
    Unencodable seen;
    QStringList parts;
    for (const char32_t c : characters) {
        if (std::find(seen.begin(), seen.end(), c) != seen.end())
            continue;
        seen.push_back(c);
        parts.append(
            QStringLiteral("'%1' (U+%2)")
                .arg(QString::fromUcs4(&c, 1),
                     QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
    }
    return parts.join(QStringLiteral(", "));
}

// The check descriptions, then the messages.
std::vector<TextTable::Entry> viewTexts()
{
    std::vector<TextTable::Entry> entries;
    for (const TranslationProblem problem : AllTranslationProblems)
        entries.push_back({problemIdentifier(problem), translationProblemText(problem)});
    entries.insert(entries.end(), std::begin(messageTexts), std::end(messageTexts));
    return entries;
}

} // namespace

TranslatorView::TranslatorView(StringTableModel &model, QObject *parent)
    : QObject(parent), m_model(model), m_texts(viewTexts())
{
    // What the code page cannot hold is the worst of problems: the game shows garbage.
    TranslationCheckOptions options;
    options.unencodable = true;
    m_checks = TranslationChecks(options);
    m_model.setTranslatorView(this);
    // An edited text is checked on its own; a change of rows moves every later string
    // against its reference, which a new pass checks.
    connect(&m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                // A changed range that begins to the right of the text column holds no edited
                // text, so it costs no check.
                if (topLeft.column() <= StringTableModel::TextColumn)
                    textsChanged(topLeft.row(), bottomRight.row());
            });
    // Rows past the table's end come and go with the reference and with the table's length;
    // they move no string against its reference.
    connect(&m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) {
                if (m_model.isPastEnd(first)) {
                    fitProblemsToRows();
                } else {
                    // The marks must take their new row numbers before the pass is adopted, since
                    // adoptChecks() looks up the text at each mark's row.
                    shiftSourceChanges(first, last - first + 1);
                    recheckAll();
                }
            });
    // Whether strings or only rows past the end go is decided while the rows still exist. Once the
    // table's last string is removed, its number lies past the end and the question would get the
    // wrong answer.
    connect(
        &m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
        [this](const QModelIndex &, int first) { m_removingStrings = !m_model.isPastEnd(first); });
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int last) {
                if (m_removingStrings) {
                    dropSourceChanges(first, last);
                    recheckAll();
                } else {
                    fitProblemsToRows();
                }
            });
    // `to` is the row before which the moved rows go, in the numbering from before the move, as
    // Qt's signal gives it.
    connect(&m_model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &, int first, int last, const QModelIndex &, int to) {
                moveSourceChanges(first, last, to);
                recheckAll();
            });
    connect(&m_model, &QAbstractItemModel::modelReset, this, [this] { recheckAll(); });
}

TranslatorView::~TranslatorView()
{
    // The model may be gone already; it forgets this view by itself.
    stopWorkers();
}

// Disconnecting first keeps a finishing worker from calling into this object while it is going
// away. The wait lasts until the running check ends, as nothing interrupts it, and only then may
// the thread object be deleted.
void TranslatorView::stopWorkers()
{
    for (QThread *worker : m_workers) {
        worker->disconnect(this);
        worker->wait();
        delete worker;
    }
    m_workers.clear();
}

void TranslatorView::setReference(StringTable table, const QString &path, int codePage)
{
    // Shared and constant, because a worker holds its own pointer to the reference it checks:
    // replacing m_reference here leaves that table alive until the worker's pass is done.
    m_reference = std::make_shared<const StringTable>(std::move(table));
    m_referencePath = path;
    m_referenceCodePage = isCodePageSupported(codePage) ? codePage : 0;
    // The marks belong to the reference they were made against.
    m_sourceChanges.clear();
    // With the byte budget off, the options keep the earlier reference code page until
    // updateCheckOptions() next runs, which setByteBudget() sees to when it turns the budget on.
    if (byteBudget())
        updateCheckOptions(); // checks anew itself
    else
        recheckAll();
    // After the pass has started, which checks the rows past the table's end with the others.
    m_model.setReferenceLength(int(m_reference->size()));
    m_model.factsChanged(StringTableModel::ReferenceColumn);
}

// The reference goes first, so that recheckAll() takes its branch without one: the results are
// emptied at once and a pass still running is outdated. Rows the model then removes past the
// table's end find nothing to fit in fitProblemsToRows().
void TranslatorView::closeReference()
{
    m_reference.reset();
    m_referencePath.clear();
    m_sourceChanges.clear();
    recheckAll();
    m_model.setReferenceLength(0);
    m_model.factsChanged(StringTableModel::ReferenceColumn);
}

// Exchanges the reference, its path, code page and marks with those in `state`, so a second call
// with the same state puts the first ones back. No pass is started here, and the results held
// still belong to the reference swapped out until the table is replaced.
void TranslatorView::swapReference(ReferenceState &state)
{
    std::swap(m_reference, state.table);
    std::swap(m_referencePath, state.path);
    std::swap(m_referenceCodePage, state.codePage);
    std::swap(m_sourceChanges, state.sourceChanges);
    // The checks of the new reference's code page; the table's replacement checks anew.
    TranslationCheckOptions options = m_checks.options();
    options.referenceCodePage = m_referenceCodePage;
    m_checks = TranslationChecks(options);
    Q_EMIT referenceSwapped();
}

// The marks are merged into the stored problems, so clearing the list is not enough: a new pass
// has to rebuild the results without them. Without marks that cost is spared.
void TranslatorView::clearSourceChanges()
{
    if (m_sourceChanges.empty())
        return;
    m_sourceChanges.clear();
    recheckAll();
}

// The binary search needs m_sourceChanges in ascending order of rows, which the methods that
// renumber the marks must preserve. The pointer returned is valid only until that list changes.
const SourceChangeMark *TranslatorView::sourceChangeAt(int row) const
{
    const auto found =
        std::lower_bound(m_sourceChanges.begin(), m_sourceChanges.end(), row,
                         [](const SourceChangeMark &mark, int r) { return mark.row < r; });
    return found != m_sourceChanges.end() && found->row == row ? &*found : nullptr;
}

// A mark counts only while the string still has the text that was carried over. Editing the text
// silences the mark without deleting it, so going back to the carried text brings the problem
// back.
bool TranslatorView::holdsSourceChange(const SourceChangeMark &mark) const
{
    return !m_model.isPastEnd(mark.row) && m_model.text(mark.row) == mark.carried;
}

// `count` may be negative, for rows that were removed. The marks from `first` on all move by the
// same amount, so their order stays as it was.
void TranslatorView::shiftSourceChanges(int first, int count)
{
    for (SourceChangeMark &mark : m_sourceChanges) {
        if (mark.row >= first)
            mark.row += count;
    }
}

// Marks of the removed rows are erased before the later ones close up, or two marks could end on
// one row. With rows 2 to 3 removed, a mark on 2 goes and a mark on 5 moves to 3.
void TranslatorView::dropSourceChanges(int first, int last)
{
    const int count = last - first + 1;
    m_sourceChanges.erase(std::remove_if(m_sourceChanges.begin(), m_sourceChanges.end(),
                                         [&](const SourceChangeMark &mark) {
                                             return mark.row >= first && mark.row <= last;
                                         }),
                          m_sourceChanges.end());
    shiftSourceChanges(last + 1, -count);
}

void TranslatorView::moveSourceChanges(int first, int last, int destination)
{
    // Rows first..last go before the row that was `destination`; the rows between make room.
    const int count = last - first + 1;
    // Moving rows 2 to 3 before row 7 shifts their marks by 7 - 2 - 2 = 3, to 5 and 6, and marks
    // on 4 to 6 go down by 2. Moving rows 5 to 6 before row 2 shifts theirs by -3, and marks on 2
    // to 4 go up by 2.
    for (SourceChangeMark &mark : m_sourceChanges) {
        if (mark.row >= first && mark.row <= last)
            mark.row += (destination > last ? destination - count : destination) - first;
        else if (destination > last && mark.row > last && mark.row < destination)
            mark.row -= count;
        else if (destination < first && mark.row >= destination && mark.row < first)
            mark.row += count;
    }
    // Moved marks may have passed others, and sourceChangeAt() searches a sorted list.
    std::sort(m_sourceChanges.begin(), m_sourceChanges.end(),
              [](const SourceChangeMark &a, const SourceChangeMark &b) { return a.row < b.row; });
}

// Needs an open reference, which it dereferences without asking. The checks know nothing of the
// source change marks, so the mark is added here for one row, as adoptChecks() adds them for a
// whole pass.
TranslationProblems TranslatorView::checkRow(int row) const
{
    TranslationProblems found = m_checks.checkRow(m_model.table(), *m_reference, std::size_t(row));
    if (const SourceChangeMark *mark = sourceChangeAt(row); mark && holdsSourceChange(*mark))
        found |= TranslationProblem::SourceChanged;
    return found;
}

// An unsupported code page leaves no codec and the number 0, and the bytes column is then empty. A
// new pass starts only when the number differs from the one the checks were made with.
void TranslatorView::setCodePage(int codePage)
{
    m_codec.reset();
    m_codePage = 0;
    if (isCodePageSupported(codePage)) {
        m_codec.emplace(codePage);
        m_codePage = codePage;
    }
    m_model.factsChanged(StringTableModel::BytesColumn);
    // What the code page holds, and under -1 how the game draws the texts, are checked.
    if (m_checks.options().textCodePage != m_codePage)
        updateCheckOptions();
}

void TranslatorView::setByteBudget(bool on)
{
    TranslationCheckOptions options = m_checks.options();
    if (options.byteBudget == on)
        return;
    options.byteBudget = on;
    // The new option has to be stored in m_checks first, because updateCheckOptions() starts from
    // the options it finds there.
    m_checks = TranslationChecks(options);
    updateCheckOptions();
}

// Starting from the present options keeps those not set here, such as the byte budget and the
// check for unencodable characters.
void TranslatorView::updateCheckOptions()
{
    TranslationCheckOptions options = m_checks.options();
    options.textCodePage = m_codePage;
    options.referenceCodePage = m_referenceCodePage;
    m_checks = TranslationChecks(options);
    recheckAll();
}

void TranslatorView::recheckAll()
{
    // Outdates any pass still running: it finishes, but adoptChecks() drops its results by their
    // older number. The rows noted during it can be forgotten, since the new pass copies the texts
    // with those edits in them.
    ++m_generation;
    m_editedDuringPass.clear();
    if (!m_reference) {
        m_problems.clear();
        m_problemCount = 0;
        m_translated.clear();
        m_translatedCount = 0;
        m_ready = true;
        m_model.factsChanged(-1);
        Q_EMIT checksChanged();
        return;
    }
    // From here until the results are adopted, problems() reports none and textsChanged() only
    // notes the edited rows.
    m_ready = false;
    // The worker checks copies: the table may change while it runs, and the edits made
    // meanwhile are checked again when its results come in.
    auto texts = std::make_shared<const StringTable>(m_model.table());
    auto reference = m_reference;
    auto result = std::make_shared<CheckPass>();
    const TranslationCheckOptions options = m_checks.options();
    // The thread works on its captured copies and pointers alone and touches no member of the
    // view, so no lock is needed. `result` is read only after the thread has finished.
    QThread *worker = QThread::create([texts, reference, result, options] {
        const TranslationChecks checks(options);
        result->problems = checks.checkTable(*texts, *reference);
        checks.translations(*texts, *reference, result->translated);
    });
    const unsigned generation = m_generation;
    // With this view as the context, the handler runs in the view's thread, which is the one that
    // uses m_workers. The worker leaves the list before it is scheduled for deletion, so that
    // stopWorkers() cannot delete it a second time.
    connect(worker, &QThread::finished, this, [this, worker, result, generation] {
        m_workers.erase(std::remove(m_workers.begin(), m_workers.end(), worker), m_workers.end());
        worker->deleteLater();
        adoptChecks(std::move(*result), generation);
    });
    m_workers.push_back(worker);
    worker->start();
    m_model.factsChanged(-1);
    Q_EMIT checksChanged();
}

void TranslatorView::adoptChecks(CheckPass pass, unsigned generation)
{
    if (generation != m_generation)
        return;
    // The table may have changed its length since the copy was taken.
    std::vector<TranslationProblems> &problems = pass.problems;
    problems.resize(std::size_t(m_model.rowCount()));
    m_translated = std::move(pass.translated);
    // Both vectors must have one entry for each row of the model, because recheckRow() and
    // fitProblemsToRows() use the same row number in both.
    m_translated.resize(problems.size(), false);
    m_translatedCount = int(std::count(m_translated.begin(), m_translated.end(), true));
    // A mark past the table's end does not hold, which also keeps the index within the resized
    // vector.
    for (const SourceChangeMark &mark : m_sourceChanges) {
        if (holdsSourceChange(mark))
            problems[std::size_t(mark.row)] |= TranslationProblem::SourceChanged;
    }
    m_problems = std::move(problems);
    m_problemCount = int(std::count_if(m_problems.begin(), m_problems.end(),
                                       [](TranslationProblems p) { return p.any(); }));
    m_ready = true;
    // The counts must be complete before this loop, since recheckRow() only adds the difference to
    // them. A row edited several times is listed several times, which does no harm: the second
    // check finds no difference.
    for (const int row : m_editedDuringPass)
        recheckRow(row);
    m_editedDuringPass.clear();
    m_model.factsChanged(-1);
    Q_EMIT checksChanged();
}

void TranslatorView::textsChanged(int first, int last)
{
    if (!m_reference)
        return;
    // Rows 0 to 4095, which are 4096 strings, are still checked one by one here; rows 0 to 4096
    // start a pass in a worker instead.
    if (last - first >= largestRowByRowCheck) {
        recheckAll();
        return;
    }
    bool changed = false;
    for (int row = first; row <= last; ++row) {
        if (!m_ready) {
            m_editedDuringPass.push_back(row);
            continue;
        }
        const TranslationProblems before = problems(row);
        // One row changes the translated count by one at most, so comparing the totals shows
        // whether this row became a translation or ceased to be one, even when its problems stay
        // the same.
        const int translatedBefore = m_translatedCount;
        recheckRow(row);
        changed = changed || m_translatedCount != translatedBefore;
        if (problems(row) != before) {
            changed = true;
            Q_EMIT markChanged(row);
        }
    }
    // Most keys change no string's problems: they cost the check and nothing more. Rows past
    // the table's end that became strings, or the other way, change the count of strings.
    const bool lengthChanged = m_model.stringCount() != m_countedStrings;
    m_countedStrings = m_model.stringCount();
    if (changed || lengthChanged)
        Q_EMIT checksChanged();
}

void TranslatorView::fitProblemsToRows()
{
    // A pass under way sizes its results itself; without a reference there are none.
    if (!m_ready || !m_reference)
        return;
    const std::size_t rows = std::size_t(m_model.rowCount());
    // Rows about to be cut off are taken out of the counts while their results can still be read.
    // Shrinking from 10 rows to 8 deducts rows 8 and 9 and checks nothing below.
    for (std::size_t row = rows; row < m_problems.size(); ++row) {
        m_problemCount -= int(m_problems[row].any());
        m_translatedCount -= int(m_translated[row]);
    }
    // The rows from here on are new. They start without problems and untranslated, so recheckRow()
    // can count them by difference: growing from 10 rows to 12 checks rows 10 and 11.
    const std::size_t before = std::min(m_problems.size(), rows);
    m_problems.resize(rows);
    m_translated.resize(rows, false);
    for (std::size_t row = before; row < rows; ++row)
        recheckRow(int(row));
    Q_EMIT checksChanged();
}

void TranslatorView::recheckRow(int row)
{
    setProblems(row, checkRow(row));
    if (row < 0 || std::size_t(row) >= m_translated.size())
        return;
    const StringTable &texts = m_model.table();
    const std::size_t number = std::size_t(row);
    // A row past the table's end is no translation, whatever the reference holds there. A string
    // beyond the reference's end is compared with an empty source.
    const bool translated =
        number < texts.size() &&
        m_checks.isTranslation(texts[number], number < m_reference->size()
                                                  ? std::string_view((*m_reference)[number])
                                                  : std::string_view());
    // Adds 1 when the string became a translation, subtracts 1 when it ceased to be one, and
    // leaves the count alone otherwise.
    m_translatedCount += int(translated) - int(m_translated[number]);
    m_translated[number] = translated;
}

// The one place where a single row's problems are replaced, which keeps m_problemCount equal to
// the number of rows with any problem. A row outside the results is ignored.
void TranslatorView::setProblems(int row, TranslationProblems problems)
{
    if (row < 0 || std::size_t(row) >= m_problems.size())
        return;
    TranslationProblems &stored = m_problems[std::size_t(row)];
    m_problemCount += int(problems.any()) - int(stored.any());
    stored = problems;
}

// Gives no problems while a pass runs, rather than results that may belong to other texts or
// another reference.
TranslationProblems TranslatorView::problems(int row) const
{
    if (!m_ready || row < 0 || std::size_t(row) >= m_problems.size())
        return {};
    return m_problems[std::size_t(row)];
}

std::optional<int> TranslatorView::nextProblem(int from, bool forward) const
{
    if (!m_ready || m_problemCount == 0)
        return std::nullopt;
    const int count = int(m_problems.size());
    for (int step = 1; step <= count; ++step) {
        // Wraps around at both ends and comes to `from` itself last. Of 10 rows, forward from 8
        // tries 9, 0, 1 and so on; backwards from 0 gives -1 % 10 = -1, and adding 10 makes it row
        // 9.
        const int row = ((forward ? from + step : from - step) % count + count) % count;
        if (m_problems[std::size_t(row)].any())
            return row;
    }
    return std::nullopt;
}

QVariant TranslatorView::cellData(int row, int column, int role) const
{
    if (column == StringTableModel::TextColumn) {
        // Under the Russian encoding a Latin word loads with its look-alikes; the cell shows
        // the text as it is, and says why it may look so.
        if (role == Qt::ToolTipRole && m_codePage == RussianCodePage && !m_model.isPastEnd(row) &&
            russianMixesScripts(m_model.text(row)))
            return text("translatorview.mixedscripts");
        return {};
    }
    if (column == StringTableModel::ReferenceColumn) {
        if (!m_reference || std::size_t(row) >= m_reference->size())
            return {};
        const QString reference = QString::fromUtf8(m_reference->text(std::size_t(row)));
        switch (role) {
        case Qt::DisplayRole:
            // The cell shows control characters in visible form, while the edit and tool tip roles
            // below give the reference's text unchanged.
            return toVisibleText(reference).text;
        case Qt::EditRole:
        case Qt::ToolTipRole:
            return reference;
        case Qt::ForegroundRole:
            return QGuiApplication::palette().color(QPalette::PlaceholderText);
        default:
            return {};
        }
    }
    // A string the table lacks takes no bytes in its file.
    if (column != StringTableModel::BytesColumn || !m_codec || m_model.isPastEnd(row))
        return {};
    const std::string_view text = m_model.text(row);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // m_scratch is a buffer reused from call to call to spare allocations, so its contents
        // mean nothing between calls and this method must not run in two threads at once.
        return QString::number(savedByteLength(*m_codec, text, m_scratch));
    case Qt::ForegroundRole:
    case Qt::ToolTipRole: {
        Unencodable unencodable;
        m_scratch.clear();
        // The text is encoded only to collect the characters the code page cannot hold; the bytes
        // themselves are not used.
        m_codec->appendEncoded(text, m_scratch, &unencodable);
        if (role == Qt::ForegroundRole)
            return unencodable.empty() ? QGuiApplication::palette().color(QPalette::Text)
                                       : QColor(Qt::red);
        if (unencodable.empty())
            return {};
        // The local variable `text` hides the method of that name, hence the explicit this.
        return this->text("translatorview.unencodable")
            .arg(m_codec->codePage())
            .arg(characterList(unencodable));
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TranslatorView::numberData(int row, int role) const
{
    const TranslationProblems found = problems(row);
    if (found.none())
        return {};
    if (role == Qt::DecorationRole)
        return m_mark;
    if (role != Qt::ToolTipRole)
        return {};
    if (!found.has(TranslationProblem::SourceChanged))
        return problemsText(found);
    // Rich text, for the highlighted difference. A tool tip of rich text wraps its lines
    // narrowly: texts of a line each keep to it, longer ones wrap.
    constexpr qsizetype LongestLine = 100;
    const std::string_view now = m_reference && std::size_t(row) < m_reference->size()
                                     ? m_reference->text(std::size_t(row))
                                     : std::string_view();
    const SourceChangeMark *mark = sourceChangeAt(row);
    // The lengths are UTF-8 bytes, not characters: 60 Cyrillic letters take 120 bytes and so count
    // as a long text, which wraps.
    const bool oneLine = mark && std::max(mark->oldSource.size(), now.size()) <= LongestLine;
    // The three values are filled in by one call of arg(), so a "%1" or "%2" within the texts
    // themselves is not taken for a place to fill. The problems are escaped before their line
    // breaks become tags, and sourceChangeText() returns HTML already.
    return QStringLiteral("<p style=\"white-space:%1\">%2</p><p style=\"white-space:%1\">%3</p>")
        .arg(oneLine ? QStringLiteral("pre") : QStringLiteral("pre-wrap"),
             problemsText(found).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")),
             sourceChangeText(row));
}

QString TranslatorView::sourceChangeText(int row) const
{
    const SourceChangeMark *mark = sourceChangeAt(row);
    if (!mark || !m_reference || std::size_t(row) >= m_reference->size())
        return {};
    // Escaping comes last, after control characters are made visible, so that a "<" in a game text
    // is shown and not read as a tag.
    const auto shown = [](std::string_view bytes) {
        return toVisibleText(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())))
            .text.toHtmlEscaped();
    };
    // Dark text on light marks, readable on a light tool tip and a dark one alike.
    const auto marked = [&](std::string_view bytes, const char *style) {
        return QStringLiteral("<span style=\"color:#000000;%1\">%2</span>")
            .arg(QLatin1String(style), shown(bytes));
    };
    QString before;
    QString after;
    // Unchanged pieces go to both lines, removed ones only to the old and added ones only to the
    // new. From the pieces same "Open ", removed "door", added "gate" come "Open door" with "door"
    // struck through and "Open gate" with "gate" highlighted.
    for (const TextDifferencePiece &piece :
         textDifference(mark->oldSource, m_reference->text(std::size_t(row)))) {
        switch (piece.kind) {
        case TextDifferencePiece::Kind::Same:
            before += shown(piece.text);
            after += shown(piece.text);
            break;
        case TextDifferencePiece::Kind::Removed:
            before += marked(piece.text, "background-color:#ffc8c8;text-decoration:line-through");
            break;
        case TextDifferencePiece::Kind::Added:
            after += marked(piece.text, "background-color:#c4f0c4");
            break;
        }
    }
    // The catalogue's wording is escaped before the marked text goes in, or the highlighting tags
    // would be escaped too. Each line is filled in separately and joined afterwards, so a "%1" in
    // the old source is not replaced by the new one.
    return text("translatorview.oldsource").toHtmlEscaped().arg(before) + QStringLiteral("<br>") +
           text("translatorview.newsource").toHtmlEscaped().arg(after);
}

// One line for each problem, in the order of AllTranslationProblems whatever order they were found
// in; an empty set gives an empty text.
QString TranslatorView::problemsText(TranslationProblems problems) const
{
    QStringList lines;
    for (const TranslationProblem problem : AllTranslationProblems) {
        if (problems.has(problem))
            lines.append(text(problemIdentifier(problem)));
    }
    return lines.join(QLatin1Char('\n'));
}

QString TranslatorView::countsText() const
{
    const QString strings = QString::number(m_model.stringCount());
    if (!m_reference)
        return text("translatorview.countswithoutreference").arg(strings);
    if (!m_ready)
        return text("translatorview.checking").arg(strings);
    // Rounded down, so that 100% means every string.
    const int total = m_model.stringCount();
    // The product is made in 64 bits, as 100 times some 22 million strings would overflow an int.
    // With 199 of 200 translated, 99.5 becomes 99; an empty table gives 0 instead of a division by
    // zero.
    const int percent = total > 0 ? int(qint64(m_translatedCount) * 100 / total) : 0;
    return text("translatorview.counts")
        .arg(strings)
        .arg(m_translatedCount)
        .arg(percent)
        .arg(m_problemCount);
}

void TranslatorView::appendTexts(QList<TranslatableText> &texts)
{
    // The callback refreshes both places where these texts appear, the grid's cells and the
    // counts. It captures this view, so it must not be called after the view is gone.
    m_texts.appendTo(texts, [this] {
        m_model.factsChanged(-1);
        Q_EMIT checksChanged();
    });
}

QString TranslatorView::text(const char *identifier) const
{
    return m_texts.text(identifier);
}

QString TranslatorView::plural(const char *identifier, unsigned long long n) const
{
    return m_texts.plural(identifier, n);
}

} // namespace mhs
