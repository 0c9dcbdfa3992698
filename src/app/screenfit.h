#pragma once

#include <QObject>
#include <QRect>

class QWidget;

namespace mhs {

// The rectangle moved as little as needed to lie on the screen's available area.
QRect keptOn(const QRect &available, QRect rect);

// Keeps a window, its frame included, on the available area of its screen: shrunk where the
// screen is smaller, then moved up and left as far as needed. It fits the window when asked,
// when it is first shown, and once more when the window manager's frame becomes known.
class ScreenFit : public QObject
{
    Q_OBJECT

public:
    explicit ScreenFit(QWidget *window);

    void fit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    bool m_shown = false;
    bool m_framed = false;
};

} // namespace mhs
