/*
 * Builds a one-line notice with an icon, a message and three answer buttons, and passes each click
 * on as a signal of its own. It starts hidden, and offer() fills, shows and announces it. A click
 * does not hide it, so whoever receives the signal has to do that.
 */
#include "readingbar.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace mhs {

ReadingBar::ReadingBar(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("ReadingBar"));
    setFrameShape(QFrame::StyledPanel);
    // The tool tip colours: a note beside the table, not part of it.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);

    auto *icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(size, size));
    m_message = new QLabel(this);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_readAs = new QPushButton(this);
    m_keep = new QPushButton(this);
    m_compare = new QPushButton(this);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(icon);
    layout->addWidget(m_message, 1);
    layout->addWidget(m_readAs);
    layout->addWidget(m_keep);
    layout->addWidget(m_compare);

    connect(m_readAs, &QPushButton::clicked, this, &ReadingBar::readAsClicked);
    connect(m_keep, &QPushButton::clicked, this, &ReadingBar::keepClicked);
    connect(m_compare, &QPushButton::clicked, this, &ReadingBar::compareClicked);
    // An explicit hide keeps the bar out of sight when its parent is shown; only a later show()
    // brings it up.
    hide();
}

void ReadingBar::setTexts(const Texts &texts)
{
    m_message->setText(texts.message);
    m_readAs->setText(texts.readAs);
    m_keep->setText(texts.keep);
    m_compare->setText(texts.compare);
    // The name follows the message, so that the alert sent by offer() finds the new text already
    // in place.
    setAccessibleName(texts.message);
}

void ReadingBar::offer(const Texts &texts)
{
    setTexts(texts);
    show();
    // A screen reader says the note, which takes no focus from the table.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

} // namespace mhs
