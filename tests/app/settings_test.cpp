/*
 * Checks how Settings reads and writes its ini file and how settingsFilePath chooses where that
 * file lives. The SettingsTest cases put raw bytes into a temporary folder, run Settings over
 * them, and compare the values returned or the bytes left on disk. Several write through a
 * Settings object and then read back through the same one, so setter and getter have to agree on
 * the stored form. The SettingsPlace cases need no ini content: they vary the state of an
 * executable folder and compare the path chosen with the one under the configuration folder.
 */
#include "fileio.h"
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mhs {
namespace {

// Gives each test a fresh temporary folder. The settings file does not exist in it until writeFile
// or a Settings setter creates it, which is how a test gets the missing-file case.
class SettingsTest : public ::testing::Test
{
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("MHStrings.ini")); }

    // Replaces the whole file. The bytes are flushed when the QFile closes at the end of the
    // function, so a Settings made afterwards sees them all. It returns void because ASSERT_TRUE
    // can't be used in a function that returns a value.
    void writeFile(const QByteArray &bytes) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file that can't be opened gives an empty array, the same as an empty file, so tests that
    // care about existence ask QFile::exists instead.
    QByteArray fileBytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

TEST_F(SettingsTest, ValueRulesForTextIntegerAndBoolean)
{
    writeFile("[MHStrings]\n"
              "Empty=\n"
              "Text=C:\\Games\\Murkhold\n"
              "Number=-42\n"
              "Spaced= 17 \n"
              "NotNumber=12abc\n"
              "Huge=99999999999\n"
              "One=1\n"
              "OneAndMore=1yes\n"
              "Zero=0\n"
              "True=true\n"
              "[Other]\n"
              "Missing=present only in another section\n");
    const Settings settings(path());
    // A key that is present but empty wins over the default. QString compares null and empty as
    // equal, so either one passes.
    EXPECT_EQ(settings.readString(QStringLiteral("Empty"), QStringLiteral("default")), QString());
    EXPECT_EQ(settings.readString(QStringLiteral("Text"), QString()),
              QStringLiteral("C:\\Games\\Murkhold"));
    EXPECT_EQ(settings.readString(QStringLiteral("Missing"), QStringLiteral("default")),
              QStringLiteral("default"));

    // The default 5 comes back for whatever isn't a whole number in range: "12abc" is not cut to
    // 12, and 99999999999 is beyond the 32-bit maximum of 2147483647. Blanks around 17 are
    // ignored. Unlike readString, an empty value counts as absent here.
    const struct
    {
        const char *key;
        int expected;
    } integers[] = {{"Number", -42}, {"Spaced", 17}, {"NotNumber", 5},
                    {"Huge", 5},     {"Empty", 5},   {"Missing", 5}};
    for (const auto &c : integers)
        EXPECT_EQ(settings.readInteger(QLatin1String(c.key), 5), c.expected) << c.key;

    // "1yes" is true, but the word "true" is false. Where the file decides, the default is the
    // opposite of the expected value, so returning the default by mistake would show. Empty and
    // missing keys are tried with both defaults, because there the default is the answer.
    const struct
    {
        const char *key;
        bool defaultValue;
        bool expected;
    } booleans[] = {{"One", false, true},    {"OneAndMore", false, true}, {"Zero", true, false},
                    {"True", true, false},   {"Empty", true, true},       {"Empty", false, false},
                    {"Missing", true, true}, {"Missing", false, false}};
    for (const auto &c : booleans)
        EXPECT_EQ(settings.readBool(QLatin1String(c.key), c.defaultValue), c.expected)
            << c.key << " default " << c.defaultValue;
}

TEST_F(SettingsTest, MissingFileReadsDefaultsAndIsNotCreated)
{
    const Settings settings(path());
    EXPECT_EQ(settings.font(), FontSettings());
    EXPECT_EQ(settings.font().family, QStringLiteral("Segoe UI"));
    EXPECT_EQ(settings.font().pointSize, 9);
    EXPECT_EQ(settings.directory(QStringLiteral("/work")), QStringLiteral("/work"));
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(SettingsTest, FontFromTheFile)
{
    writeFile("[mhstrings]\r\n"
              "font=\r\n"
              "FontSize=\r\n"
              "FontColour=16711935\r\n"
              "StrikeThrough=1\r\n"
              "Bold=true\r\n"
              "Italic=1\r\n");
    const FontSettings font = Settings(path()).font();
    // Present but empty: an empty family, not the default; sections and keys match in any case.
    EXPECT_EQ(font.family, QString());
    EXPECT_EQ(font.pointSize, 9);
    // 16711935 is 255 * 65536 + 255, that is 0xFF00FF.
    EXPECT_EQ(font.colour, 0xFF00FFu);
    EXPECT_TRUE(font.strikeThrough);
    EXPECT_TRUE(font.italic);
    // "Bold=true" reads as false under the same rule that readBool follows; only the keys given as
    // 1 are on.
    EXPECT_FALSE(font.bold);
    EXPECT_FALSE(font.underline);
}

TEST_F(SettingsTest, DamagedFontValuesCannotMakeAnUnusableGrid)
{
    for (const char *size : {"0", "-3", "201", "100000"}) {
        // Starting from a QByteArray makes + join text; two plain literals could not be added. The
        // colour -1 must come out as 0xFFFFFF, which is its low 24 bits.
        writeFile(QByteArray("[MHStrings]\nFontSize=") + size + "\nFontColour=-1\n");
        const FontSettings font = Settings(path()).font();
        EXPECT_EQ(font.pointSize, 9) << size;
        EXPECT_EQ(font.colour, 0xFFFFFFu);
    }
}

TEST_F(SettingsTest, WriteKeepsWhatItDoesNotKnow)
{
    writeFile("; kept comment\n"
              "[Window]\n"
              "Left=12\n"
              "\n"
              "[MHStrings]\n"
              "Directory=/old\n"
              "Extra=kept\n");
    Settings settings(path());
    // Italic and underline are left at their defaults, and the file must still gain explicit 0
    // lines for them.
    FontSettings font;
    font.family = QStringLiteral("Noto Sans");
    font.pointSize = 12;
    font.colour = 0x0000FF;
    font.strikeThrough = true;
    font.bold = true;
    settings.setFont(font);
    settings.setDirectory(QStringLiteral("/games/murkhold"));

    // Blank lines are the writer's own; every line and the order of the keys are kept.
    QList<QByteArray> lines = fileBytes().replace("\r\n", "\n").split('\n');
    lines.removeAll(QByteArray());
    // Directory changes where it stands, while the new font keys go after Extra, at the end of
    // their section. The colour 0x0000FF is written in decimal as 255.
    const QList<QByteArray> expected = {"; kept comment",
                                        "[Window]",
                                        "Left=12",
                                        "[MHStrings]",
                                        "Directory=/games/murkhold",
                                        "Extra=kept",
                                        "Font=Noto Sans",
                                        "FontSize=12",
                                        "FontColour=255",
                                        "Italic=0",
                                        "StrikeThrough=1",
                                        "Underline=0",
                                        "Bold=1"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(settings.font(), font);
}

TEST_F(SettingsTest, FirstWriteCreatesTheFileAndItsFolder)
{
    // Neither "config" nor the folder inside it exists yet, so the write has to make both levels
    // before the file.
    const QString nested = m_dir.filePath(QStringLiteral("config/MHStrings/MHStrings.ini"));
    Settings settings(nested);
    settings.setDirectory(QStringLiteral("/games"));
    EXPECT_TRUE(QFile::exists(nested));
    EXPECT_EQ(settings.directory(QString()), QStringLiteral("/games"));
}

TEST_F(SettingsTest, ValuesThatCouldBreakTheFileRoundTrip)
{
    // A line break in a value must not turn into a key of its own, nor lose the text.
    const QString odd = QStringLiteral("/games/two\nlines=injected");
    const QString padded = QStringLiteral("  padded  ");
    const QString unicode = QStringLiteral("/jeux/Ç日本");
    Settings settings(path());
    settings.writeString(QStringLiteral("Odd"), odd);
    settings.writeString(QStringLiteral("Padded"), padded);
    settings.writeString(QStringLiteral("Unicode"), unicode);
    EXPECT_EQ(settings.readString(QStringLiteral("Odd"), QString()), odd);
    EXPECT_EQ(settings.readString(QStringLiteral("lines"), QStringLiteral("none")),
              QStringLiteral("none"));
    EXPECT_EQ(settings.readString(QStringLiteral("Padded"), QString()), padded);
    EXPECT_EQ(settings.readString(QStringLiteral("Unicode"), QString()), unicode);
    EXPECT_TRUE(fileBytes().contains(unicode.toUtf8()));
}

TEST_F(SettingsTest, ReferencesKeyedByPathsOfAnyCharacters)
{
    writeFile("[MHStrings]\nDirectory=/games\n");
    // The names hold characters that mean something in an ini file, such as = ; # and brackets,
    // plus outer blanks and Cyrillic. None of these files is created, so references must also work
    // for paths that don't exist.
    const QStringList files = {
        m_dir.filePath(QStringLiteral("gtext_rus.dat")),
        m_dir.filePath(QStringLiteral("a=b;c #d [e].dat")),
        m_dir.filePath(QStringLiteral(" leading and trailing blanks .txt ")),
        m_dir.filePath(QStringLiteral("игра/текст.csv")),
    };
    Settings settings(path());
    for (const QString &file : files)
        settings.setReference(file, file + QStringLiteral(".en=1;#"));
    for (const QString &file : files)
        EXPECT_EQ(settings.reference(file), file + QStringLiteral(".en=1;#")) << file.toStdString();
    EXPECT_EQ(settings.reference(m_dir.filePath(QStringLiteral("other.dat"))), QString());
    EXPECT_EQ(settings.directory(QString()), QStringLiteral("/games"));
    // An empty reference removes the entry; the others stay.
    settings.setReference(files.at(1), QString());
    EXPECT_EQ(settings.reference(files.at(1)), QString());
    // %3D is the percent-encoded "=", so this looks for the key of "a=b;c #d [e].dat" in its
    // encoded form.
    EXPECT_FALSE(fileBytes().contains("a%3Db"));
    EXPECT_EQ(settings.reference(files.at(0)), files.at(0) + QStringLiteral(".en=1;#"));
}

// One file reached by any path finds its reference, which is kept by its absolute name. An
// entry of names relative to the folder it was written from (beside the settings file, or
// the game folder) is found by the file's full path and is then kept absolute.
TEST_F(SettingsTest, ReferencesAreFoundByAnyPathToTheFile)
{
    const QDir folder(m_dir.path());
    ASSERT_TRUE(folder.mkpath(QStringLiteral("game/sub")));
    // canonicalFilePath gives an empty string for a path that doesn't exist, so the folders are
    // made first, and the files before their own names are taken. Resolving links keeps the
    // comparisons valid where the temporary folder is itself reached through one.
    const QString game = QFileInfo(folder.filePath(QStringLiteral("game"))).canonicalFilePath();
    for (const char *name : {"game/gtext_rus.dat", "game/gtext_eng.dat", "gtext_kor.dat"}) {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString russian = game + QStringLiteral("/gtext_rus.dat");
    const QString english = game + QStringLiteral("/gtext_eng.dat");
    const QString korean =
        QFileInfo(folder.filePath(QStringLiteral("gtext_kor.dat"))).canonicalFilePath();

    // The first entry is relative to the game folder named by Directory, the second to the folder
    // of the settings file.
    writeFile(QStringLiteral("[MHStrings]\nDirectory=%1\n[References]\n"
                             "gtext_rus.dat=gtext_eng.dat\n"
                             "gtext_kor.dat=game/gtext_eng.dat\n")
                  .arg(game)
                  .toUtf8());
    Settings settings(path());
    EXPECT_EQ(settings.reference(game + QStringLiteral("/sub/../gtext_rus.dat")), english);
    EXPECT_EQ(settings.reference(korean), english);
    // The two lookups above have already rewritten the file: reading a reference through a
    // relative entry replaces that entry with absolute names.
    for (const QString &file : {russian, korean})
        EXPECT_TRUE(fileBytes().contains(file.toUtf8() + "=" + english.toUtf8()))
            << fileBytes().toStdString();
    // The leading line break ties the match to the start of a line; the absolute key also ends in
    // "gtext_rus.dat=".
    EXPECT_FALSE(fileBytes().contains("\ngtext_rus.dat=")) << fileBytes().toStdString();

    // Names given by any path are kept by the canonical ones.
    settings.setReference(game + QStringLiteral("/sub/../gtext_eng.dat"),
                          game + QStringLiteral("/./gtext_rus.dat"));
    EXPECT_EQ(settings.reference(english), russian);
    settings.setReference(game + QStringLiteral("/sub/../gtext_eng.dat"), QString());
    EXPECT_EQ(settings.reference(english), QString());
    // The two directions are separate entries: removing the one for the English file leaves the
    // Russian one in place.
    EXPECT_EQ(settings.reference(russian), english);
}

TEST_F(SettingsTest, UnwritablePlaceReportsThePathAndTheReason)
{
    // A plain file stands where a folder is needed, so creation fails whatever rights the user
    // has.
    writeFile("not a folder");
    const QString inside = path() + QStringLiteral("/MHStrings.ini");
    Settings settings(inside);
    try {
        settings.setDirectory(QStringLiteral("/games"));
        FAIL() << "no error";
    } catch (const FileError &error) {
        const QString message = QString::fromUtf8(error.what());
        // Only the start of the message is compared, since the reason after it depends on the
        // system.
        EXPECT_TRUE(message.startsWith(QStringLiteral("Unable to create file \"") + inside +
                                       QStringLiteral("\": ")))
            << error.what();
    }
    EXPECT_EQ(fileBytes(), QByteArray("not a folder"));
}

TEST_F(SettingsTest, UnreadableFileIsAnError)
{
    // A folder with the settings file's name exists but can't be read as a file. That must throw,
    // whereas a missing file quietly gives defaults.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("MHStrings.ini")));
    EXPECT_THROW(Settings(path()).font(), FileError);
}

TEST(SettingsPlace, BesideTheExecutableOrInTheUsersConfiguration)
{
    QTemporaryDir exe;
    QTemporaryDir config;
    EXPECT_EQ(settingsFilePath(exe.path(), config.path()),
              QDir(exe.path()).filePath(QStringLiteral("MHStrings.ini")));
    const QString missing = exe.filePath(QStringLiteral("no-such-folder"));
    EXPECT_EQ(settingsFilePath(missing, config.path()),
              QDir(config.path()).filePath(QStringLiteral("MHStrings/MHStrings.ini")));
}

// A folder whose mode bits allow writing yet which refuses a new file: what Program Files is
// to a user on Windows, and /proc to anyone here.
TEST(SettingsPlace, AFolderThatRefusesNewFilesIsNotUsed)
{
#ifdef _WIN32
    GTEST_SKIP() << "no folder refuses new files to every user on Windows";
#else
    QTemporaryDir config;
    // A missing folder would lead to the same result, so /proc must be known to exist for this to
    // test refusal.
    ASSERT_TRUE(QFileInfo(QStringLiteral("/proc")).isDir());
    EXPECT_EQ(settingsFilePath(QStringLiteral("/proc"), config.path()),
              QDir(config.path()).filePath(QStringLiteral("MHStrings/MHStrings.ini")));
#endif
}

TEST(SettingsPlace, ReadOnlyFolderThatHoldsTheFileKeepsIt)
{
    QTemporaryDir exe;
    QTemporaryDir config;
    const QString beside = QDir(exe.path()).filePath(QStringLiteral("MHStrings.ini"));
    // The execute bit on a folder allows looking up names inside it; without it the file could not
    // be found there.
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner;
    const auto writable = readOnly | QFile::WriteOwner;
    QFile(beside).open(QIODevice::WriteOnly);
    QFile::setPermissions(exe.path(), readOnly);
    EXPECT_EQ(settingsFilePath(exe.path(), config.path()), beside);
    // Removing a file needs write permission on its folder, so that is given back for a moment.
    QFile::setPermissions(exe.path(), writable);
    QFile::remove(beside);
    QFile::setPermissions(exe.path(), readOnly);
    // Some users, such as root, can write despite the mode bits. This has to be asked while the
    // folder is still read-only.
    const bool restricted = !QFileInfo(exe.path()).isWritable();
    const QString withoutFile = settingsFilePath(exe.path(), config.path());
    // Permissions are restored before the skip or the check, so that QTemporaryDir can delete the
    // folder on either way out.
    QFile::setPermissions(exe.path(), writable);
    if (!restricted)
        GTEST_SKIP() << "permissions do not restrict this user";
    EXPECT_EQ(withoutFile, QDir(config.path()).filePath(QStringLiteral("MHStrings/MHStrings.ini")));
}

} // namespace
} // namespace mhs
