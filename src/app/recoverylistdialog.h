#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace mhs {

// The list of unsaved tables that windows which did not close left behind, offered at
// start: each with its file, the time of the copy and its number of strings. One is
// restored into the window; any may be discarded; the others stay for a later start.
class RecoveryListDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RecoveryListDialog(QWidget *parent = nullptr);

    struct Entry
    {
        QString file; // empty for a table that had none
        QDateTime time;
        std::size_t strings = 0;
    };
    struct Texts
    {
        QString caption;
        QString message;
        QString fileColumn;
        QString timeColumn;
        QString stringsColumn;
        QString untitled;
        QString restore;
        QString discard;
        QString keep;
    };
    void setTexts(const Texts &texts);
    // A new list; nothing chosen yet.
    void setEntries(const std::vector<Entry> &entries);

    // What the user chose: the entry to restore, if any, and those to discard.
    std::optional<std::size_t> restored() const { return m_restored; }
    const std::vector<std::size_t> &discarded() const { return m_discarded; }

    QTreeWidget *list() const { return m_list; }
    QPushButton *restoreButton() const { return m_restore; }
    QPushButton *discardButton() const { return m_discard; }
    QPushButton *keepButton() const { return m_keep; }

private:
    void updateButtons();
    void restoreSelected();
    void discardSelected();

    QLabel *m_message = nullptr;
    QTreeWidget *m_list = nullptr;
    QPushButton *m_restore = nullptr;
    QPushButton *m_discard = nullptr;
    QPushButton *m_keep = nullptr;
    QString m_untitled;
    std::vector<Entry> m_entries;
    std::optional<std::size_t> m_restored;
    std::vector<std::size_t> m_discarded;
};

} // namespace mhs
