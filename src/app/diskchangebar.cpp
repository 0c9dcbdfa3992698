#include "diskchangebar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace mhs {

DiskChangeBar::DiskChangeBar(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("DiskChangeBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // The colour of a notice that wants an answer, not of an error.
    QPalette shade = palette();
    shade.setColor(QPalette::Window, QColor(0xFF, 0xF4, 0xCE));
    shade.setColor(QPalette::WindowText, QColor(0x32, 0x2A, 0x00));
    setPalette(shade);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    // No object name: the message is made by its owner, not translated by name.
    m_label = new QLabel(this);
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    layout->addWidget(m_label, 1);
    // The buttons are translated by their object names.
    m_reload = new QPushButton(QStringLiteral("Reload"), this);
    m_reload->setObjectName(QStringLiteral("ReloadFromDiskButton"));
    m_keepMine = new QPushButton(QStringLiteral("Keep mine"), this);
    m_keepMine->setObjectName(QStringLiteral("KeepMineButton"));
    for (QPushButton *button : {m_reload, m_keepMine}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        layout->addWidget(button);
    }
    connect(m_reload, &QPushButton::clicked, this, &DiskChangeBar::reloadRequested);
    connect(m_keepMine, &QPushButton::clicked, this, &DiskChangeBar::keepMineRequested);
    hide();
}

void DiskChangeBar::showNotice(const QString &message, bool canReload)
{
    m_label->setText(message);
    m_reload->setVisible(canReload);
    show();
}

} // namespace mhs
