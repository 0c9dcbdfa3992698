/*
 * Sets the application icon, creates the About dialog and switches the interface language. A
 * switch builds a fresh list of the windows present, each paired with an identifier, and of texts
 * set through functions, then hands it to applyLanguage. Because the list is rebuilt on each
 * switch, a dialog created since the last one is included.
 */
#include "mainwindow.h"

#include "aboutdialog.h"
#include "editcontroller.h"
#include "elidedlabel.h"
#include "findreplacedialog.h"
#include "gotodialog.h"
#include "languageswitch.h"
#include "readingcontroller.h"
#include "stringgrid.h"
#include "stringtextdialog.h"
#include "tabledocument.h"
#include "translationimportdialog.h"
#include "translatorview.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QTableView>

// The interface language and the About dialog.

// The icon's resource lives in the app library; a static library's resources are linked in
// only when something names them. Outside any namespace, as the macro requires.
static void initAboutResources()
{
    Q_INIT_RESOURCE(aboutdialog);
}

namespace mhs {

void MainWindow::createSettingsDialogs()
{
    // Must precede the icon's load: a ":/" path finds nothing until its resource is registered.
    initAboutResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/mhstrings.png")));
    m_ui.aboutDialog = new AboutDialog(this);
}

void MainWindow::appendOwnTexts(InterfaceTexts &interface)
{
    // These captions are composed in code, so the function sets them again from ownText. It
    // dereferences the recent-files menu and the find actions unchecked, so createRecentFiles and
    // createFindRepeat must have run before it is called.
    m_ownTexts.appendTo(interface.texts, [this] {
        m_edits->updateUndoActions();
        updateTitle();
        m_ui.OpenRecentMenuItem->setTitle(ownText("tstringsform.openrecentmenuitem.caption"));
        m_ui.ClearRecentItem->setText(ownText("tstringsform.clearrecentitem.caption"));
        m_ui.FindNextItem->setText(ownText("tstringsform.findnextitem.caption"));
        m_ui.FindPreviousItem->setText(ownText("tstringsform.findpreviousitem.caption"));
        showReadCodePage();
        showStringNumber();
        fitColumnsToTitles();
        m_readings->retranslate();
    });
}

InterfaceTexts MainWindow::interfaceTexts()
{
    InterfaceTexts interface;
    interface.windows.append({this, QStringLiteral("tstringsform"), {}});
    // A dialog not yet created is left out, as its pointer is null.
    if (m_ui.findReplaceDialog)
        interface.windows.append({m_ui.findReplaceDialog, QStringLiteral("treplacedialog"),
                                  QStringLiteral("tstringsform.replacedialog.title")});
    interface.windows.append({m_ui.grid->textDialog(), QStringLiteral("ttexteditform"), {}});
    if (m_ui.goToDialog)
        interface.windows.append({m_ui.goToDialog, QStringLiteral("tgotoform"), {}});
    if (AboutDialog *const about = m_ui.aboutDialog) {
        interface.windows.append({about, QStringLiteral("taboutform"), {}});
        // The function holds a plain pointer to the dialog, which must outlive the returned list.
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
    // The tick follows the code applyLanguage returns, not the one requested; if it matches no
    // item's data, all three stay unticked.
    const QString applied = applyLanguage(interfaceTexts(), arguments(), code);
    nameControls(); // after the hints they are named after
    for (QAction *item : items) {
        if (item->data().toString() == applied)
            item->setChecked(true);
    }
}

} // namespace mhs
