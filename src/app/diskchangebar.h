#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace mhs {

// The notice above the grid that the current file changed on disk under the window, with
// Reload and Keep mine. It never takes the keyboard from the grid: the user goes on typing
// and answers when it suits.
class DiskChangeBar : public QFrame
{
    Q_OBJECT

public:
    explicit DiskChangeBar(QWidget *parent = nullptr);

    // Shows `message`; Reload only where there is a file to read.
    void showNotice(const QString &message, bool canReload);

    QLabel *label() const { return m_label; }
    QPushButton *reloadButton() const { return m_reload; }
    QPushButton *keepMineButton() const { return m_keepMine; }

Q_SIGNALS:
    void reloadRequested();
    void keepMineRequested();

private:
    QLabel *m_label = nullptr;
    QPushButton *m_reload = nullptr;
    QPushButton *m_keepMine = nullptr;
};

} // namespace mhs
