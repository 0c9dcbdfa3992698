/*
 * Works out which language the interface should use and which catalogue file on disk serves it.
 * The arguments, the LANG value and the locale name come in as parameters, so choosing a code
 * reads nothing from the environment itself. A code then becomes an ordered list of existing
 * files, and the first one that loads wins. The code ends up in folder and file names, so it is
 * checked before a path is built from it.
 */
#include "languagesearch.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

// The installed catalogues relative to the installed executable; the build sets it from
// its install directories.
#ifndef MHSTRINGS_INSTALLED_LANGUAGES
#define MHSTRINGS_INSTALLED_LANGUAGES "../share/mhstrings/languages"
#endif

namespace mhs {

namespace {

// A folder to search. Where isCodeFolder is true the folder already stands for one language, so a
// catalogue there may leave the code out of its name; elsewhere a bare name would not tell its
// language.
struct Place
{
    QString folder;
    bool isCodeFolder;
};

QList<Place> placesFor(const QString &code, const QString &executableDir)
{
    const QDir exe(executableDir);
    // cleanPath folds the ".." away, so /opt/bin gives /opt/share/mhstrings/languages with the
    // default define, and equal folders compare equal as text in catalogueLocations.
    const QDir data(QDir::cleanPath(exe.filePath(QStringLiteral(MHSTRINGS_INSTALLED_LANGUAGES))));
    return {
        {exe.filePath(code), true},
        {exe.filePath(QStringLiteral("languages/") + code), true},
        {exe.filePath(QStringLiteral("languages")), false},
        {exe.filePath(QStringLiteral("locale/") + code), true},
        {exe.filePath(QStringLiteral("locale/") + code + QStringLiteral("/LC_MESSAGES")), true},
        {exe.filePath(QStringLiteral("locale")), false},
        {exe.path(), false},
        {data.filePath(code), true},
        {data.path(), false},
    };
}

} // namespace

const QStringList &interfaceLanguageCodes()
{
    static const QStringList codes{QStringLiteral("en"), QStringLiteral("ja"),
                                   QStringLiteral("fr")};
    return codes;
}

LanguageOptions splitLanguageOptions(const QStringList &arguments)
{
    LanguageOptions options;
    auto take = [&options](const QString &code) {
        if (!options.code)
            options.code = code;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("-l") || argument == QLatin1String("--lang")) {
            // The word after the option is taken whatever it looks like, and a trailing "-l" ends
            // the loop without a code.
            if (++i < arguments.size())
                take(arguments.at(i));
            continue;
        }
        if (argument.startsWith(QLatin1String("--lang="))) {
            take(argument.mid(7));
            continue;
        }
        options.otherArguments.append(argument);
    }
    return options;
}

QString automaticLanguageCode(const QStringList &arguments, const QString &langVariable,
                              const QString &localeName)
{
    // An empty code, as from "--lang=", counts as not given and falls through to LANG.
    if (const std::optional<QString> option = splitLanguageOptions(arguments).code;
        option && !option->isEmpty())
        return *option;
    // "ja_JP.UTF-8" and "sr_RS@latin" name their language before the "." or "@".
    static const QRegularExpression suffix(QStringLiteral("[.@].*$"));
    if (const QString lang = QString(langVariable).remove(suffix); !lang.isEmpty())
        return lang;
    return localeName;
}

bool isUsableLanguageCode(const QString &code)
{
    static const QRegularExpression usable(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z][A-Za-z0-9_-]{0,31}")));
    return usable.match(code).hasMatch();
}

QList<CatalogueLocation> catalogueLocations(const QString &code, const QString &executableDir,
                                            const QString &baseName)
{
    QList<CatalogueLocation> found;
    if (!isUsableLanguageCode(code))
        return found;
    auto consider = [&found](const QString &path, const QString &foundCode) {
        if (QFileInfo(path).isFile() &&
            std::none_of(found.cbegin(), found.cend(),
                         [&path](const CatalogueLocation &l) { return l.path == path; }))
            found.append({path, foundCode});
    };

    QStringList codes{code};
    // "ja_JP" gives ja_JP, then ja; a two-letter code is not searched twice.
    if (code.size() > 2)
        codes.append(code.left(2));
    // The code is the outermost loop, so a compiled ja_JP catalogue in the last folder still comes
    // before a text one for ja in the first.
    for (const QString &c : codes) {
        for (const QLatin1String extension : {QLatin1String(".po"), QLatin1String(".mo")}) {
            for (const Place &place : placesFor(c, executableDir)) {
                const QDir folder(place.folder);
                consider(folder.filePath(baseName + QLatin1Char('.') + c + extension), c);
                if (place.isCodeFolder)
                    consider(folder.filePath(baseName + extension), c);
            }
        }
    }
    // The template carries no code in its name, so code folders are skipped and one pass is
    // enough. Asking for "en" with no English catalogue ends here.
    for (const Place &place : placesFor(code, executableDir)) {
        if (!place.isCodeFolder)
            consider(QDir(place.folder).filePath(baseName + QStringLiteral(".pot")),
                     QStringLiteral("en"));
    }
    return found;
}

std::optional<FoundCatalogue> findCatalogue(const QString &code, const QString &executableDir,
                                            const QString &baseName)
{
    // A damaged catalogue is passed over like a missing one.
    for (const CatalogueLocation &location : catalogueLocations(code, executableDir, baseName)) {
        if (std::optional<Catalogue> catalogue = Catalogue::load(location.path))
            return FoundCatalogue{std::move(*catalogue), location.code, location.path};
    }
    return std::nullopt;
}

} // namespace mhs
