#include "settings.h"

#include "fileio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

// SimpleIni as a header alone: its member definitions are compiled here, with ICU's
// converter, which the program links anyway.
#define SI_CONVERT_ICU
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <optional>

namespace mhs {

namespace {

const char *const section = "MHStrings";
const QString fileName = QStringLiteral("MHStrings.ini");

// Font sizes outside this range come from a damaged or hand-edited file; a grid drawn at
// thousands of points would make the editor unusable, so they read as the default.
constexpr int largestFontSize = 200;

// The file's contents for one operation. Multi-line values are on both ways, so that a
// value with a line break (a directory name may hold one) cannot become a second key.
class IniDocument
{
public:
    explicit IniDocument(const QString &path) : m_ini(true, false, true)
    {
        m_ini.SetSpaces(false);
        if (!QFileInfo::exists(path))
            return;
        const std::string bytes = readWholeFile(path.toStdString());
        // Refusing the file here keeps a later write from replacing what could not be read.
        if (m_ini.LoadData(bytes) < 0)
            throw FileError("Unable to open file \"" + path.toStdString() +
                            "\": not a readable settings file");
    }

    std::optional<QString> value(const QString &key, const char *inSection = section) const
    {
        const char *found = m_ini.GetValue(inSection, key.toUtf8().constData(), nullptr);
        if (!found)
            return std::nullopt;
        return QString::fromUtf8(found);
    }

    void setValue(const QString &key, const QString &value, const char *inSection = section)
    {
        m_ini.SetValue(inSection, key.toUtf8().constData(), value.toUtf8().constData());
    }

    QStringList keys(const char *inSection) const
    {
        CSimpleIniA::TNamesDepend names;
        m_ini.GetAllKeys(inSection, names);
        QStringList keys;
        for (const auto &name : names)
            keys.append(QString::fromUtf8(name.pItem));
        return keys;
    }

    void remove(const QString &key, const char *inSection)
    {
        m_ini.Delete(inSection, key.toUtf8().constData(), true);
    }

    void save(const QString &path) const
    {
        std::string bytes;
        m_ini.Save(bytes);
        // The user's configuration directory may not exist yet.
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeWholeFile(path.toStdString(), bytes);
    }

private:
    CSimpleIniA m_ini;
};

QString stringOf(const IniDocument &doc, const QString &key, const QString &defaultValue)
{
    return doc.value(key).value_or(defaultValue);
}

int integerOf(const IniDocument &doc, const QString &key, int defaultValue)
{
    const std::optional<QString> text = doc.value(key);
    if (!text)
        return defaultValue;
    bool ok = false;
    const int number = text->trimmed().toInt(&ok, 10);
    return ok ? number : defaultValue;
}

bool boolOf(const IniDocument &doc, const QString &key, bool defaultValue)
{
    const std::optional<QString> text = doc.value(key);
    if (!text || text->isEmpty())
        return defaultValue;
    return text->front() == QLatin1Char('1');
}

// The references live in a section of their own, keyed by the file's path. A path may hold
// the characters that end a key or start a comment: the key is the path percent-encoded.
const char *const referenceSection = "References";

QString referenceKey(const QString &file)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(file, "/\\:"));
}

// A name as the references keep it: absolute, with links, "." and ".." resolved where the
// file exists, so that one file opened by any path finds its entry.
QString canonicalPath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

struct OldReference
{
    QString key;
    QString reference;
};

