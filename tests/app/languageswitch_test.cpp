/*
 * Runs the main window through its language switching and its settings file, and compares what it
 * then shows with the texts expected. The fixture empties the executable's folder of catalogues
 * and settings, a test installs the catalogues it needs there, builds or starts the window,
 * switches the language and reads the widgets back. Two tests work on the shipped catalogues
 * themselves, comparing them with the texts that translateInterface collects from a window. The
 * last tests write or omit the settings file and follow the game directory and the grid's font
 * from file to window and back. The tests share state outside the window (the executable's folder,
 * the current directory and LANG), so they must not run at the same time in one folder.
 */
#include "aboutdialog.h"
#include "catalogue.h"
#include "languageswitch.h"
#include "mainwindow_fixture.h"
#include "qtdialogs.h"
#include "readingbar.h"
#include "settings.h"
#include "settingscontroller.h"
#include "translatorview.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <map>

namespace mhs::test {
namespace {

// Answers the directory and font dialogs as the test says.
class SettingsDialogs : public FakeDialogs
{
public:
    // Left null, as it starts, it plays the user cancelling the directory dialog.
    QString directoryAnswer;
    // The font the dialog was opened on, the font to apply first (if any), the answer.
    QFont openedOn;
    // Stays set after a call, so a test that opens the dialog again without wanting Apply must
    // reset it first.
    std::optional<QFont> applyFirst;
    // Without a value the dialog counts as cancelled.
    std::optional<QFont> fontAnswer;

    QString existingDirectory(QWidget *, const QString &) override { return directoryAnswer; }
    bool chooseFont(QWidget *, QFont &font,
                    const std::function<void(const QFont &)> &onApply) override
    {
        // Recorded before anything else, because font is both input and output and is overwritten
        // below when there is an answer.
        openedOn = font;
        // Apply reports a font while the dialog is still open, so it comes before the answer. With
        // applyFirst set and no fontAnswer this plays Apply followed by Cancel: the callback has
        // run, yet the result is false and font is untouched.
        if (applyFirst)
            onApply(*applyFirst);
        if (!fontAnswer)
            return false;
        font = *fontAnswer;
        return true;
    }
};

// Every text shown by the windows, read through Qt's own getters, whatever their
// identifiers: what a user can see, to check that nothing is left untranslated.
QSet<QString> visibleTexts(MainWindow &form)
{
    // A set drops duplicates, so two states compare equal when they show the same distinct texts,
    // wherever and however often these appear.
    QSet<QString> texts;
    // The dialogs are looked up by object name; findChild gives null for one that does not exist,
    // which the loop passes over.
    const QList<QWidget *> windows = {&form, form.ui().aboutDialog,
                                      form.findChild<QWidget *>(QStringLiteral("ReplaceDialog")),
                                      form.findChild<QWidget *>(QStringLiteral("GoToForm"))};
    for (QWidget *window : windows) {
        if (!window)
            continue;
        texts.insert(window->windowTitle());
        // findChildren descends through all levels, so actions, menus and widgets nested inside
        // panels are met as well.
        for (QObject *object : window->findChildren<QObject *>()) {
            // The first matching type decides which getter is used. None of the types tested in
            // this chain derives from another, so the order of the branches does not change the
            // result.
            if (auto *action = qobject_cast<QAction *>(object)) {
                texts.insert(action->text());
                texts.insert(action->toolTip());
            } else if (auto *menu = qobject_cast<QMenu *>(object)) {
                texts.insert(menu->title());
            } else if (auto *button = qobject_cast<QAbstractButton *>(object)) {
                texts.insert(button->text());
            } else if (auto *label = qobject_cast<QLabel *>(object)) {
                texts.insert(label->text());
            } else if (auto *group = qobject_cast<QGroupBox *>(object)) {
                texts.insert(group->title());
            } else if (auto *combo = qobject_cast<QComboBox *>(object)) {
                for (int i = 0; i < combo->count(); ++i)
                    texts.insert(combo->itemText(i));
            } else if (auto *tabs = qobject_cast<QTabWidget *>(object)) {
                for (int i = 0; i < tabs->count(); ++i)
                    texts.insert(tabs->tabText(i));
            } else if (auto *table = qobject_cast<QTableView *>(object)) {
                // Reads the title of column 0 alone; titles of further columns need their own
                // check, as the bytes column gets in StatusPanelsAndColumnTitlesFollowTheLanguage.
                texts.insert(table->model()->headerData(0, Qt::Horizontal).toString());
            }
            // Kept outside the chain so that a button or label, already matched above for its
            // text, gives its tool tip too.
            if (auto *widget = qobject_cast<QWidget *>(object))
                texts.insert(widget->toolTip());
        }
    }
    // Widgets without a text or a tool tip have put the empty string in the set; it says nothing
    // about the language.
    texts.remove(QString());
    return texts;
}

QString shipped(const QString &name)
{
    // MHS_CATALOGUES comes from the build and must be a string literal, since QStringLiteral takes
    // nothing else.
    return QDir(QStringLiteral(MHS_CATALOGUES)).filePath(name);
}

// The template as the walker finds the windows' texts, in the order met.
QByteArray templateText(const QList<WindowText> &texts)
{
    auto quoted = [](const QString &text) {
        QByteArray bytes = text.toUtf8();
        // The backslash has to be doubled first. For a"b the quote then becomes \" and stays so;
        // in the reverse order the backslash just added would be doubled and the quote would end
        // the string early.
        bytes.replace('\\', "\\\\").replace('"', "\\\"").replace('\n', "\\n");
        return '"' + bytes + '"';
    };
    // The entry with an empty msgid is the PO header. The result is compared byte for byte with
    // the shipped template, so each space and line break here counts.
    QByteArray out = "msgid \"\"\n"
                     "msgstr \"\"\n"
                     "\"Project-Id-Version: MHStrings\\n\"\n"
                     "\"MIME-Version: 1.0\\n\"\n"
                     "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                     "\"Content-Transfer-Encoding: 8bit\\n\"\n"
                     "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n";
    for (const WindowText &text : texts) {
        // The identifier serves as source reference and as msgctxt. The context keeps two entries
        // apart when their English is the same, as with the OK buttons of two dialogs.
        const QByteArray id = text.identifier.toUtf8();
        out += "\n#: " + id + "\nmsgctxt \"" + id + "\"\nmsgid " + quoted(text.english) + "\n";
        // A text with a plural gets msgid_plural and two empty msgstr forms, matching nplurals=2
        // in the header; any other text gets a single empty msgstr.
        if (text.englishPlural.isEmpty())
            out += "msgstr \"\"\n";
        else
            out +=
                "msgid_plural " + quoted(text.englishPlural) + "\nmsgstr[0] \"\"\nmsgstr[1] \"\"\n";
    }
    return out;
}

// Gives a test a clean executable folder, a temporary current directory and a neutral LANG, and
// puts the directory and LANG back afterwards. The window, its fake dialogs and the temporary
// directory come from MainWindowTest.
class LanguageSwitchTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        m_exeDir = QDir(QCoreApplication::applicationDirPath());
        // Installed catalogues are named after the executable, so its base name is needed for both
        // installing and removing them.
        m_base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        m_oldCurrent = QDir::currentPath();
        // With no directory in the settings, the open dialog starts in the current directory;
        // StartUpWithoutSettingsFile relies on that being dir.
        QDir::setCurrent(dir.path());
        // LANG can choose the start-up language, so the machine's own value is set aside, or the
        // tests would depend on who runs them.
        m_lang = qgetenv("LANG");
        qputenv("LANG", "C");
        removeBesideExecutable();
    }
    void TearDown() override
    {
        // The window goes first, so that nothing of it is alive while its files are removed and
        // the current directory changes.
        form.reset();
        removeBesideExecutable();
        QDir::setCurrent(m_oldCurrent);
        qputenv("LANG", m_lang);
    }

