// mhstrings-window-bench: the editor window on a large strings data file, offscreen.
//   mhstrings-window-bench FILE.dat [Google Benchmark flags]   the window operations
//   mhstrings-window-bench --open-only FILE.dat                opens and paints once, for
//                                                              measuring the peak memory
// Every operation is timed until the grid has painted its result, as the user sees it.

#include "dialogs.h"
#include "filecontroller.h"
#include "findreplace.h"
#include "findreplacedialog.h"
#include "history.h"
#include "mainwindow.h"
#include "stringgrid.h"
#include "stringtable.h"
#include "stringtablemodel.h"
#include "tabledocument.h"
#include "translatorview.h"
#include "utf8.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <set>

namespace {

QString filePath;
QString referencePath;
mhs::MainWindow *window = nullptr;

// Answers every dialog as cancelled; an error would end the measurement.
class NoDialogs : public mhs::Dialogs
{
public:
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString existingDirectory(QWidget *, const QString &) override { return {}; }
    bool chooseFont(QWidget *, QFont &, const std::function<void(const QFont &)> &) override
    {
        return false;
    }
    bool showError(QWidget *, const QString &message, const QString &, const QString &) override
    {
        std::cerr << "mhstrings-window-bench: " << message.toStdString() << '\n';
        std::exit(1);
    }
    QMessageBox::StandardButton ask(QWidget *, QMessageBox::Icon, const QString &, const QString &,
                                    QMessageBox::StandardButtons) override
    {
        return QMessageBox::Cancel;
    }
    void showMessage(QWidget *, const QString &) override {}
    bool reviewTranslationImport(mhs::TranslationImportDialog &) override { return false; }
    std::optional<int> chooseReading(mhs::ReadingsDialog &) override { return std::nullopt; }

    LossySaveAnswer askLossySave(QWidget *, const LossySaveQuestion &) override
    {
        return LossySaveAnswer::Cancel;
    }
    DiskChangeAnswer askDiskChange(QWidget *, const DiskChangeQuestion &) override
    {
        return DiskChangeAnswer::Cancel;
    }
    void chooseRecoveryCopies(mhs::RecoveryListDialog &) override {}
};

// Notes when the grid's viewport has been painted.
class PaintWatcher : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Runs the event loop until the grid has painted; false after two seconds without paint.
bool processUntilPainted(PaintWatcher &watcher)
{
    QElapsedTimer timer;
    timer.start();
    while (!watcher.painted) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (timer.elapsed() > 2000)
            return false;
    }
    return true;
}

// Runs `operation` and the event loop until its result is painted, inside the timed region.
template <typename Operation> bool timedUntilPainted(Operation operation)
{
    PaintWatcher watcher;
    window->ui().grid->viewport()->installEventFilter(&watcher);
    operation();
    const bool painted = processUntilPainted(watcher);
    window->ui().grid->viewport()->removeEventFilter(&watcher);
    return painted;
}

bool openFile()
{
    return timedUntilPainted([] {
        if (!window->files().open(filePath)) {
            std::cerr << "mhstrings-window-bench: cannot load " << filePath.toStdString() << '\n';
            std::exit(1);
        }
    });
}

void selectFirstString()
{
    window->ui().grid->setCurrentIndex(window->model()->index(0, 0));
    QCoreApplication::processEvents();
}

void BM_Open(benchmark::State &state)
{
    for (auto _ : state) {
        if (!openFile())
            state.SkipWithError("the grid was not painted");
    }
    state.counters["strings"] = window->model()->stringCount();
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_InsertTop(benchmark::State &state)
{
    selectFirstString();
    for (auto _ : state) {
        if (!timedUntilPainted([] { window->ui().ActionInsert->trigger(); }))
            state.SkipWithError("the grid was not painted");
    }
}
BENCHMARK(BM_InsertTop)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DeleteTop(benchmark::State &state)
{
    selectFirstString();
    for (auto _ : state) {
        if (!timedUntilPainted([] { window->ui().ActionDelete->trigger(); }))
            state.SkipWithError("the grid was not painted");
    }
}
BENCHMARK(BM_DeleteTop)->Unit(benchmark::kMillisecond)->Iterations(20);

// Ctrl+End in the grid, to the last string and back to the first (range 1: to the end).
void BM_JumpToEnd(benchmark::State &state)
{
    const bool toEnd = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        window->goToString(toEnd ? 0 : window->model()->stringCount() - 1);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (!timedUntilPainted([toEnd] {
                const int key = toEnd ? Qt::Key_End : Qt::Key_Home;
                QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
                QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
                QCoreApplication::sendEvent(window->ui().grid, &press);
                QCoreApplication::sendEvent(window->ui().grid, &release);
            }))
            state.SkipWithError("the grid was not painted");
    }
}
BENCHMARK(BM_JumpToEnd)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);

