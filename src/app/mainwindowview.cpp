#include "mainwindow.h"

#include "codepage.h"
#include "dialogs.h"
#include "documentfiles.h"
#include "findreplace.h"
#include "findreplacedialog.h"
#include "settings.h"
#include "stringgrid.h"
#include "stringtablemodel.h"
#include "translatorview.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <stdexcept>

// The translator's view: the View menu, the reference column, the byte column, the checks'
// marks and counts, the filter, and the question before a save that loses characters.

namespace mhs {

namespace {

std::string pathBytes(const QString &path)
{
    return path.toUtf8().toStdString();
}

QAction *viewAction(QMenu *menu, const char *name, const QString &caption)
{
    auto *action = new QAction(caption, menu);
    action->setObjectName(QLatin1String(name));
    // The tool tip Qt would derive, without the ellipsis, so that it is no text of its own.
    action->setToolTip(QString(caption).remove(QLatin1Char('&')).remove(QChar(0x2026)).trimmed());
    menu->addAction(action);
    return action;
}

} // namespace

void MainWindow::createTranslatorView()
{
    m_view = new TranslatorView(*m_model, this);
    m_view->setCodePage(codePage());

    // The reference shows left of the text; moving its section keeps the text's index.
    QHeaderView *titles = m_ui.grid->horizontalHeader();
    titles->moveSection(titles->visualIndex(StringTableModel::ReferenceColumn), 0);
    titles->setStretchLastSection(false);
    titles->setSectionResizeMode(StringTableModel::TextColumn, QHeaderView::Stretch);
    titles->setSectionResizeMode(StringTableModel::BytesColumn, QHeaderView::Fixed);
    titles->resizeSection(StringTableModel::BytesColumn, 72);
    titles->resizeSection(StringTableModel::ReferenceColumn, 300);
    m_ui.grid->setColumnHidden(StringTableModel::ReferenceColumn, true);

    m_ui.ViewMenuItem = new QMenu(QStringLiteral("&View"), menuBar());
    m_ui.ViewMenuItem->setObjectName(QStringLiteral("ViewMenuItem"));
    menuBar()->insertMenu(m_ui.LanguageMenu->menuAction(), m_ui.ViewMenuItem);
    m_ui.OpenReferenceItem =
        viewAction(m_ui.ViewMenuItem, "OpenReferenceItem", QStringLiteral("Open &reference…"));
    connect(m_ui.OpenReferenceItem, &QAction::triggered, this, &MainWindow::OpenReferenceItemClick);
    m_ui.CloseReferenceItem =
        viewAction(m_ui.ViewMenuItem, "CloseReferenceItem", QStringLiteral("&Close reference"));
    m_ui.CloseReferenceItem->setEnabled(false);
    connect(m_ui.CloseReferenceItem, &QAction::triggered, this,
            &MainWindow::CloseReferenceItemClick);
    m_ui.ViewMenuItem->addSeparator();
    m_ui.ShowProblemsOnlyItem = viewAction(m_ui.ViewMenuItem, "ShowProblemsOnlyItem",
                                           QStringLiteral("Show &only strings to check"));
    m_ui.ShowProblemsOnlyItem->setCheckable(true);
    connect(m_ui.ShowProblemsOnlyItem, &QAction::triggered, this,
            &MainWindow::ShowProblemsOnlyItemClick);
    m_ui.ByteBudgetItem =
        viewAction(m_ui.ViewMenuItem, "ByteBudgetItem", QStringLiteral("Check the &byte budget"));
    m_ui.ByteBudgetItem->setCheckable(true);
    connect(m_ui.ByteBudgetItem, &QAction::triggered, this,
            [this](bool on) { runGuarded([this, on] { m_view->setByteBudget(on); }); });

    m_ui.EditMenuItem->addSeparator();
    m_ui.NextProblemItem =
        viewAction(m_ui.EditMenuItem, "NextProblemItem", QStringLiteral("Ne&xt problem"));
    m_ui.NextProblemItem->setShortcut(QKeySequence(Qt::Key_F8));
    connect(m_ui.NextProblemItem, &QAction::triggered, this, &MainWindow::NextProblemItemClick);
    m_ui.PreviousProblemItem =
        viewAction(m_ui.EditMenuItem, "PreviousProblemItem", QStringLiteral("Previous pro&blem"));
    m_ui.PreviousProblemItem->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8));
    connect(m_ui.PreviousProblemItem, &QAction::triggered, this,
            &MainWindow::PreviousProblemItemClick);

    // Without an object name: its text is counts, never a text of the interface language.
    m_ui.checksPanel = new QLabel(statusBar());
    m_ui.checksPanel->setTextFormat(Qt::PlainText);
    statusBar()->addPermanentWidget(m_ui.checksPanel);
    connect(m_view, &TranslatorView::checksChanged, this, &MainWindow::showChecks);
    connect(m_view, &TranslatorView::markChanged, this, [this](int row) {
        QHeaderView *numbers = m_ui.grid->verticalHeader();
        numbers->viewport()->update(0, numbers->sectionViewportPosition(row),
                                    numbers->viewport()->width(), numbers->sectionSize(row));
    });
    showChecks();
}

void MainWindow::OpenReference(const QString &path)
{
    // A strings data reference is in the code page its name gives; any other is read with the
    // number in force, which it leaves as it is.
    int number = codePage();
    if (fileKindForPath(pathBytes(path)) == FileKind::StringsData) {
        if (const auto named = codePageForFileName(pathBytes(path)))
            number = *named;
    }
    std::optional<StringTable> loaded = loadFile(pathBytes(path), number, StringTable());
    if (!loaded)
        throw std::runtime_error(
            m_view->text("translatorview.unreadablereference").arg(path).toStdString());
    m_view->setReference(std::move(*loaded), path, number);
    m_ui.grid->setColumnHidden(StringTableModel::ReferenceColumn, false);
    m_ui.CloseReferenceItem->setEnabled(true);
    if (!currentFile().isEmpty())
        Settings(referenceSettingsFile()).setReference(currentFile(), path);
}