    // The catalogues and the settings file live beside this executable; each test starts
    // without any.
    void removeBesideExecutable() const
    {
        // Covers the folders the tests create; a folder that is absent needs no check, as removing
        // it does nothing.
        for (const char *folder : {"languages", "locale", "fr", "ja"})
            QDir(m_exeDir.filePath(QLatin1String(folder))).removeRecursively();
        // Does not enter subfolders. The patterns catch catalogues placed directly beside the
        // executable and the settings files, references.ini among them.
        QDirIterator it(m_exeDir.path(), {m_base + QStringLiteral(".*"), QStringLiteral("*.ini")},
                        QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            // On a platform where the program has an extension, such as .exe, the first pattern
            // matches the running test itself; the executable check spares it.
            if (!QFileInfo(path).isExecutable())
                QFile::remove(path);
        }
        // The iterator above lists files only, while UnwritableSettingsFileChangesNothing leaves a
        // folder under this name. Left in place, it would keep later tests from writing their
        // settings.
        QFileInfo ini(iniPath());
        if (ini.isDir())
            QDir(ini.filePath()).removeRecursively();
    }

    // Puts a shipped catalogue beside the executable, renamed after it.
    void install(const QString &shippedName, const QString &relativeFolder) const
    {
        // Works on a copy, as replace changes the string in place. With an executable called
        // app_tests, mhstrings.fr.po becomes app_tests.fr.po.
        const QString name = QString(shippedName).replace(QStringLiteral("mhstrings"), m_base);
        // An empty relativeFolder gives the executable's own folder.
        const QString folder = m_exeDir.filePath(relativeFolder);
        QDir().mkpath(folder);
        // QFile::copy refuses to overwrite, so installing the same catalogue twice in one folder
        // fails. A failed assertion here leaves this helper, but the calling test runs on.
        ASSERT_TRUE(QFile::copy(shipped(shippedName), QDir(folder).filePath(name)));
    }

    // Swaps in a SettingsDialogs and returns it so that the test can set its answers. The window
    // must exist already, and it becomes the owner: the reference is good only as long as that
    // window keeps this object.
    SettingsDialogs &settingsDialogs()
    {
        auto fake = std::make_unique<SettingsDialogs>();
        auto *raw = fake.get();
        form->setDialogs(std::move(fake));
        // The fixture's pointer is moved to the new fake as well, so both names lead to the object
        // the window uses.
        dialogs = raw;
        return *raw;
    }

