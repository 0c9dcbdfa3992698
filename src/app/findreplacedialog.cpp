/*
 * Keeps the search texts, options and column choice as state, which showState copies into the
 * controls and buttonPressed reads back. The setters and showEvent go from state to controls; a
 * press of a find or replace button goes the other way and then emits a signal, whose receiver can
 * read the new state through the getters. Those presses leave the dialog open. Cancel closes it
 * and leaves the state as the last such press or setter made it.
 */
#include "findreplacedialog.h"

#include "accesskeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mhs {

namespace {

template <typename Widget> Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

FindReplaceDialog::FindReplaceDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReplaceDialog"));
    setWindowTitle(QStringLiteral("Find/Replace"));
    setModal(false);

    FindLabel = named(new QLabel(QStringLiteral("Text to find:"), this), "FindLabel");
    FindEdit = named(new QLineEdit(this), "FindEdit");
    FindLabel->setBuddy(FindEdit);
    ReplaceLabel = named(new QLabel(QStringLiteral("Replace with:"), this), "ReplaceLabel");
    ReplaceEdit = named(new QLineEdit(this), "ReplaceEdit");
    ReplaceLabel->setBuddy(ReplaceEdit);
    CaseSensitiveCheckBox =
        named(new QCheckBox(QStringLiteral("Case sensitive"), this), "CaseSensitiveCheckBox");
    DirectionGroupBox =
        named(new QGroupBox(QStringLiteral("Direction"), this), "DirectionGroupBox");
    // Both radio buttons have the group box as parent, which makes them exclude each other.
    ForwardRadioButton =
        named(new QRadioButton(QStringLiteral("Forward"), DirectionGroupBox), "ForwardRadioButton");
    BackwardRadioButton = named(new QRadioButton(QStringLiteral("Backward"), DirectionGroupBox),
                                "BackwardRadioButton");
    FindMoreButton = named(new QPushButton(QStringLiteral("Find more"), this), "FindMoreButton");
    ReplaceButton = named(new QPushButton(QStringLiteral("Replace"), this), "ReplaceButton");
    ReplaceAllButton =
        named(new QPushButton(QStringLiteral("Replace all"), this), "ReplaceAllButton");
    CancelButton = named(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton");
    SearchInLabel = named(new QLabel(QStringLiteral("Search &in:"), this), "SearchInLabel");
    SearchInComboBox = named(new QComboBox(this), "SearchInComboBox");
    // In the order of SearchIn.
    SearchInComboBox->addItems({QStringLiteral("Text"), QStringLiteral("Reference"),
                                QStringLiteral("Text and reference")});
    // The buddy lets the access key in the caption, Alt+I, move the focus to the combo box.
    SearchInLabel->setBuddy(SearchInComboBox);
    // Enter in either text field looks for the next match.
    FindMoreButton->setDefault(true);
    // Alt chords are access keys, never text.
    auto *accessKeys = new AccessKeyFilter(this);
    FindEdit->installEventFilter(accessKeys);
    ReplaceEdit->installEventFilter(accessKeys);

    auto *direction = new QHBoxLayout(DirectionGroupBox);
    direction->addWidget(ForwardRadioButton);
    direction->addWidget(BackwardRadioButton);

    auto *fields = new QGridLayout;
    fields->addWidget(FindLabel, 0, 0);
    fields->addWidget(FindEdit, 0, 1);
    fields->addWidget(ReplaceLabel, 1, 0);
    fields->addWidget(ReplaceEdit, 1, 1);
    auto *choices = new QHBoxLayout;
    choices->addWidget(CaseSensitiveCheckBox, 0, Qt::AlignBottom);
    choices->addStretch();
    choices->addWidget(DirectionGroupBox);
    fields->addLayout(choices, 2, 0, 1, 2);
    fields->setColumnMinimumWidth(1, 220);
    fields->addWidget(SearchInLabel, 3, 0);
    fields->addWidget(SearchInComboBox, 3, 1);
    // The empty row 4 takes the spare height, so the fields stay together at the top.
    fields->setRowStretch(4, 1);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {FindMoreButton, ReplaceButton, ReplaceAllButton, CancelButton})
        buttons->addWidget(button);
    buttons->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    // Holds the dialog at the size its contents ask for; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(FindMoreButton, &QPushButton::clicked, this, [this] { buttonPressed(frFindNext); });
    connect(ReplaceButton, &QPushButton::clicked, this, [this] { buttonPressed(frReplace); });
    connect(ReplaceAllButton, &QPushButton::clicked, this, [this] { buttonPressed(frReplaceAll); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    showState();
}

// Like the other setters, refreshes every control, so typed text that no button has used yet is
// lost.
void FindReplaceDialog::setOptions(Options options)
{
    m_options = options;
    showState();
}

void FindReplaceDialog::setSearchIn(SearchIn searchIn)
{
    m_searchIn = searchIn;
    showState();
}

void FindReplaceDialog::setFindText(const QString &text)
{
    m_findText = text;
    showState();
}

void FindReplaceDialog::setReplaceText(const QString &text)
{
    m_replaceText = text;
    showState();
}

void FindReplaceDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Whatever was typed and not used by a button since is dropped.
    showState();
    FindEdit->setFocus();
}

void FindReplaceDialog::showState()
{
    FindEdit->setText(m_findText);
    FindEdit->selectAll();
    ReplaceEdit->setText(m_replaceText);
    CaseSensitiveCheckBox->setChecked(m_options.testFlag(frMatchCase));
    // Qt ignores unticking the ticked button of an exclusive pair, so the direction is switched by
    // whichever of these two calls ticks its button.
    ForwardRadioButton->setChecked(m_options.testFlag(frDown));
    BackwardRadioButton->setChecked(!m_options.testFlag(frDown));
    SearchInComboBox->setCurrentIndex(int(m_searchIn));
}

// The state is complete before either signal goes out, since a directly connected slot runs inside
// the emit and would otherwise read the old values.
void FindReplaceDialog::buttonPressed(Option button)
{
    m_findText = FindEdit->text();
    m_replaceText = ReplaceEdit->text();
    // The bits of the last press are cleared first, or they would pile up; bits outside these five
    // are kept. After a forward Replace (0x201), Find more with case ticked clears to 0, then
    // gives 0x1, 0x21 and at last 0x23.
    m_options &= ~Options(frDown | frMatchCase | frFindNext | frReplace | frReplaceAll);
    m_options.setFlag(frDown, ForwardRadioButton->isChecked());
    m_options.setFlag(frMatchCase, CaseSensitiveCheckBox->isChecked());
    m_options |= button;
    // Holds only while the combo box items and SearchIn keep the same order: index 2 is Both.
    m_searchIn = SearchIn(SearchInComboBox->currentIndex());
    if (button == frFindNext)
        Q_EMIT find();
    else
        Q_EMIT replace();
}

} // namespace mhs
