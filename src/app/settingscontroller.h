#pragma once

#include <QFont>
#include <QObject>

namespace mhs {

class MainWindow;

// The commands that change the program's settings, each after its dialog: File > Set game
// directory (where the open dialogs start) and Font (the grid's font); and the two read back
// from the settings file at start.
class SettingsController : public QObject
{
    Q_OBJECT

public:
    explicit SettingsController(MainWindow &window);

    void chooseGameDirectory();
    void chooseFont();
    // The initial directory, the game folder rule, the grid font.
    void readStartupSettings();
    // The font the font dialog opens on.
    const QFont &fontDialogFont() const { return m_fontDialogFont; }

private:
    MainWindow &m_window;
    QFont m_fontDialogFont;
};

} // namespace mhs
