#include "settingscontroller.h"

#include "dialogs.h"
#include "mainwindow.h"
#include "settings.h"
#include "stringgrid.h"

#include <QDir>
#include <QFileInfo>

#include <cstdint>

namespace mhs {

namespace {

// The folder of the game's data files inside a game directory.
QString vxdataFolder(const QString &directory)
{
    const QString separator = QDir::separator();
    if (directory.endsWith(separator) || directory.endsWith(QLatin1Char('/')))
        return directory + QStringLiteral("vxdata");
    return directory + separator + QStringLiteral("vxdata");
}

// Colours are kept packed: red in the low byte, then green, then blue.
QColor unpackColour(std::uint32_t packed)
{
    return QColor(int(packed & 0xFF), int((packed >> 8) & 0xFF), int((packed >> 16) & 0xFF));
}

std::uint32_t packColour(const QColor &colour)
{
    return std::uint32_t(colour.red()) | std::uint32_t(colour.green()) << 8 |
           std::uint32_t(colour.blue()) << 16;
}

FontSettings fontSettingsOf(const QFont &font, const QColor &colour)
{
    FontSettings settings;
    settings.family = font.family();
    // A font given in pixels has no point size; its nearest point size stands in.
    settings.pointSize = font.pointSize() > 0    ? font.pointSize()
                         : font.pointSizeF() > 0 ? qRound(font.pointSizeF())
                                                 : FontSettings().pointSize;
    settings.colour = packColour(colour);
    settings.italic = font.italic();
    settings.strikeThrough = font.strikeOut();
    settings.underline = font.underline();
    settings.bold = font.bold();
    return settings;
}

} // namespace

SettingsController::SettingsController(MainWindow &window) : QObject(&window), m_window(window)
{
    m_fontDialogFont = window.ui().grid->font();
}

void SettingsController::readStartupSettings()
{
    StringGrid *grid = m_window.ui().grid;
    const Settings settings(settingsFilePath());
    if (m_window.openDialogDirectory().isEmpty())
        m_window.setOpenDialogDirectory(settings.directory(QDir::currentPath()));
    // An empty directory would make the game folder "/vxdata" at the root; it has none.
    if (!m_window.openDialogDirectory().isEmpty()) {
        const QString vxdata = vxdataFolder(m_window.openDialogDirectory());
        if (QFileInfo(vxdata).isDir())
            m_window.setOpenDialogDirectory(vxdata);
    }

    const FontSettings stored = settings.font();
    QFont font = grid->font();
    font.setFamily(stored.family);
    font.setPointSize(stored.pointSize);
    font.setItalic(stored.italic);
    font.setStrikeOut(stored.strikeThrough);
    font.setUnderline(stored.underline);
    font.setBold(stored.bold);
    grid->setFont(font);
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Text, unpackColour(stored.colour));
    grid->setPalette(palette);
    m_fontDialogFont = grid->font();
}

void SettingsController::chooseGameDirectory()
{
    m_window.runGuarded([this] {
        const QString chosen = m_window.dialogs().existingDirectory(&m_window, QString());
        if (chosen.isEmpty())
            return;
        const QString directory = QDir::toNativeSeparators(chosen);
        Settings(settingsFilePath()).setDirectory(directory);
        // At once and unchecked: the next Open starts there, or wherever the platform
        // chooses when the game has no such folder.
        m_window.setOpenDialogDirectory(vxdataFolder(directory));
    });
}

void SettingsController::chooseFont()
{
    m_window.runGuarded([this] {
        StringGrid *grid = m_window.ui().grid;
        QFont font = m_fontDialogFont;
        // Apply shows the font at once, the dialog staying open.
        const auto apply = [this, grid](const QFont &applied) {
            grid->setFont(applied);
            m_fontDialogFont = applied;
        };
        if (!m_window.dialogs().chooseFont(&m_window, font, apply))
            return;
        m_fontDialogFont = font;
        // The dialog offers no colour; the grid's colour is kept as it is.
        Settings(settingsFilePath())
            .setFont(fontSettingsOf(font, grid->palette().color(QPalette::Text)));
        grid->setFont(font);
    });
}

} // namespace mhs
