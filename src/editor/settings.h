#pragma once

#include <QString>

#include <cstdint>

namespace mhs {

// The grid font as the settings file keeps it: plain values, so that reading and writing
// it needs no Gui. The colour is packed red in the low byte, then green, then blue.
struct FontSettings
{
    QString family = QStringLiteral("Segoe UI");
    int pointSize = 9;
    std::uint32_t colour = 0;
    bool italic = false;
    bool strikeThrough = false;
    bool underline = false;
    bool bold = false;

    bool operator==(const FontSettings &other) const;
};

// The settings file MHStrings.ini, section "MHStrings". Holds only the file's path: every
// read opens, reads and closes the file, every write rewrites it whole through a temporary
// file, keeping the sections and keys it does not know. A missing file reads as empty and
// is created by the first write. Failures throw FileError with the path and the reason.
class Settings
{
public:
    explicit Settings(QString path);

    const QString &path() const { return m_path; }

    // A present key yields its value, an empty one included; only a missing one the default.
    QString readString(const QString &key, const QString &defaultValue) const;
    // A value that is not a decimal integer yields the default.
    int readInteger(const QString &key, int defaultValue) const;
    // True only when the first character is "1"; an empty or missing value is the default.
    bool readBool(const QString &key, bool defaultValue) const;

    void writeString(const QString &key, const QString &value);

    // "Directory", the game directory.
    QString directory(const QString &defaultValue) const;
    void setDirectory(const QString &directory);

    // "Font", "FontSize", "FontColour", "Italic", "StrikeThrough", "Underline", "Bold",
    // read in one opening and written in this order in one write.
    FontSettings font() const;
    void setFont(const FontSettings &font);

    // The reference table kept with a file, in section "References"; empty for none. An
    // empty reference removes the file's entry. Both names are kept absolute and canonical,
    // so that the file finds its reference by any path; an entry of relative names, as
    // older versions wrote them, is read once and then kept absolute.
    QString reference(const QString &file) const;
    void setReference(const QString &file, const QString &reference);

private:
    QString m_path;
};

// Where MHStrings.ini lives: beside the executable when that directory already holds the
// file or a file can really be made there (tried), else in the user's configuration
// directory (configDir/MHStrings: %APPDATA% on Windows), so that an installed editor in a
// read-only directory can still keep its settings.
QString settingsFilePath(const QString &executableDir, const QString &configDir);
// The same for the running program.
QString settingsFilePath();

} // namespace mhs
