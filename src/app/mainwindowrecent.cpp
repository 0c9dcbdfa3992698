#include "mainwindow.h"

#include "dialogs.h"
#include "fileio.h"
#include "recentfiles.h"
#include "settings.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

// File > Open recent: the last files opened or saved, kept in the settings file.

namespace mhs {

void MainWindow::createRecentFiles()
{
    m_recentFiles = std::make_unique<RecentFiles>();

    // Right after Open, which it is a quicker way to.
    // The captions come from the window's own texts (see appendOwnTexts), under the
    // identifiers their object names would give, so neither has an object name.
    m_ui.OpenRecentMenuItem =
        new QMenu(ownText("tstringsform.openrecentmenuitem.caption"), m_ui.FileMenuItem);
    m_ui.OpenRecentMenuItem->setIcon(QIcon::fromTheme(QStringLiteral("document-open-recent")));
    m_ui.FileMenuItem->insertMenu(m_ui.SaveMenuItem, m_ui.OpenRecentMenuItem);
    m_ui.ClearRecentItem =
        new QAction(ownText("tstringsform.clearrecentitem.caption"), m_ui.OpenRecentMenuItem);
    connect(m_ui.ClearRecentItem, &QAction::triggered, this, &MainWindow::ClearRecentItemClick);
    setRecentFilesSettings(settingsFilePath());
}

void MainWindow::setRecentFilesSettings(const QString &path)
{
    m_recentFilesSettings = path;
    try {
        *m_recentFiles = RecentFiles(Settings(path).readString(RecentFiles::key(), QString()));
    } catch (const FileError &) {
        // An unreadable settings file shows no recent files; the other settings say why.
        m_recentFiles->clear();
    }
    fillRecentMenu();
}

void MainWindow::fillRecentMenu()
{
    QMenu *menu = m_ui.OpenRecentMenuItem;
    for (QAction *action : menu->actions()) {
        menu->removeAction(action);
        if (action != m_ui.ClearRecentItem)
            delete action;
    }
    const QList<RecentFile> &files = m_recentFiles->files();
    for (qsizetype i = 0; i < files.size(); ++i) {
        // The entries show paths and numbers, no language: they have no object names.
        QString path = files.at(i).path;
        auto *entry = new QAction(QStringLiteral("&%1 %2 (%3)")
                                      .arg(i + 1)
                                      .arg(path.replace(QLatin1Char('&'), QStringLiteral("&&")))
                                      .arg(files.at(i).codePage),
                                  menu);
        const int index = static_cast<int>(i);
        connect(entry, &QAction::triggered, this, [this, index] { OpenRecentItemClick(index); });
        menu->addAction(entry);
    }
    menu->addSeparator();
    menu->addAction(m_ui.ClearRecentItem);
    m_ui.ClearRecentItem->setEnabled(!files.isEmpty());
}

void MainWindow::rememberFile(const QString &path)
{
    m_recentFiles->add(QFileInfo(path).absoluteFilePath(), codePage());
    fillRecentMenu();
    try {
        Settings(m_recentFilesSettings).writeString(RecentFiles::key(), m_recentFiles->toSetting());
    } catch (const FileError &) {
        // The file was opened or saved all the same; a list that cannot be kept is no error
        // of that.
    }
}

void MainWindow::OpenRecentItemClick(int index)
{
    runGuarded([this, index] {
        if (index < 0 || index >= m_recentFiles->files().size())
            return;
        const RecentFile file = m_recentFiles->files().at(index);
        if (!QFileInfo(file.path).isFile()) {
            m_recentFiles->remove(file.path);
            fillRecentMenu();
            Settings(m_recentFilesSettings)
                .writeString(RecentFiles::key(), m_recentFiles->toSetting());
            m_dialogs->ask(this, QMessageBox::Information, ownText("tstringsform.caption"),
                           ownText("undounit.rsrecentgone").arg(file.path), QMessageBox::Ok);
            return;
        }
        if (mayDiscardChanges())
            LoadFile(file.path, file.codePage);
    });
}

void MainWindow::ClearRecentItemClick()
{
    runGuarded([this] {
        m_recentFiles->clear();
        fillRecentMenu();
        Settings(m_recentFilesSettings).writeString(RecentFiles::key(), QString());
    });
}

} // namespace mhs