// Saving the table shown as strings data, the file written and flushed to the disk.
void BM_Save(benchmark::State &state)
{
    const QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("saved.dat"));
    for (auto _ : state)
        window->files().saveTo(path);
    state.counters["bytes"] = double(QFile(path).size());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(3);

// The longest run of the text without a blank.
std::string longestWord(const std::string &text)
{
    std::string word;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (end - start > word.size())
            word = text.substr(start, end - start);
        start = end + 1;
    }
    return word;
}

// The text that a search from the top first finds near the end: the text (range 1) or the
// longest word (range 2) of the last string whose text no earlier string holds. Generated
// western texts are short and random, so the last string's own text is often a letter or two
// that the first strings hold already.
std::pair<std::size_t, std::string> lastUniqueText(bool wholeText, bool matchCase)
{
    const mhs::StringTable &table = window->model()->table();
    for (std::size_t row = table.size(); row-- > 0;) {
        const std::string text(table[row]);
        const std::string findText = wholeText ? text : longestWord(text);
        if (findText.size() < 4)
            continue;
        if (mhs::findString(table, std::nullopt, true, findText, matchCase) == row)
            return {row, findText};
    }
    std::cerr << "mhstrings-window-bench: no string holds a text of its own\n";
    std::exit(1);
}

// The find dialog's "Find more", forward from the top, for a text that only a string near
// the end holds (range 1: a whole text, 2: a word) matching case or not (range 0).
void BM_FindLastRow(benchmark::State &state)
{
    const bool matchCase = state.range(0) != 0;
    mhs::FindReplaceDialog *dialog = window->ui().findReplaceDialog;
    const auto [row, findText] = lastUniqueText(state.range(1) == 1, matchCase);
    dialog->setFindText(QString::fromStdString(findText));
    dialog->setOptions(
        mhs::FindReplaceDialog::frDown | mhs::FindReplaceDialog::frFindNext |
        (matchCase ? mhs::FindReplaceDialog::frMatchCase : mhs::FindReplaceDialog::Options()));
    for (auto _ : state) {
        state.PauseTiming();
        // Selecting string 0 afresh starts the search at the top.
        window->ui().grid->setCurrentIndex({});
        selectFirstString();
        state.ResumeTiming();
        if (!timedUntilPainted([dialog] { Q_EMIT dialog->find(); }))
            state.SkipWithError("the grid was not painted");
        if (static_cast<std::size_t>(window->ui().grid->currentIndex().row()) != row)
            state.SkipWithError("the search stopped elsewhere");
    }
    state.counters["row"] = double(row);
}
BENCHMARK(BM_FindLastRow)
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 2})
    ->Args({0, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Two characters (no blank) that the most strings hold, up to one string in twenty, taken
// from the strings' own text, so that every kind of generated data has something to
// replace: a fixed "ab" is in no Korean text.
std::string replacedPair()
{
    const mhs::StringTable &table = window->model()->table();
    const std::size_t sample = std::min<std::size_t>(table.size(), 20000);
    std::map<std::string, std::size_t> holders; // strings holding each pair, once per string
    for (std::size_t row = 0; row < sample; ++row) {
        const std::string text(table[row]);
        std::set<std::string> pairs;
        std::size_t previous = 0, previousLength = 0, at = 0, length = 0;
        for (; at < text.size(); at += length) {
            if (mhs::codePointAt(text, at, length) < 0)
                length = 1;
            if (previousLength != 0 && text[previous] != ' ' && text[at] != ' ')
                pairs.insert(text.substr(previous, previousLength + length));
            previous = at;
            previousLength = length;
        }
        for (const std::string &pair : pairs)
            ++holders[pair];
    }
    std::string best;
    double bestDistance = 1e9;
    for (const auto &[pair, count] : holders) {
        const double distance = std::abs(double(count) / double(sample) - 0.05);
        if (distance < bestDistance) {
            best = pair;
            bestDistance = distance;
        }
    }
    return best;
}

// "Replace all" of two characters that many strings hold, on the file as opened each time.
void BM_ReplaceAll(benchmark::State &state)
{
    const bool matchCase = state.range(0) != 0;
    mhs::FindReplaceDialog *dialog = window->ui().findReplaceDialog;
    openFile();
    const std::string pair = replacedPair();
    dialog->setFindText(QString::fromStdString(pair));
    dialog->setReplaceText(QStringLiteral("XYZ"));
    dialog->setOptions(
        mhs::FindReplaceDialog::frDown | mhs::FindReplaceDialog::frReplaceAll |
        (matchCase ? mhs::FindReplaceDialog::frMatchCase : mhs::FindReplaceDialog::Options()));
    std::size_t changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        openFile();
        state.ResumeTiming();
        if (!timedUntilPainted([dialog] { Q_EMIT dialog->replace(); }))
            state.SkipWithError("the grid was not painted");
        state.PauseTiming();
        changed = 0;
        const mhs::StringTable &table = window->model()->table();
        for (std::size_t row = 0; row < table.size(); ++row)
            changed += table[row].find("XYZ") != std::string_view::npos;
        state.ResumeTiming();
    }
    if (changed == 0)
        state.SkipWithError("nothing was replaced");
    state.counters["changed"] = double(changed);
}
BENCHMARK(BM_ReplaceAll)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

// Undo (range 0) or redo (range 1) of the step that `make` makes, timed until painted; the
// other direction runs untimed, so that every iteration starts from the same table. The
// table is as it was before `make` afterwards.
template <typename Make> void undoOrRedo(benchmark::State &state, Make make)
{
    const bool redo = state.range(0) != 0;
    make();
    if (redo)
        window->ui().ActionUndo->trigger();
    for (auto _ : state) {
        if (!timedUntilPainted([redo] {
                redo ? window->ui().ActionRedo->trigger() : window->ui().ActionUndo->trigger();
            }))
            state.SkipWithError("the grid was not painted");
        state.PauseTiming();
        redo ? window->ui().ActionUndo->trigger() : window->ui().ActionRedo->trigger();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (!redo)
        window->ui().ActionUndo->trigger();
    state.counters["steps"] = window->document().history()->count();
}

// Replace all over every string: each string gets a mark that one Replace all takes away.
void BM_UndoRedoReplaceAll(benchmark::State &state)
{
    undoOrRedo(state, [&state] {
        std::vector<std::string> marked = window->model()->table().texts();
        for (std::string &text : marked)
            text.insert(0, "#");
        window->model()->replaceTable(mhs::StringTable(std::move(marked)));
        window->document().history()->clear();
        mhs::FindReplaceDialog *dialog = window->ui().findReplaceDialog;
        dialog->setFindText(QStringLiteral("#"));
        dialog->setReplaceText(QString());
        dialog->setOptions(mhs::FindReplaceDialog::frDown | mhs::FindReplaceDialog::frReplaceAll |
                           mhs::FindReplaceDialog::frMatchCase);
        Q_EMIT dialog->replace();
        state.counters["changed"] = window->model()->stringCount();
    });
    openFile();
}
BENCHMARK(BM_UndoRedoReplaceAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_UndoRedoInsertTop(benchmark::State &state)
{
    undoOrRedo(state, [] {
        selectFirstString();
        window->ui().ActionInsert->trigger();
    });
}
BENCHMARK(BM_UndoRedoInsertTop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_UndoRedoDeleteTop(benchmark::State &state)
{
    undoOrRedo(state, [] {
        selectFirstString();
        window->ui().ActionDelete->trigger();
    });
}
BENCHMARK(BM_UndoRedoDeleteTop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);
// The translator's view. The reference is the file's own strings, nine in ten changed, so
// that a tenth of the strings are marked as untranslated.
void writeReference(const QString &path)
{
    QFile in(filePath);
    QFile out(path);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
        std::cerr << "mhstrings-window-bench: cannot write the reference\n";
        std::exit(1);
    }
    const QByteArray image = in.readAll();
    QByteArray reference;
    reference.reserve(image.size() * 2);
    int number = 0;
    for (const QByteArray &string : image.split('\0')) {
        if (number++ % 10 != 3)
            reference += "EN ";
        reference += string + '\0';
    }
    out.write(reference);
}

bool openWithReference()
{
    // Once opened with the file, the reference comes back with it from the settings.
    return timedUntilPainted([] {
        openFile();
        if (!window->document().translatorView().hasReference())
            window->runGuarded([] { window->document().openReference(referencePath); });
    });
}

bool waitForChecks()
{
    QElapsedTimer timer;
    timer.start();
    while (!window->document().translatorView().checksReady()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (timer.elapsed() > 10000)
            return false;
    }
    return true;
}

// Opening the file and its reference of the same size, until the grid shows both.
void BM_OpenWithReference(benchmark::State &state)
{
    for (auto _ : state) {
        if (!openWithReference())
            state.SkipWithError("the grid was not painted");
        state.PauseTiming();
        waitForChecks();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWithReference)->Unit(benchmark::kMillisecond)->Iterations(5);

// From the end of that opening until the counts of the checks are shown, the event loop
// running meanwhile.
void BM_ChecksReady(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        openWithReference();
        state.ResumeTiming();
        if (!waitForChecks())
            state.SkipWithError("the checks did not end");
    }
}
BENCHMARK(BM_ChecksReady)->Unit(benchmark::kMillisecond)->Iterations(5);

// Edit > Next problem (F8) from the middle of the table, until the string is shown.
void BM_NextProblem(benchmark::State &state)
{
    int row = 500'000;
    for (auto _ : state) {
        state.PauseTiming();
        window->goToString(row);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (!timedUntilPainted([] { window->ui().NextProblemItem->trigger(); }))
            state.SkipWithError("the grid was not painted");
        row = window->ui().grid->currentIndex().row();
    }
}
BENCHMARK(BM_NextProblem)->Unit(benchmark::kMillisecond)->Iterations(20);

// One key typed into a cell until the grid has painted it, with the reference open (1) or
// closed (0).
void BM_TypeKey(benchmark::State &state)
{
    if (state.range(0) == 0) {
        window->ui().CloseReferenceItem->trigger();
    } else if (!window->document().translatorView().hasReference()) {
        openWithReference();
        waitForChecks();
    }
    window->goToString(700'003);
    window->ui().grid->setFocus();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QLineEdit *editor = window->ui().grid->cellEditor();
        if (!editor) {
            state.SkipWithError("no cell editor");
            break;
        }
        if (!timedUntilPainted([editor] {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier,
                                  QStringLiteral("x"));
                QCoreApplication::sendEvent(editor, &press);
                QCoreApplication::sendEvent(editor, &release);
            }))
            state.SkipWithError("the grid was not painted");
    }
}
BENCHMARK(BM_TypeKey)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    bool openOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--open-only") == 0)
            openOnly = true;
        else if (filePath.isEmpty() && argv[i][0] != '-')
            filePath = QString::fromLocal8Bit(argv[i]);
        else {
            std::cerr << "mhstrings-window-bench: unexpected argument " << argv[i] << '\n';
            return 2;
        }
    }
    if (filePath.isEmpty()) {
        std::cerr << "usage: mhstrings-window-bench [--open-only] FILE.dat [benchmark flags]\n";
        return 2;
    }

    auto form = std::make_unique<mhs::MainWindow>();
    window = form.get();
    window->setArguments({}); // the file is opened by the benchmarks, not at start-up
    window->setDialogs(std::make_unique<NoDialogs>());
    // The benchmarks change the table: its recovery copy stays out of the user's own.
    const QTemporaryDir recovery;
    window->document().setRecoveryDirectory(recovery.path());
    window->resize(1000, 700);
    window->show();
    QCoreApplication::processEvents();

    if (openOnly)
        return openFile() ? 0 : 1;
    QTemporaryDir scratch;
    referencePath = scratch.filePath(QStringLiteral("reference.dat"));
    writeReference(referencePath);
    window->document().setReferenceSettingsFile(scratch.filePath(QStringLiteral("MHStrings.ini")));
    // Every benchmark starts from the opened file, whichever of them run.
    if (!openFile())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