void MainWindow::OpenReferenceItemClick()
{
    runGuarded([this] {
        const QString path = m_dialogs->openFileName(this, openDialogDirectory(), QString());
        if (!path.isEmpty())
            OpenReference(path);
    });
}

void MainWindow::CloseReferenceItemClick()
{
    runGuarded([this] {
        m_view->closeReference();
        m_ui.grid->setColumnHidden(StringTableModel::ReferenceColumn, true);
        m_ui.CloseReferenceItem->setEnabled(false);
        if (!currentFile().isEmpty())
            Settings(referenceSettingsFile()).setReference(currentFile(), QString());
    });
}

void MainWindow::restoreReference(const QString &file)
{
    QString stored;
    try {
        stored = Settings(referenceSettingsFile()).reference(file);
    } catch (const std::exception &) {
        // A settings file that cannot be read is reported at start; the file stays loaded.
        return;
    }
    if (!stored.isEmpty() && QFileInfo(stored).isFile()) {
        runGuarded([&] { OpenReference(stored); });
    } else if (m_view->hasReference()) {
        // Another file's reference would mark this one's strings against the wrong texts.
        m_view->closeReference();
        m_ui.grid->setColumnHidden(StringTableModel::ReferenceColumn, true);
        m_ui.CloseReferenceItem->setEnabled(false);
    }
}

void MainWindow::keepReferenceWith(const QString &file)
{
    if (m_view->hasReference())
        Settings(referenceSettingsFile()).setReference(file, m_view->referencePath());
}

QString MainWindow::referenceSettingsFile() const
{
    return m_referenceSettingsFile.isEmpty() ? settingsFilePath() : m_referenceSettingsFile;
}

void MainWindow::NextProblemItemClick()
{
    runGuarded([this] {
        if (const auto row = m_view->nextProblem(m_ui.grid->currentIndex().row(), true))
            JumpTo(*row);
    });
}

void MainWindow::PreviousProblemItemClick()
{
    runGuarded([this] {
        const QModelIndex current = m_ui.grid->currentIndex();
        // Without a current string, backwards starts at the end.
        const int from = current.isValid() ? current.row() : m_model->rowCount();
        if (const auto row = m_view->nextProblem(from, false))
            JumpTo(*row);
    });
}

void MainWindow::ShowProblemsOnlyItemClick()
{
    runGuarded([this] { applyProblemsFilter(); });
}

void MainWindow::applyProblemsFilter()
{
    const bool only = m_ui.ShowProblemsOnlyItem->isChecked() && m_view->checksReady();
    // With the updates off the header skips placing each hidden row, which on a million rows
    // is the difference between a moment and minutes.
    m_ui.grid->setUpdatesEnabled(false);
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_ui.grid->setRowHidden(row, only && m_view->problems(row).none());
    m_ui.grid->setUpdatesEnabled(true);
    // Strings edited so that they have no problem stay until the filter is applied again.
    const QModelIndex current = m_ui.grid->currentIndex();
    if (only && current.isValid() && m_view->problems(current.row()).none()) {
        if (const auto row = m_view->nextProblem(current.row(), true))
            JumpTo(*row);
    } else if (current.isValid()) {
        m_ui.grid->scrollTo(current);
    }
}

void MainWindow::showChecks()
{
    m_ui.checksPanel->setText(m_view->countsText());
    // A finished pass gives the filter its rows.
    const bool filtering = m_ui.ShowProblemsOnlyItem->isChecked();
    if (filtering && !m_view->checksReady())
        m_filterWaits = true;
    if (filtering && m_filterWaits && m_view->checksReady()) {
        m_filterWaits = false;
        applyProblemsFilter();
    }
}

std::optional<std::size_t> MainWindow::findInColumns(std::optional<std::size_t> from, bool forward,
                                                     const std::string &findText,
                                                     bool matchCase) const
{
    using SearchIn = FindReplaceDialog::SearchIn;
    const SearchIn in = m_ui.findReplaceDialog->searchIn();
    std::optional<std::size_t> found;
    if (in != SearchIn::Reference)
        found = findString(table(), from, forward, findText, matchCase);
    const StringTable *reference = m_view->reference();
    if (in == SearchIn::Text || !reference)
        return found;
    // Reference strings past the table's end have rows of their own.
    const std::optional<std::size_t> inReference =
        findString(*reference, from, forward, findText, matchCase);
    if (!found || (inReference && (forward ? *inReference < *found : *inReference > *found)))
        found = inReference;
    return found;
}

bool MainWindow::confirmLossySave(const std::vector<UnencodableString> &unencodable)
{
    const int firstRow = int(unencodable.front().row);
    const QString message =
        m_view->text("translatorview.lossysave").arg(unencodable.size()).arg(codePage());
    const Dialogs::LossySaveQuestion question{message, m_view->text("translatorview.saveanyway"),
                                              m_view->text("translatorview.showfirst"),
                                              m_view->text("translatorview.cancel")};
    switch (m_dialogs->askLossySave(this, question)) {
    case Dialogs::LossySaveAnswer::SaveAnyway:
        return true;
    case Dialogs::LossySaveAnswer::ShowFirst:
        m_ui.grid->setRowHidden(firstRow, false);
        JumpTo(firstRow);
        return false;
    case Dialogs::LossySaveAnswer::Cancel:
        return false;
    }
    return false;
}

} // namespace mhs