    // The name is fixed and does not follow the executable's, unlike the names of the catalogues.
    QString iniPath() const { return m_exeDir.filePath(QStringLiteral("MHStrings.ini")); }
    void writeIni(const QByteArray &bytes) const
    {
        // Opening for writing alone empties an existing file, and the end of the scope closes it,
        // so the bytes are on disk when the helper returns.
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The order is English, Japanese, French, so {false, false, true} means that French alone is
    // checked.
    std::vector<bool> checks() const
    {
        return {form->ui().EnglishMenuItem->isChecked(), form->ui().JapaneseMenuItem->isChecked(),
                form->ui().FrenchMenuItem->isChecked()};
    }

    QDir m_exeDir;
    QString m_base;
    QString m_oldCurrent;
    QByteArray m_lang;
};

TEST_F(LanguageSwitchTest, TemplateHoldsEveryTextOfTheWindows)
{
    create();
    // Passing null instead of a catalogue collects the texts without translating the window.
    const QList<WindowText> texts = translateInterface(form->interfaceTexts(), nullptr);
    QSet<QString> identifiers;
    for (const WindowText &text : texts) {
        // Catalogues are looked up by identifier, so two texts sharing one could not have separate
        // translations.
        EXPECT_FALSE(identifiers.contains(text.identifier))
            << "twice: " << text.identifier.toStdString();
        identifiers.insert(text.identifier);
    }
    const QByteArray expected = templateText(texts);
    QFile file(shipped(QStringLiteral("mhstrings.pot")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    if (file.readAll() != expected) {
        // The template the windows give is written beside the executable for comparison. Its name
        // matches none of the patterns in removeBesideExecutable, so it is still there after
        // TearDown. Once a changed text is intended, its content is exactly what the shipped
        // template must hold.
        const QString fresh = m_exeDir.filePath(QStringLiteral("expected-mhstrings.pot.txt"));
        QFile out(fresh);
        if (out.open(QIODevice::WriteOnly))
            out.write(expected);
        ADD_FAILURE() << "resources/languages/mhstrings.pot is not the windows' texts; the "
                         "template they give is in "
                      << fresh.toStdString();
    }
}

// The English texts a catalogue translates into something else: after switching, none of
// them may still be shown.
QSet<QString> translatedEnglish(const QString &catalogueName)
{
    QSet<QString> english;
    const std::optional<Catalogue> catalogue = Catalogue::load(shipped(catalogueName));
    const std::optional<Catalogue> empty =
        Catalogue::load(shipped(QStringLiteral("mhstrings.pot")));
    EXPECT_TRUE(catalogue && empty);
    // A separate window that is not switched supplies the texts, so the result does not depend on
    // the language the test's own window has reached.
    MainWindow form;
    for (const WindowText &text : translateInterface(form.interfaceTexts(), nullptr)) {
        // Texts a language keeps as they are drop out here: OK is the same in French, so seeing it
        // after a switch is no sign of an untranslated widget.
        if (catalogue->translate(text.identifier, text.english) != text.english)
            english.insert(text.english);
    }
    return english;
}

TEST_F(LanguageSwitchTest, SwitchTranslatesEveryWindowAndChecksTheItem)
{
    install(QStringLiteral("mhstrings.fr.po"), QStringLiteral("languages"));
    install(QStringLiteral("mhstrings.ja.po"), QStringLiteral("languages"));
    // The template is what makes a switch back to English possible;
    // EnglishWithoutTemplateLeavesTheFrenchTexts shows the result without it.
    install(QStringLiteral("mhstrings.pot"), QStringLiteral("languages"));
    create();
    // Must be taken before the first switch, as it is the state that the English case has to
    // restore in full.
    const QSet<QString> english = visibleTexts(*form);
    const struct
    {
        const char *code;
        const char *catalogue;
        std::vector<bool> checks;
        const char *title;
        const char *version;
    } cases[] = {
        {"fr",
         "mhstrings.fr.po",
         {false, false, true},
         "Sans titre[*] — Éditeur de chaînes Murkhold",
         "Version"},
        {"ja",
         "mhstrings.ja.po",
         {false, true, false},
         "無題[*] — Murkhold 文字列エディター",
         "バージョン"},
        {"en", nullptr, {true, false, false}, "Untitled[*] — Murkhold String Editor", "Version"},
        // Back to French from Japanese: every switch starts from English.
        {"fr",
         "mhstrings.fr.po",
         {false, false, true},
         "Sans titre[*] — Éditeur de chaînes Murkhold",
         "Version"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        form->switchLanguage(QLatin1String(c.code));
        EXPECT_EQ(checks(), c.checks);
        // Without a file: "Untitled", the modified mark's place and the program's name.
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(form->ui().aboutDialog->versionWord(), QString::fromUtf8(c.version));
        const QSet<QString> shown = visibleTexts(*form);
        // English has no catalogue to compare with, so here the whole set must equal the one taken
        // at the start. This also catches a text left over from Japanese, the case before it.
        if (!c.catalogue) {
            EXPECT_EQ(shown, english);
            continue;
        }
        // What remains is English that is still shown although the catalogue has another wording
        // for it. After a switch to French, finding &Edit here would be an error, since the
        // catalogue turns it into É&dition.
        QSet<QString> left = shown & translatedEnglish(QLatin1String(c.catalogue));
        // The language items name each language in itself, whatever the language shown.
        for (const QAction *item : form->ui().LanguageMenu->actions())
            left.remove(item->toolTip());
        EXPECT_TRUE(left.isEmpty())
            << "still English: "
            << QStringList(left.values()).join(QStringLiteral(", ")).toStdString();
    }
}

TEST_F(LanguageSwitchTest, SpotChecksOfEachKindOfText)
{
    // A subfolder of languages named after the language is another place where a catalogue is
    // found.
    install(QStringLiteral("mhstrings.ja.po"), QStringLiteral("languages/ja"));
    create();
    form->switchLanguage(QStringLiteral("ja"));
    EXPECT_EQ(form->ui().FileMenuItem->title(), QStringLiteral("ファイル(&F)"));
    EXPECT_EQ(form->ui().SaveAsMenuItem->text(), QStringLiteral("名前を付けて保存(&A)..."));
    EXPECT_EQ(form->ui().ActionNew->toolTip(), QStringLiteral("新規ファイル"));
    EXPECT_EQ(form->ui().NewButton->toolTip(), QStringLiteral("新規ファイル"));
    // Combo box entries are checked by position, so this line depends on the order of the code
    // page list.
    EXPECT_EQ(form->ui().codePageComboBox->itemText(6), QStringLiteral("ロシア語"));
    EXPECT_EQ(form->ui().codePageSpinEdit->toolTip(), QStringLiteral("コードページ番号"));
    auto *pages = form->ui().aboutDialog->findChild<QTabWidget *>(QStringLiteral("PageControl"));
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->tabText(1), QStringLiteral("クレジット"));
    EXPECT_EQ(form->ui().aboutDialog->windowTitle(), QStringLiteral("バージョン情報"));
}

// The bar that offers another reading of a file, switched while it shows.
TEST_F(LanguageSwitchTest, ReadingBarFollowsTheLanguage)
{
    install(QStringLiteral("mhstrings.fr.po"), QStringLiteral("languages"));
    install(QStringLiteral("mhstrings.ja.po"), QStringLiteral("languages"));
    start();
    // Cyrillic texts stored in code page 1251 while the window reads in 850 are what makes the bar
    // appear with its offer.
    const QString file =
        writeFile(QStringLiteral("menu.dat"),
                  datBytes({"Новая игра", "Выход", "Сохранить игру", "Вы нашли %d монет."}, 1251));
    ASSERT_TRUE(form->files().open(file));
    // The same bar is read after both switches without opening the file again, so its texts must
    // be renewed in place, with the code page names inside the message.
    const ReadingBar &bar = *form->ui().readingBar;
    ASSERT_TRUE(bar.isVisible());
    form->switchLanguage(QStringLiteral("fr"));
    EXPECT_EQ(bar.messageLabel()->text(),
              QStringLiteral("Ce fichier se lit avec la page de code Cyrillique (Windows 1251), "
                             "et non Europe occidentale (850)"));
    EXPECT_EQ(bar.readAsButton()->text(), QStringLiteral("Lire &en 1251"));
    EXPECT_EQ(bar.compareButton()->text(), QStringLiteral("&Comparer…"));
    form->switchLanguage(QStringLiteral("ja"));
    EXPECT_EQ(bar.messageLabel()->text(),
              QStringLiteral("このファイルは 西ヨーロッパ言語 (850) ではなく キリル文字 "
                             "(Windows 1251) として読めます"));
    EXPECT_EQ(bar.keepButton()->text(), QStringLiteral("850 のままにする(&K)"));
}

// The translator's view's texts that no widget holds: the check descriptions and the counts.
TEST_F(LanguageSwitchTest, TranslatorViewTextsFollowTheLanguage)
{
    install(QStringLiteral("mhstrings.fr.po"), QStringLiteral("languages"));
    install(QStringLiteral("mhstrings.pot"), QStringLiteral("languages"));
    create();
    // Put beside the executable under an .ini name, so that removeBesideExecutable clears it away.
    form->document().setReferenceSettingsFile(m_exeDir.filePath(QStringLiteral("references.ini")));
    // Two strings against the reference One and Two: the first is empty, the second filled. That
    // gives 1 of 2 translated, 50 %, and 1 to check, the counts expected in the panel below.
    model().replaceTable(StringTable(std::vector<std::string>{"", "Deux"}));
    form->document().translatorView().setReference(
        StringTable(std::vector<std::string>{"One", "Two"}), QStringLiteral("en.csv"));
    // The checks are not ready at once after the reference is set, so the event loop runs until
    // they are, for 10 seconds at most.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return form->document().translatorView().checksReady(); }, 10000));
    form->switchLanguage(QStringLiteral("fr"));
    EXPECT_EQ(form->ui().ViewMenuItem->title(), QStringLiteral("&Affichage"));
    // Row 0 holds the empty string, so its header's tool tip carries the description of that
    // check.
    EXPECT_EQ(model().headerData(0, Qt::Vertical, Qt::ToolTipRole).toString(),
              QStringLiteral("Le texte est vide alors que la référence ne l'est pas."));
    EXPECT_EQ(form->ui().checksPanel->text(),
              QStringLiteral("2 chaînes · 1 traduites (50 %) · 1 à vérifier"));
    form->switchLanguage(QStringLiteral("en"));
    EXPECT_EQ(form->ui().checksPanel->text(),
              QStringLiteral("2 strings · 1 translated (50%) · 1 to check"));
}

// Whatever the interface language: each language is named in its own, the chosen one shows
// its check mark, every menu has its access keys, and Qt's own texts (standard buttons,
// file dialogs) follow.
TEST_F(LanguageSwitchTest, LanguageMenuAndQtsOwnTextsFollowTheLanguage)
{
    install(QStringLiteral("mhstrings.fr.po"), QStringLiteral("languages"));
    install(QStringLiteral("mhstrings.ja.po"), QStringLiteral("languages"));
    install(QStringLiteral("mhstrings.pot"), QStringLiteral("languages"));
    create();
    const struct
    {
        const char *code;
        const char *cancel; // Qt's own Cancel button
        const char *notFound;
    } cases[] = {
        {"fr", "Annuler", "Introuvable"},
        {"ja", "キャンセル", "見つかりません"},
        {"en", "Cancel", "Not found"},
    };
    // One list serves all three cases, because the language names must not change with the
    // interface.
    const QStringList names = {QStringLiteral("&English"), QStringLiteral("日本語(&J)"),
                               QStringLiteral("&Français")};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        form->switchLanguage(QLatin1String(c.code));
        const QList<QAction *> items = form->ui().LanguageMenu->actions();
        QStringList shown;
        for (QAction *item : items) {
            shown.append(item->text());
            // A checkable entry with an icon shows the icon in place of the check mark.
            EXPECT_TRUE(item->icon().isNull());
        }
        EXPECT_EQ(shown, names);
        // Joined and compared as text, so that a failure prints the problems instead of just their
        // number.
        EXPECT_EQ(accessKeyProblems(*form).join(QLatin1Char('\n')).toStdString(), "");
        // Built anew after each switch, so its label shows which translation Qt itself is using at
        // that moment.
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(c.cancel));
        EXPECT_EQ(form->ownText("tstringsform.rsnotfound"), QString::fromUtf8(c.notFound));
    }
}

// The general error box's own buttons speak the interface language too.
TEST_F(LanguageSwitchTest, ErrorBoxButtonsFollowTheLanguage)
{
    install(QStringLiteral("mhstrings.fr.po"), QStringLiteral("languages"));
    start();
    form->switchLanguage(QStringLiteral("fr"));
    // The fake would record the error without showing it; the real dialogs are needed for a
    // message box with buttons. They are put in after the start, so the start still runs with the
    // fake.
    form->setDialogs(std::make_unique<QtDialogs>());
    const QString file = writeFile(QStringLiteral("a.dat"), std::string("a\0", 2));
    ASSERT_TRUE(form->files().open(file));
    // With the file gone, the reload below has to fail and raise the error box.
    QFile::remove(file);
    QStringList seen;
    // The timer has to be set before the click. The box runs its own event loop and holds up
    // mouseClick until it closes, so the code that reads and closes it must run from inside that
    // loop.
    QTimer::singleShot(100, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (QAbstractButton *button : box->buttons())
            seen.append(button->text());
        // Closes the box; otherwise the click below would not return. The window is expected to be
        // visible afterwards, so the default button must be the one that continues.
        box->defaultButton()->click();
    });
    QTest::mouseClick(form->ui().ReloadButton, Qt::LeftButton);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Continuer"), QStringLiteral("Quitter")}));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(LanguageSwitchTest, TextsTheProgramSetsAreLeftAlone)
{
    install(QStringLiteral("mhstrings.fr.po"), QStringLiteral("languages"));
    create();
    form->switchLanguage(QStringLiteral("fr"));
    model().replaceTable(StringTable(std::vector<std::string>(20)));
    // The panel now holds a file path set by the program. A switch that put back the text known
    // from the start would overwrite it.
    const QString file = useFile(QStringLiteral("Text.dat"));
    form->goToString(12);
    form->switchLanguage(QStringLiteral("en"));
    form->switchLanguage(QStringLiteral("fr"));
    EXPECT_EQ(form->ui().filePanel->text(), file);
    // The current string's number follows the language.
    EXPECT_EQ(form->ui().numberPanel->text(), QStringLiteral("Chaîne 12"));
}

TEST_F(LanguageSwitchTest, WithoutCataloguesEnglishStaysAndNothingIsChecked)
{
    create();
    const QSet<QString> english = visibleTexts(*form);
    // The switches are made on a started window, while the reference set was taken before the
    // start; the start itself must therefore change none of the texts either.
    start();
    for (const char *code : {"en", "ja", "fr", ""}) {
        form->switchLanguage(QLatin1String(code));
        // A check mark stands for a catalogue that was loaded, so even English is left unchecked
        // when there is no template.
        EXPECT_EQ(checks(), std::vector<bool>({false, false, false})) << code;
        EXPECT_EQ(visibleTexts(*form), english) << code;
    }
}

TEST_F(LanguageSwitchTest, EnglishWithoutTemplateLeavesTheFrenchTexts)
{
    install(QStringLiteral("mhstrings.fr.po"), QStringLiteral("languages/fr"));
    create();
    form->switchLanguage(QStringLiteral("fr"));
    form->switchLanguage(QStringLiteral("en"));
    // A failed switch clears the check marks but leaves the texts alone, so French is still shown
    // with no item checked.
    EXPECT_EQ(checks(), std::vector<bool>({false, false, false}));
    EXPECT_EQ(form->ui().FileMenuItem->title(), QStringLiteral("&Fichier"));
}

TEST_F(LanguageSwitchTest, MenuItemsSwitch)
{
    install(QStringLiteral("mhstrings.fr.po"), QStringLiteral("languages"));
    // The empty folder name puts the template directly beside the executable, which is searched as
    // well as the languages folder.
    install(QStringLiteral("mhstrings.pot"), QString());
    create();
    form->ui().FrenchMenuItem->trigger();
    EXPECT_EQ(checks(), std::vector<bool>({false, false, true}));
    EXPECT_EQ(form->ui().EditMenuItem->title(), QStringLiteral("É&dition"));
    // No Japanese catalogue: the template is the last resort and restores English.
    form->ui().JapaneseMenuItem->trigger();
    EXPECT_EQ(checks(), std::vector<bool>({true, false, false}));
    EXPECT_EQ(form->ui().EditMenuItem->title(), QStringLiteral("&Edit"));
}

// The language chosen in the menu, by its keys, is the next start's; -l still wins.
TEST_F(LanguageSwitchTest, TheLanguageChosenInTheMenuIsKeptForTheNextStart)
{
    install(QStringLiteral("mhstrings.fr.po"), QStringLiteral("languages"));
    install(QStringLiteral("mhstrings.ja.po"), QStringLiteral("languages"));
    start();
    pickFromMenu(Qt::Key_L, Qt::Key_F); // Language > Français
    EXPECT_EQ(checks(), std::vector<bool>({false, false, true}));
    // Destroying the window leaves the settings file as the only carrier of the choice, as LANG is
    // C and the next start is given no option.
    form.reset();
    start();
    EXPECT_EQ(checks(), std::vector<bool>({false, false, true}));
    EXPECT_EQ(form->ui().EditMenuItem->title(), QStringLiteral("É&dition"));
    form.reset();
    // French is still the stored choice at this point, so Japanese can only come from the option.
    start({QStringLiteral("-l"), QStringLiteral("ja")});
    EXPECT_EQ(checks(), std::vector<bool>({false, true, false}));
}

// What the window composes itself follows a switch: the code page's name in the status bar;
// and a column of fixed width is as wide as its title.
TEST_F(LanguageSwitchTest, StatusPanelsAndColumnTitlesFollowTheLanguage)
{
    install(QStringLiteral("mhstrings.fr.po"), QStringLiteral("languages"));
    install(QStringLiteral("mhstrings.ja.po"), QStringLiteral("languages"));
    install(QStringLiteral("mhstrings.pot"), QString());
    start();
    ASSERT_TRUE(form->files().open(writeFile(QStringLiteral("text.dat"), std::string("a\0", 2))));
    EXPECT_EQ(form->ui().codePagePanel->text(), QStringLiteral("Western European (850)"));
    form->switchLanguage(QStringLiteral("fr"));
    EXPECT_EQ(form->ui().codePagePanel->text(), QStringLiteral("Europe occidentale (850)"));
    form->switchLanguage(QStringLiteral("ja"));
    EXPECT_EQ(form->ui().codePagePanel->text(), QStringLiteral("西ヨーロッパ言語 (850)"));
    QHeaderView *titles = form->ui().grid->horizontalHeader();
    // The title is checked first, so that the width below is known to be measured against the
    // Japanese text.
    EXPECT_EQ(model().headerData(StringTableModel::BytesColumn, Qt::Horizontal).toString(),
              QStringLiteral("バイト数"));
    // The size hint is the room the title needs. A width kept from the previous language could be
    // smaller and cut the title off.
    EXPECT_GE(titles->sectionSize(StringTableModel::BytesColumn),
              titles->sectionSizeHint(StringTableModel::BytesColumn));
    form->switchLanguage(QStringLiteral("en"));
    EXPECT_EQ(form->ui().codePagePanel->text(), QStringLiteral("Western European (850)"));
}

// A message with a count takes the form the language's Plural-Forms give that number:
// English and French have two forms (French's singular also for 0), Japanese one.
TEST_F(LanguageSwitchTest, MessagesWithACountUseTheLanguagesPluralForms)
{
    install(QStringLiteral("mhstrings.fr.po"), QStringLiteral("languages"));
    install(QStringLiteral("mhstrings.ja.po"), QStringLiteral("languages"));
    install(QStringLiteral("mhstrings.pot"), QString());
    start();
    const QString file = path(QStringLiteral("lines.txt"));
    // Saves the given texts as a text file and returns the warning up to its first comma, the part
    // with the count. The recorded questions are cleared first, so value(0) belongs to this save;
    // if no question came it gives an empty string and the comparison fails.
    const auto question = [&](std::vector<std::string> texts) {
        setTexts(std::move(texts));
        dialogs->saveAnswer = file;
        dialogs->lossySaveQuestions.clear();
        form->files().saveAs();
        return dialogs->lossySaveQuestions.value(0).section(QLatin1Char(','), 0, 0);
    };
    // The count is of strings that hold a line break, not of strings in the table: one has two
    // strings but counts 1, two counts 2.
    const std::vector<std::string> one{"a\nb", "c"};
    const std::vector<std::string> two{"a\nb", "c\nd"};
    EXPECT_EQ(question(one), QStringLiteral("1 string holds a line break"));
    EXPECT_EQ(question(two), QStringLiteral("2 strings hold a line break"));
    form->switchLanguage(QStringLiteral("fr"));
    EXPECT_EQ(question(one), QStringLiteral("1 chaîne contient un saut de ligne"));
    EXPECT_EQ(question(two), QStringLiteral("2 chaînes contiennent un saut de ligne"));
    EXPECT_EQ(form->ownPlural("tstringsform.rsasklinebreaks", 0).left(9),
              QStringLiteral("%1 chaîne"));
    form->switchLanguage(QStringLiteral("ja"));
    // Japanese has a single form, so the messages for 1 and 2 may differ in the number alone.
    // Writing 1 for 2 in the second must give the first.
    EXPECT_EQ(question(one), question(two).replace(QLatin1Char('2'), QLatin1Char('1')));
    form->switchLanguage(QStringLiteral("en"));
    EXPECT_EQ(question(one), QStringLiteral("1 string holds a line break"));
}

TEST_F(LanguageSwitchTest, StartUpLanguageFromTheCommandLineOrTheEnvironment)
{
    install(QStringLiteral("mhstrings.ja.po"), QStringLiteral("languages/ja"));
    install(QStringLiteral("mhstrings.fr.po"), QStringLiteral("languages"));
    {
        SCOPED_TRACE("--lang ja");
        // The arguments are handed over when the window is created, while the language is checked
        // after the start.
        create({QStringLiteral("--lang"), QStringLiteral("ja")});
        start();
        EXPECT_EQ(checks(), std::vector<bool>({false, true, false}));
        EXPECT_EQ(form->ui().LanguageMenu->title(), QStringLiteral("言語(&L)"));
        // The option's parameters are not loaded as files.
        EXPECT_TRUE(form->currentFile().isEmpty());
        EXPECT_TRUE(dialogs->errors.isEmpty());
    }
    {
        // Found under the first two letters only: reported, and checked, as "ja".
        SCOPED_TRACE("LANG=ja_JP.UTF-8");
        // Set before the window is created and left in place for the next block, where the option
        // has to win against it.
        qputenv("LANG", "ja_JP.UTF-8");
        create();
        start();
        EXPECT_EQ(checks(), std::vector<bool>({false, true, false}));
    }
    {
        SCOPED_TRACE("-l fr_CA beats LANG");
        // There is no catalogue for fr_CA, so the option also falls back to the first two letters
        // and finds fr.
        create({QStringLiteral("-l"), QStringLiteral("fr_CA")});
        start();
        EXPECT_EQ(checks(), std::vector<bool>({false, false, true}));
        EXPECT_EQ(form->ui().LanguageMenu->title(), QStringLiteral("&Langue"));
    }
}

TEST_F(LanguageSwitchTest, CompiledCatalogue)
{
#ifndef MHS_MSGFMT
    GTEST_SKIP() << "no msgfmt: gettext's tools are the Linux build's peers";
#else
    // This is gettext's usual folder layout. The language is given by the folder, so the file is
    // named after the executable without a language code.
    const QString folder = m_exeDir.filePath(QStringLiteral("locale/fr/LC_MESSAGES"));
    QDir().mkpath(folder);
    // execute waits for msgfmt and returns its exit code, or a negative number if it could not
    // run, so 0 means that the catalogue was written.
    ASSERT_EQ(QProcess::execute(QStringLiteral(MHS_MSGFMT),
                                {QStringLiteral("-o"),
                                 QDir(folder).filePath(m_base + QStringLiteral(".mo")),
                                 shipped(QStringLiteral("mhstrings.fr.po"))}),
              0);
    create();
    form->switchLanguage(QStringLiteral("fr"));
    EXPECT_EQ(checks(), std::vector<bool>({false, false, true}));
    EXPECT_EQ(form->ui().FileMenuItem->title(), QStringLiteral("&Fichier"));
    EXPECT_EQ(form->ui().aboutDialog->versionWord(), QStringLiteral("Version"));
#endif
}

TEST_F(LanguageSwitchTest, CataloguesTranslateEveryTemplateEntry)
{
    const std::optional<Catalogue> pot = Catalogue::load(shipped(QStringLiteral("mhstrings.pot")));
    ASSERT_TRUE(pot);
    create();
    const QList<WindowText> texts = translateInterface(form->interfaceTexts(), nullptr);
    // Texts that stay the same in a language: signs, and words it takes as they are.
    const std::map<QString, QSet<QString>> same = {
        {QStringLiteral("mhstrings.fr.po"),
         {QStringLiteral("tgotoform.oflabel.caption"), QStringLiteral("tgotoform.okbutton.caption"),
          QStringLiteral("ttexteditform.okbutton.caption"), QStringLiteral("aboutunit.rsversion"),
          QStringLiteral("tstringsform.englishmenuitem.caption"),
          QStringLiteral("tstringsform.japanesemenuitem.caption"),
          QStringLiteral("tstringsform.frenchmenuitem.caption"),
          QStringLiteral("tstringsform.rsscriptunicode")}},
        {QStringLiteral("mhstrings.ja.po"),
         {QStringLiteral("tgotoform.oflabel.caption"), QStringLiteral("tgotoform.okbutton.caption"),
          QStringLiteral("ttexteditform.okbutton.caption"),
          QStringLiteral("tstringsform.englishmenuitem.caption"),
          QStringLiteral("tstringsform.japanesemenuitem.caption"),
          QStringLiteral("tstringsform.frenchmenuitem.caption"),
          QStringLiteral("tstringsform.rsscriptunicode")}},
    };
    for (const auto &[name, unchanged] : same) {
        const std::optional<Catalogue> catalogue = Catalogue::load(shipped(name));
        ASSERT_TRUE(catalogue) << name.toStdString();
        for (const WindowText &text : texts) {
            const QString translated = catalogue->translate(text.identifier, text.english);
            // Looked up by identifier: an entry missing from the catalogue shows as English.
            const QString byIdentifierOnly = catalogue->translate(text.identifier, QString());
            EXPECT_FALSE(byIdentifierOnly.isEmpty())
                << name.toStdString() << " lacks " << text.identifier.toStdString();
            // Works both ways: a text left in English fails unless it is listed, and a listed text
            // fails once it is translated. The lists must therefore be kept in step with the
            // catalogues.
            EXPECT_EQ(translated == text.english, unchanged.contains(text.identifier))
                << name.toStdString() << " " << text.identifier.toStdString();
        }
    }
}

// The settings file on the window: the start-up read, the game directory and the font.
TEST_F(LanguageSwitchTest, StartUpWithoutSettingsFile)
{
    start();
    const QFont font = form->ui().grid->font();
    EXPECT_EQ(font.family(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(font.pointSize(), 9);
    EXPECT_FALSE(font.bold() || font.italic() || font.underline() || font.strikeOut());
    EXPECT_EQ(form->ui().grid->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(form->settings().fontDialogFont(), font);
    EXPECT_EQ(form->openDialogDirectory(), dir.path());
    // A start by itself must not create the settings file.
    EXPECT_FALSE(QFile::exists(iniPath()));

    // The current directory's vxdata folder, when there is one.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("vxdata")));
    create();
    start();
    EXPECT_EQ(form->openDialogDirectory(),
              dir.path() + QDir::separator() + QStringLiteral("vxdata"));
}

TEST_F(LanguageSwitchTest, StartUpFromTheSettingsFile)
{
    const QString game = path(QStringLiteral("game"));
    // The vxdata folder has to exist, because at start-up it is added to the directory only when
    // it is there.
    ASSERT_TRUE(QDir().mkpath(game + QStringLiteral("/vxdata")));
    // FontColour keeps red in its lowest byte, so 255 is read as QColor(255, 0, 0). A switch
    // counts as on when it is 1: StrikeThrough=1 takes effect, while Bold=true leaves the font as
    // it was.
    writeIni("[MHStrings]\nDirectory=" + game.toUtf8() +
             "\nFont=DejaVu Sans\nFontSize=14\nFontColour=255\nStrikeThrough=1\nBold=true\n");
    start();
    EXPECT_EQ(form->openDialogDirectory(), game + QDir::separator() + QStringLiteral("vxdata"));
    const QFont font = form->ui().grid->font();
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(font.pointSize(), 14);
    EXPECT_TRUE(font.strikeOut());
    EXPECT_FALSE(font.bold());
    EXPECT_EQ(form->ui().grid->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(form->settings().fontDialogFont(), font);

    // A file from the command line sets the directory; the settings' one is not consulted,
    // and the vxdata rule applies to the file's directory too.
    const QString other = path(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(other + QStringLiteral("/vxdata")));
    QFile text(other + QStringLiteral("/strings.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("one\r\n");
    // Closed explicitly so that the content is on disk before the window opens the file.
    text.close();
    create({text.fileName()});
    start();
    EXPECT_EQ(form->openDialogDirectory(), other + QDir::separator() + QStringLiteral("vxdata"));
}

TEST_F(LanguageSwitchTest, SetGameDirectory)
{
    create();
    SettingsDialogs &fake = settingsDialogs();
    start();
    // Read after the start, when the directory has been settled, so it is a sound value to compare
    // with after the cancelled dialog.
    const QString before = form->openDialogDirectory();
    form->ui().GameDirectoryMenuItem->trigger(); // cancelled
    EXPECT_EQ(form->openDialogDirectory(), before);
    EXPECT_FALSE(QFile::exists(iniPath()));

    // The folder is not created. Choosing it in the menu still leads to its vxdata subfolder,
    // while the settings keep the folder as chosen.
    const QString game = path(QStringLiteral("no-vxdata-here"));
    fake.directoryAnswer = game;
    form->ui().GameDirectoryMenuItem->trigger();
    EXPECT_EQ(form->openDialogDirectory(), game + QDir::separator() + QStringLiteral("vxdata"));
    EXPECT_EQ(Settings(iniPath()).directory(QString()), game);

    // At the next start the folder without vxdata is used as it is.
    create();
    start();
    EXPECT_EQ(form->openDialogDirectory(), game);
}

TEST_F(LanguageSwitchTest, FontDialogApplyCancelAndConfirm)
{
    // No size is given, so the default of 9 applies, and the check after Cancel can tell the
    // stored size from the applied 20.
    writeIni("[MHStrings]\nStrikeThrough=1\nFontColour=32768\n");
    create();
    SettingsDialogs &fake = settingsDialogs();
    start();
    const QFont started = form->ui().grid->font();

    QFont applied(QStringLiteral("DejaVu Serif"), 20);
    fake.applyFirst = applied;
    form->ui().ActionFont->trigger(); // Apply, then Cancel
    EXPECT_EQ(fake.openedOn, started);
    // Apply changes the grid at once and Cancel does not take it back, but the settings file is
    // written only when the dialog is confirmed.
    EXPECT_EQ(form->ui().grid->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(Settings(iniPath()).font().pointSize, 9);

    QFont chosen(QStringLiteral("DejaVu Sans Mono"), 11);
    chosen.setUnderline(true);
    // Without this the fake would apply the first font again before giving its answer.
    fake.applyFirst.reset();
    fake.fontAnswer = chosen;
    // The second way to the same dialog; the other calls in this test go through ActionFont.
    form->ui().FontItem->trigger();
    EXPECT_EQ(form->ui().grid->font().family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_TRUE(form->ui().grid->font().underline());
    FontSettings stored;
    stored.family = QStringLiteral("DejaVu Sans Mono");
    stored.pointSize = 11;
    stored.colour = 32768; // the colour is the grid's, which the dialog does not offer
    stored.underline = true;
    EXPECT_EQ(Settings(iniPath()).font(), stored);

    // The dialog opens next on the font chosen last.
    form->ui().ActionFont->trigger();
    EXPECT_EQ(fake.openedOn.family(), QStringLiteral("DejaVu Sans Mono"));
}

TEST_F(LanguageSwitchTest, UnwritableSettingsFileChangesNothing)
{
    create();
    SettingsDialogs &fake = settingsDialogs();
    // The start comes before the folder is made, so the window begins with ordinary defaults and
    // the errors counted below come from the two menu actions.
    start();
    // A folder where the file should be: it can be neither read nor written.
    ASSERT_TRUE(m_exeDir.mkdir(QStringLiteral("MHStrings.ini")));
    const QString before = form->openDialogDirectory();
    const QFont font = form->ui().grid->font();

    fake.directoryAnswer = path(QStringLiteral("game"));
    form->ui().GameDirectoryMenuItem->trigger();
    fake.fontAnswer = QFont(QStringLiteral("DejaVu Serif"), 30);
    form->ui().ActionFont->trigger();

    // One error for the directory and one for the font. The size is asserted because the loop
    // below would pass without checking anything if the list were empty.
    ASSERT_EQ(fake.errors.size(), 2);
    for (const QString &error : fake.errors)
        EXPECT_TRUE(error.contains(iniPath())) << error.toStdString();
    // A choice that cannot be stored is not taken over by the window, so what it shows and what
    // the next start would bring stay the same.
    EXPECT_EQ(form->openDialogDirectory(), before);
    EXPECT_EQ(form->ui().grid->font(), font);
}

} // namespace
} // namespace mhs::test
