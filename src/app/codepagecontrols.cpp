/*
 * Keeps a number box and a list of named code pages in step, with the number box as the hub. A
 * picked name only sets the number; the change of number then runs onNumberChanged, which selects
 * the matching name, updates the warning for unsupported numbers and reports the choice. A number
 * shown by the program takes the same path, but m_showing holds back the report.
 */
#include "codepagecontrols.h"

#include "codepage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace mhs {

CodePageControls::CodePageControls(QWidget *parent) : QObject(parent)
{
    QFont controlFont(QStringLiteral("Segoe UI"));
    m_number = new QSpinBox(parent);
    m_number->setObjectName(QStringLiteral("CodePageSpinEdit"));
    m_number->setRange(MinCodePage, MaxCodePage);
    m_number->setValue(InitialCodePage);
    m_number->setToolTip(QStringLiteral("Code page number"));
    controlFont.setPixelSize(29);
    m_number->setFont(controlFont);
    m_number->setFixedWidth(151);
    // Connected only after the initial value is set: the handler uses m_name, which is still null
    // at this point.
    connect(m_number, &QSpinBox::valueChanged, this, &CodePageControls::onNumberChanged);

    m_name = new QComboBox(parent);
    m_name->setObjectName(QStringLiteral("CodePageComboBox"));
    m_name->setToolTip(QStringLiteral("Code page"));
    for (const CodePageName &name : CodePageNames)
        m_name->addItem(QString::fromUtf8(name.caption));
    m_name->setCurrentIndex(0);
    m_name->setMaxVisibleItems(static_cast<int>(CodePageNames.size()));
    controlFont.setPixelSize(16);
    m_name->setFont(controlFont);
    m_name->setFixedWidth(197);
    m_nameLabel = new QLabel(parent);
    m_nameLabel->hide();
    m_nameLabel->setBuddy(m_name);
    // Only the user's pick sets the number; the program's changes of the item do not.
    connect(m_name, &QComboBox::activated, this, &CodePageControls::onItemActivated);
}

void CodePageControls::showCodePage(int number)
{
    // setValue emits valueChanged before it returns, so the flag covers the whole handler. A
    // number equal to the current one emits nothing.
    m_showing = true;
    m_number->setValue(number);
    m_showing = false;
}

QString CodePageControls::caption(int number) const
{
    // arg() applies to the literal alone, so a percent sign in the name is left as it is; 1252
    // gives the name followed by " (1252)".
    return m_name->itemText(codePageItemForNumber(number)) + QStringLiteral(" (%1)").arg(number);
}

void CodePageControls::nameControls()
{
    m_number->setAccessibleName(m_unsupported ? m_hint : m_number->toolTip());
    m_name->setAccessibleName(m_name->toolTip());
    m_nameLabel->setText(m_name->toolTip());
}

void CodePageControls::onItemActivated(int item)
{
    // "Other" leaves the number as it is.
    if (const auto number = codePageNumberForItem(item))
        m_number->setValue(*number);
}

void CodePageControls::onNumberChanged(int number)
{
    // Selecting the item already shown emits nothing, so the two handlers never loop.
    m_name->setCurrentIndex(codePageItemForNumber(number));
    showSupport(number);
    if (!m_showing)
        Q_EMIT codePageChosen(number);
}

// Acts on a change of support, and also between two unsupported numbers, where the tool tip must
// name the new one. The normal hint is saved only on the first of them, or the warning itself
// would be stored as the hint.
void CodePageControls::showSupport(int number)
{
    QLineEdit *text = m_number->findChild<QLineEdit *>();
    const bool supported = isCodePageSupported(number);
    if (!text || (supported && !m_unsupported))
        return;
    // The hint the window had (in the interface language) comes back with a supported number.
    if (!supported && !m_unsupported)
        m_hint = m_number->toolTip();
    m_unsupported = !supported;
    // Only the inner text field is ever coloured, so the spin box's own palette still has the
    // normal colour to restore.
    QPalette palette = m_number->palette();
    if (supported) {
        m_number->setToolTip(m_hint);
    } else {
        palette.setColor(QPalette::Text, Qt::red);
        m_number->setToolTip(QStringLiteral("Code page %1 is not supported").arg(number));
    }
    text->setPalette(palette);
}

} // namespace mhs