// Entries written before the names were kept absolute hold them as typed, relative to the
// folder the editor ran in, which the file does not record. The folders it most likely was
// are tried in turn: the settings file's own (beside the program, where a started editor
// runs), the game folder the settings name, and the current one. `file` is canonical.
std::optional<OldReference> oldReference(const IniDocument &doc, const QString &settingsPath,
                                         const QString &file)
{
    QStringList folders{QFileInfo(settingsPath).absolutePath()};
    if (const auto game = doc.value(QStringLiteral("Directory")); game && !game->isEmpty())
        folders.append(*game);
    folders.append(QDir::currentPath());
    for (const QString &key : doc.keys(referenceSection)) {
        const QString typed = QUrl::fromPercentEncoding(key.toLatin1());
        if (!QFileInfo(typed).isRelative())
            continue;
        for (const QString &folder : folders) {
            const QDir base(folder);
            if (canonicalPath(base.filePath(typed)) != file)
                continue;
            const QString reference = doc.value(key, referenceSection).value_or(QString());
            return OldReference{key, canonicalPath(base.filePath(reference))};
        }
    }
    return std::nullopt;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

bool FontSettings::operator==(const FontSettings &other) const
{
    return family == other.family && pointSize == other.pointSize && colour == other.colour &&
           italic == other.italic && strikeThrough == other.strikeThrough &&
           underline == other.underline && bold == other.bold;
}

Settings::Settings(QString path) : m_path(std::move(path)) {}

QString Settings::readString(const QString &key, const QString &defaultValue) const
{
    return stringOf(IniDocument(m_path), key, defaultValue);
}

int Settings::readInteger(const QString &key, int defaultValue) const
{
    return integerOf(IniDocument(m_path), key, defaultValue);
}

bool Settings::readBool(const QString &key, bool defaultValue) const
{
    return boolOf(IniDocument(m_path), key, defaultValue);
}

void Settings::writeString(const QString &key, const QString &value)
{
    IniDocument doc(m_path);
    doc.setValue(key, value);
    doc.save(m_path);
}

QString Settings::directory(const QString &defaultValue) const
{
    return readString(QStringLiteral("Directory"), defaultValue);
}

void Settings::setDirectory(const QString &directory)
{
    writeString(QStringLiteral("Directory"), directory);
}

FontSettings Settings::font() const
{
    const IniDocument doc(m_path);
    const FontSettings defaults;
    FontSettings font;
    font.family = stringOf(doc, QStringLiteral("Font"), defaults.family);
    font.pointSize = integerOf(doc, QStringLiteral("FontSize"), defaults.pointSize);
    if (font.pointSize < 1 || font.pointSize > largestFontSize)
        font.pointSize = defaults.pointSize;
    // Only the three colour bytes mean anything; higher bits are dropped.
    font.colour =
        static_cast<std::uint32_t>(integerOf(doc, QStringLiteral("FontColour"), 0)) & 0xFFFFFFu;
    font.italic = boolOf(doc, QStringLiteral("Italic"), defaults.italic);
    font.strikeThrough = boolOf(doc, QStringLiteral("StrikeThrough"), defaults.strikeThrough);
    font.underline = boolOf(doc, QStringLiteral("Underline"), defaults.underline);
    font.bold = boolOf(doc, QStringLiteral("Bold"), defaults.bold);
    return font;
}

void Settings::setFont(const FontSettings &font)
{
    IniDocument doc(m_path);
    doc.setValue(QStringLiteral("Font"), font.family);
    doc.setValue(QStringLiteral("FontSize"), QString::number(font.pointSize));
    doc.setValue(QStringLiteral("FontColour"), QString::number(font.colour & 0xFFFFFFu));
    doc.setValue(QStringLiteral("Italic"), boolText(font.italic));
    doc.setValue(QStringLiteral("StrikeThrough"), boolText(font.strikeThrough));
    doc.setValue(QStringLiteral("Underline"), boolText(font.underline));
    doc.setValue(QStringLiteral("Bold"), boolText(font.bold));
    doc.save(m_path);
}

QString Settings::reference(const QString &file) const
{
    const QString canonical = canonicalPath(file);
    IniDocument doc(m_path);
    if (auto found = doc.value(referenceKey(canonical), referenceSection))
        return *found;
    const std::optional<OldReference> old = oldReference(doc, m_path, canonical);
    if (!old)
        return QString();
    // The old entry is read once: it is kept from now on by the absolute names.
    doc.remove(old->key, referenceSection);
    doc.setValue(referenceKey(canonical), old->reference, referenceSection);
    try {
        doc.save(m_path);
    } catch (const FileError &) {
        // A settings file that cannot be written still gives the reference.
    }
    return old->reference;
}

void Settings::setReference(const QString &file, const QString &reference)
{
    IniDocument doc(m_path);
    const QString key = referenceKey(canonicalPath(file));
    if (reference.isEmpty())
        doc.remove(key, referenceSection);
    else
        doc.setValue(key, canonicalPath(reference), referenceSection);
    doc.save(m_path);
}

// Whether a file can be made in the folder, tried: isWritable() reads the mode bits alone,
// while a folder under Program Files refuses through its access list, and /proc refuses root.
bool canCreateFilesIn(const QString &dir)
{
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".MHStrings-XXXXXX")));
    return probe.open();
}

QString settingsFilePath(const QString &executableDir, const QString &configDir)
{
    const QString besideExecutable = QDir(executableDir).filePath(fileName);
    if (QFileInfo::exists(besideExecutable) || canCreateFilesIn(executableDir))
        return besideExecutable;
    return QDir(configDir).filePath(QStringLiteral("MHStrings/") + fileName);
}

QString settingsFilePath()
{
    QString configDir;
#ifdef Q_OS_WIN
    // The roaming profile, where Windows keeps a user's settings.
    configDir = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
#endif
    if (configDir.isEmpty())
        configDir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return settingsFilePath(QCoreApplication::applicationDirPath(), configDir);
}

} // namespace mhs
