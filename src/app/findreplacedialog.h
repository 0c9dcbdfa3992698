#pragma once

#include <QDialog>
#include <QFlags>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace mhs {

// The modeless find-and-replace dialog. It keeps its own state (the two texts and the option
// bits) apart from its controls: each button press copies the controls into that state and
// then signals, and each opening shows the state again with the find text selected.
class FindReplaceDialog : public QDialog
{
    Q_OBJECT

public:
    enum Option {
        frDown = 0x1,       // the direction is forward
        frFindNext = 0x2,   // "Find more" was pressed
        frMatchCase = 0x20, // "Case sensitive" is ticked
        frReplace = 0x200,  // "Replace" was pressed
        frReplaceAll = 0x400,
    };
    Q_DECLARE_FLAGS(Options, Option)

    explicit FindReplaceDialog(QWidget *parent = nullptr);

    // Which column Find looks in; Replace only ever changes the texts.
    enum class SearchIn { Text, Reference, Both };

    Options options() const { return m_options; }
    SearchIn searchIn() const { return m_searchIn; }
    void setSearchIn(SearchIn searchIn);
    void setOptions(Options options);
    QString findText() const { return m_findText; }
    void setFindText(const QString &text);
    QString replaceText() const { return m_replaceText; }
    void setReplaceText(const QString &text);

Q_SIGNALS:
    // "Find more" was pressed.
    void find();
    // "Replace" or "Replace all" was pressed; the options tell which.
    void replace();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buttonPressed(Option button);
    void showState();

    QString m_findText;
    QString m_replaceText;
    Options m_options = frDown;
    SearchIn m_searchIn = SearchIn::Text;

    QLabel *FindLabel = nullptr;
    QLineEdit *FindEdit = nullptr;
    QLabel *ReplaceLabel = nullptr;
    QLineEdit *ReplaceEdit = nullptr;
    QCheckBox *CaseSensitiveCheckBox = nullptr;
    QGroupBox *DirectionGroupBox = nullptr;
    QRadioButton *ForwardRadioButton = nullptr;
    QRadioButton *BackwardRadioButton = nullptr;
    QPushButton *FindMoreButton = nullptr;
    QPushButton *ReplaceButton = nullptr;
    QPushButton *ReplaceAllButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QLabel *SearchInLabel = nullptr;
    QComboBox *SearchInComboBox = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FindReplaceDialog::Options)

} // namespace mhs
