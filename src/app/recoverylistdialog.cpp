/*
 * Lists recovery entries and records what the user decides about them; it touches no files itself.
 * Each row carries its entry's index in the vector given to setEntries(), and the results are
 * reported as those indexes. Restoring records one index and closes the dialog, while discarding
 * records the selected ones, removes their rows and keeps the dialog open as long as rows remain.
 * Call setTexts() before setEntries(), since the rows take the untitled name as they are made.
 */
#include "recoverylistdialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mhs {

namespace {

// The entry's place in the list given, kept on its row.
constexpr int EntryRole = Qt::UserRole;

} // namespace

RecoveryListDialog::RecoveryListDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RecoveryListDialog"));
    auto *layout = new QVBoxLayout(this);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("RecoveryMessage"));
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("RecoveryList"));
    m_list->setColumnCount(3);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    layout->addWidget(m_list);
    auto *buttons = new QDialogButtonBox(this);
    m_restore = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    m_restore->setObjectName(QStringLiteral("RestoreButton"));
    // The destructive role does not close the dialog, so several rounds of discarding can be made.
    m_discard = buttons->addButton(QString(), QDialogButtonBox::DestructiveRole);
    m_discard->setObjectName(QStringLiteral("DiscardButton"));
    m_keep = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    m_keep->setObjectName(QStringLiteral("KeepButton"));
    layout->addWidget(buttons);
    // Restore closes the list; Discard takes the chosen copies off it; Keep for later (and
    // Escape) leaves the rest as they are.
    connect(m_restore, &QPushButton::clicked, this, &RecoveryListDialog::restoreSelected);
    connect(m_discard, &QPushButton::clicked, this, &RecoveryListDialog::discardSelected);
    connect(m_keep, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &RecoveryListDialog::updateButtons);
    // A double click does not go through the Restore button, so restoreSelected() checks the
    // selection for itself.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &RecoveryListDialog::restoreSelected);
    resize(720, 320);
}

void RecoveryListDialog::setTexts(const Texts &texts)
{
    setWindowTitle(texts.caption);
    m_message->setText(texts.message);
    m_list->setHeaderLabels({texts.fileColumn, texts.timeColumn, texts.stringsColumn});
    m_untitled = texts.untitled;
    m_restore->setText(texts.restore);
    m_discard->setText(texts.discard);
    m_keep->setText(texts.keep);
}

void RecoveryListDialog::setEntries(const std::vector<Entry> &entries)
{
    m_entries = entries;
    // The answers are indexes into the previous list and mean nothing for the new one.
    m_restored.reset();
    m_discarded.clear();
    m_list->clear();
    const QLocale locale;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries[i];
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(0, entry.file.isEmpty() ? m_untitled : entry.file);
        // Gives the full name when the column cuts it short; a table without a file gets no hint.
        item->setToolTip(0, entry.file);
        item->setText(1, locale.toString(entry.time.toLocalTime(), QLocale::ShortFormat));
        item->setText(2, locale.toString(static_cast<qulonglong>(entry.strings)));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        // The index stays right when rows above are removed: with entries 0, 1 and 2, discarding
        // the first two leaves a row that still says 2.
        item->setData(0, EntryRole, static_cast<qulonglong>(i));
    }
    // The newest first in view: the one most likely wanted.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(m_list->topLevelItemCount() - 1));
    updateButtons();
}

void RecoveryListDialog::updateButtons()
{
    const int chosen = static_cast<int>(m_list->selectedItems().size());
    // One window holds one table.
    m_restore->setEnabled(chosen == 1);
    m_discard->setEnabled(chosen > 0);
}

void RecoveryListDialog::restoreSelected()
{
    const QList<QTreeWidgetItem *> chosen = m_list->selectedItems();
    // Nothing or several rows may be selected here, and then the dialog stays open with no answer
    // recorded.
    if (chosen.size() != 1)
        return;
    m_restored = chosen.front()->data(0, EntryRole).toULongLong();
    accept();
}

void RecoveryListDialog::discardSelected()
{
    // selectedItems() returns a list of its own, so deleting rows inside the loop does not disturb
    // it. Deleting an item also takes it out of the tree.
    for (QTreeWidgetItem *item : m_list->selectedItems()) {
        // Indexes add up over repeated discards and remain even if the dialog is then closed with
        // Keep, so discarded() has to be read whatever the dialog's result.
        m_discarded.push_back(item->data(0, EntryRole).toULongLong());
        delete item;
    }
    // With no rows left there is nothing more to ask. The dialog is then accepted with restored()
    // empty, so acceptance alone does not mean that an entry was chosen for restoring.
    if (m_list->topLevelItemCount() == 0)
        accept();
    updateButtons();
}

} // namespace mhs
