#pragma once

#include "catalogue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mhs {

// A catalogue file and the language code it was found under: a catalogue found only under
// the first two letters of "ja_JP" reports "ja", and the template reports "en".
struct CatalogueLocation
{
    QString path;
    QString code;
};

struct FoundCatalogue
{
    Catalogue catalogue;
    QString code;
    QString path;
};

// The interface languages the window offers, in the Language menu's order.
const QStringList &interfaceLanguageCodes();

// The command-line arguments taken apart: the interface language options "-l CODE",
// "--lang CODE" and "--lang=CODE" (the first of them gives the code; "-l" without a code
// gives none) and the other arguments, in their order.
struct LanguageOptions
{
    std::optional<QString> code;
    QStringList otherArguments;
};
LanguageOptions splitLanguageOptions(const QStringList &arguments);

// The language to use when none is asked for: "-l CODE", "--lang CODE" or "--lang=CODE"
// among the arguments (the program's own path excluded), else the LANG variable without
// its ".encoding" and "@modifier" parts, else the locale name (such as "ja_JP").
QString automaticLanguageCode(const QStringList &arguments, const QString &langVariable,
                              const QString &localeName);

// A code that may name folders and files: letters, digits, "_" and "-" only, starting with
// a letter. Anything else ("../x", "a/b") is refused so that it cannot lead outside the
// catalogue folders.
bool isUsableLanguageCode(const QString &code);

// The existing catalogue files for the code, in the order they are tried, under the
// executable's directory and the installed data folder (<exe dir>/../share/mhstrings/languages):
// for the full code and then its first two letters, text catalogues before compiled ones,
// each in <code>/, languages/<code>/, languages/, locale/<code>/, locale/<code>/LC_MESSAGES/,
// locale/ and the directory itself, as "<base>.<code>.po" and, inside a code's folder, also
// "<base>.po". Last the template "<base>.pot", which restores English.
QList<CatalogueLocation> catalogueLocations(const QString &code, const QString &executableDir,
                                            const QString &baseName);

// The first of those locations that reads as a catalogue; nothing when none does.
std::optional<FoundCatalogue> findCatalogue(const QString &code, const QString &executableDir,
                                            const QString &baseName);

} // namespace mhs
