/*
 * Checks the about dialog through a real main window: its texts, geometry, tabs, credits and
 * translation. The fixture builds a new window for each test, takes the dialog from it and finds
 * widgets by object name. Tests read fixed properties at once but call open() before relying on
 * laid-out geometry, and close() presses the dialog's own button. The language test puts a
 * catalogue beside the test executable, which TearDown removes again.
 */
#include "aboutdialog.h"
#include "application.h"
#include "mainwindow.h"

#include <mhstrings/version.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace mhs {
namespace {

class AboutDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Named as the program names itself, with no display name: one set would stay set
        // for the tests that follow in the same process.
        name = QCoreApplication::applicationName();
        setUpApplication();
        about = form.ui().aboutDialog;
        ASSERT_TRUE(about);
    }
    // Runs after a failed assertion too, so neither the changed application name nor the languages
    // folder reaches the next test. Removing a folder that was never made does no harm.
    void TearDown() override
    {
        QCoreApplication::setApplicationName(name);
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/languages"))
            .removeRecursively();
    }
    // Searches all levels below the dialog, so widgets on the tab pages are found too. The check
    // is an EXPECT because ASSERT works only in functions that return void; a missing widget is
    // reported by name and gives null.
    template <typename T> T *child(const char *name) const
    {
        T *found = about->findChild<T *>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    void open() const
    {
        // show() returns at once, unlike exec(), so the test goes on while the dialog is open;
        // processing the events lets pending layout and paint work finish.
        about->show();
        QCoreApplication::processEvents();
    }
    void close() const { child<QPushButton>("BitBtn1")->click(); }

    QString name;
    MainWindow form;
    AboutDialog *about = nullptr;
};

TEST_F(AboutDialogTest, OpeningShowsTitleVersionAndIcon)
{
    EXPECT_EQ(about->objectName(), QStringLiteral("AboutForm"));
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(about->size(), QSize(320, 240));
    // Equal limits mean that the user cannot resize the dialog.
    EXPECT_EQ(about->minimumSize(), about->maximumSize());
    open();
    EXPECT_EQ(child<QLabel>("TitleLabel")->text(), QStringLiteral("Murkhold String Editor"));
    EXPECT_EQ(child<QLabel>("VersionLabel")->text(), QStringLiteral("Version 1.0.2.1"));
    // Ties the version macro to the number that the label shows, so both have to change together.
    EXPECT_EQ(QStringLiteral(MHSTRINGS_VERSION), QStringLiteral("1.0.2.1"));
    EXPECT_EQ(child<QLabel>("AuthorLabel")->text(), QStringLiteral("By the MHStrings developers"));
    // The terms stand below the author line, whole, inside the page.
    auto *license = child<QLabel>("LicenseLabel");
    EXPECT_EQ(license->text(), QStringLiteral("Licence: GPL-3.0-or-later"));
    // bottom() is the last row inside the label: with y 50 and height 20 it is 69, so the licence
    // may start at 70.
    EXPECT_GT(license->y(), child<QLabel>("AuthorLabel")->geometry().bottom());
    // heightForWidth gives the height that the text needs when wrapped to the present width; a
    // lower label would cut its last lines.
    EXPECT_GE(license->height(), license->heightForWidth(license->width()));
    EXPECT_TRUE(license->parentWidget()->rect().contains(license->geometry()))
        << license->geometry().bottom() << " in " << license->parentWidget()->height();
    const QPixmap picture = child<QLabel>("AppImage")->pixmap();
    EXPECT_EQ(picture.size(), QSize(128, 128));
    EXPECT_TRUE(picture.hasAlphaChannel());
    EXPECT_EQ(child<QLabel>("AppImage")->geometry(), QRect(176, 40, 128, 128));
    // Labels are as wide as their text, so none is cut.
    for (const char *name : {"TitleLabel", "VersionLabel"}) {
        auto *label = child<QLabel>(name);
        EXPECT_GE(label->width(), label->sizeHint().width()) << name;
    }
    close();
    EXPECT_FALSE(about->isVisible());
}

TEST_F(AboutDialogTest, KeepsItsPageBetweenOpenings)
{
    auto *pages = child<QTabWidget>("PageControl");
    open();
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("AboutSheet"));
    pages->setCurrentIndex(1);
    close();
    // The same dialog object is shown again, so the page chosen before closing must still be
    // current.
    open();
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("CreditsSheet"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Credits"));
    close();
}

TEST_F(AboutDialogTest, CreditsCanBeReadButNotEdited)
{
    auto *memo = child<QPlainTextEdit>("CreditsMemo");
    EXPECT_TRUE(memo->isReadOnly());
    // Read-only alone does not promise this: the text must also stay selectable, so that it can be
    // copied.
    EXPECT_TRUE(memo->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // Three paragraphs: the program icon, the tool bar icons, the theme's icons.
    const QStringList paragraphs = memo->toPlainText().split(QStringLiteral("\n\n"));
    EXPECT_EQ(paragraphs.size(), 3);
    // value() gives an empty string for a missing paragraph, so a wrong count fails these checks
    // instead of reading out of range.
    EXPECT_TRUE(paragraphs.value(0).contains(QStringLiteral("mhstrings.png")));
    EXPECT_TRUE(paragraphs.value(1).contains(QStringLiteral("resources/icons")));
}

TEST_F(AboutDialogTest, VersionWordFollowsTheLanguage)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/languages");
    QDir().mkpath(folder);
    // The catalogue is named after the running program, here the test executable: one called
    // app_tests needs app_tests.ja.po.
    const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // QFile::copy does not overwrite, so a catalogue left by an earlier run would fail here.
    ASSERT_TRUE(QFile::copy(QStringLiteral(MHS_CATALOGUES "/mhstrings.ja.po"),
                            folder + QLatin1Char('/') + base + QStringLiteral(".ja.po")));
    form.switchLanguage(QStringLiteral("ja"));
    open();
    EXPECT_EQ(child<QLabel>("VersionLabel")->text(), QStringLiteral("バージョン 1.0.2.1"));
    EXPECT_EQ(child<QPushButton>("BitBtn1")->text(), QStringLiteral("閉じる"));
    auto *license = child<QLabel>("LicenseLabel");
    EXPECT_EQ(license->text(), QStringLiteral("ライセンス: GPL-3.0-or-later"));
    // The translated text has another width and may wrap differently, so the fit is checked again.
    EXPECT_TRUE(license->parentWidget()->rect().contains(license->geometry()));
    close();
}

} // namespace
} // namespace mhs
