#include "mainwindow.h"

#include "aboutdialog.h"
#include "dialogs.h"
#include "elidedlabel.h"
#include "findreplacedialog.h"
#include "gotodialog.h"
#include "languageswitch.h"
#include "settings.h"
#include "stringgrid.h"
#include "stringtextdialog.h"
#include "tabledocument.h"
#include "translationimportdialog.h"
#include "translatorview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QTableView>

// The settings file, the interface language and the About dialog.

// The icon's resource lives in the app library; a static library's resources are linked in
// only when something names them. Outside any namespace, as the macro requires.
static void initAboutResources()
{
    Q_INIT_RESOURCE(aboutdialog);
}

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

void MainWindow::createSettingsDialogs()
{
    initAboutResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/mhstrings.png")));
    m_ui.aboutDialog = new AboutDialog(this);
}

void MainWindow::appendOwnTexts(InterfaceTexts &interface)
{
    m_ownTexts.appendTo(interface.texts, [this] {
        updateUndoActions();
        updateTitle();
        m_ui.OpenRecentMenuItem->setTitle(ownText("tstringsform.openrecentmenuitem.caption"));
        m_ui.ClearRecentItem->setText(ownText("tstringsform.clearrecentitem.caption"));
        m_ui.FindNextItem->setText(ownText("tstringsform.findnextitem.caption"));
        m_ui.FindPreviousItem->setText(ownText("tstringsform.findpreviousitem.caption"));
        showCodePagePanelHint();
    });
}

InterfaceTexts MainWindow::interfaceTexts()
{
    InterfaceTexts interface;
    interface.windows.append({this, QStringLiteral("tstringsform"), {}});
    if (m_ui.findReplaceDialog)
        interface.windows.append({m_ui.findReplaceDialog, QStringLiteral("treplacedialog"),
                                  QStringLiteral("tstringsform.replacedialog.title")});
    interface.windows.append({m_ui.grid->textDialog(), QStringLiteral("ttexteditform"), {}});
    if (m_ui.goToDialog)
        interface.windows.append({m_ui.goToDialog, QStringLiteral("tgotoform"), {}});
    if (AboutDialog *const about = m_ui.aboutDialog) {
        interface.windows.append({about, QStringLiteral("taboutform"), {}});
        interface.texts.append({{QStringLiteral("aboutunit.rsversion"), QStringLiteral("Version")},
                                [about](const QString &word) { about->setVersionWord(word); }});
    }
    appendOwnTexts(interface);
    if (m_ui.translationImportDialog)
        interface.windows.append(
            {m_ui.translationImportDialog, QStringLiteral("ttranslationimportform"), {}});
    m_document->translatorView().appendTexts(interface.texts);
    return interface;
}

void MainWindow::switchLanguage(const QString &code)
{
    QAction *const items[] = {m_ui.EnglishMenuItem, m_ui.JapaneseMenuItem, m_ui.FrenchMenuItem};
    for (QAction *item : items)
        item->setChecked(false);
    const QString applied = applyLanguage(interfaceTexts(), arguments(), code);
    for (QAction *item : items) {
        if (item->data().toString() == applied)
            item->setChecked(true);
    }
}

void MainWindow::readStartupSettings()
{
    const Settings settings(settingsFilePath());
    if (openDialogDirectory().isEmpty())
        setOpenDialogDirectory(settings.directory(QDir::currentPath()));
    // An empty directory would make the game folder "/vxdata" at the root; it has none.
    if (!openDialogDirectory().isEmpty()) {
        const QString vxdata = vxdataFolder(openDialogDirectory());
        if (QFileInfo(vxdata).isDir())
            setOpenDialogDirectory(vxdata);
    }

    const FontSettings stored = settings.font();
    QFont font = m_ui.grid->font();
    font.setFamily(stored.family);
    font.setPointSize(stored.pointSize);
    font.setItalic(stored.italic);
    font.setStrikeOut(stored.strikeThrough);
    font.setUnderline(stored.underline);
    font.setBold(stored.bold);
    m_ui.grid->setFont(font);
    QPalette palette = m_ui.grid->palette();
    palette.setColor(QPalette::Text, unpackColour(stored.colour));
    m_ui.grid->setPalette(palette);
    m_fontDialogFont = m_ui.grid->font();
}

void MainWindow::chooseGameDirectory()
{
    runGuarded([this] {
        const QString chosen = dialogs().existingDirectory(this, QString());
        if (chosen.isEmpty())
            return;
        const QString directory = QDir::toNativeSeparators(chosen);
        Settings(settingsFilePath()).setDirectory(directory);
        // At once and unchecked: the next Open starts there, or wherever the platform
        // chooses when the game has no such folder.
        setOpenDialogDirectory(vxdataFolder(directory));
    });
}

void MainWindow::chooseFont()
{
    runGuarded([this] {
        QFont font = m_fontDialogFont;
        // Apply shows the font at once, the dialog staying open.
        const auto apply = [this](const QFont &applied) {
            m_ui.grid->setFont(applied);
            m_fontDialogFont = applied;
        };
        if (!dialogs().chooseFont(this, font, apply))
            return;
        m_fontDialogFont = font;
        // The dialog offers no colour; the grid's colour is kept as it is.
        Settings(settingsFilePath())
            .setFont(fontSettingsOf(font, m_ui.grid->palette().color(QPalette::Text)));
        m_ui.grid->setFont(font);
    });
}

} // namespace mhs
