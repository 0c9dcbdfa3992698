#include "screenfit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace mhs {

QRect keptOn(const QRect &available, QRect rect)
{
    rect.moveRight(std::min(rect.right(), available.right()));
    rect.moveBottom(std::min(rect.bottom(), available.bottom()));
    rect.moveLeft(std::max(rect.left(), available.left()));
    rect.moveTop(std::max(rect.top(), available.top()));
    return rect;
}

ScreenFit::ScreenFit(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

void ScreenFit::fit()
{
    const QScreen *screen =
        m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The window manager's frame is known only once it has framed the window; until then it
    // counts as none, and the fit is made again when it is known.
    const QRect client = m_window->geometry();
    const QRect frame = m_window->frameGeometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    const QSize size = client.size()
                           .boundedTo(available.size().shrunkBy(margins))
                           .expandedTo(m_window->minimumSize());
    if (size != client.size())
        m_window->resize(size);
    const QRect fitted = keptOn(available, QRect(frame.topLeft(), size.grownBy(margins)));
    if (fitted.topLeft() != frame.topLeft())
        m_window->move(fitted.topLeft());
}

bool ScreenFit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    if (event->type() == QEvent::Show && !m_shown) {
        m_shown = true;
        fit();
    } else if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        // The first move or resize after the window manager framed the window tells the frame.
        if (!m_framed && m_window->isVisible() &&
            m_window->frameGeometry() != m_window->geometry()) {
            m_framed = true;
            fit();
        }
    }
    return false;
}

} // namespace mhs
