#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace mhs {

// Compare: a few strings as each reading gives them, side by side, and a button for each
// reading to choose it.
class ReadingsDialog : public QDialog
{
    Q_OBJECT

public:
    struct Reading
    {
        int codePage;
        QString label;  // the column's title: "Cyrillic (Windows 1251)"
        QString choose; // its button: "Read as 1251", "Keep 850"
    };
    struct Row
    {
        QString title;        // "String 12"
        QStringList readings; // one per reading
    };
    struct Texts
    {
        QString title;
        QString intro;
        QString cancel;
    };

    ReadingsDialog(const Texts &texts, const QList<Reading> &readings, const QList<Row> &rows,
                   QWidget *parent = nullptr);

    // The reading chosen; nothing when cancelled.
    std::optional<int> chosen() const { return m_chosen; }

    QTableWidget *table() const { return m_table; }
    // The button that chooses `codePage`, or nullptr.
    QPushButton *chooseButton(int codePage) const;
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QTableWidget *m_table = nullptr;
    QList<QPushButton *> m_choose;
    QList<int> m_codePages;
    QPushButton *m_cancel = nullptr;
    std::optional<int> m_chosen;
};

} // namespace mhs
