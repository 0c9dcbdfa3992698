/*
 * Sorts command-line parameters into files to open and a reference table, and cuts the directory
 * out of a path by text alone, without touching the disk.
 */
#include "startupfiles.h"

#include "languagesearch.h"

#include <algorithm>
#include <utility>

namespace mhs {

namespace {

const QString referenceOption = QStringLiteral("--reference");

// The parameters without the reference options, and the last option's file.
std::pair<QStringList, QString> splitReferenceOption(const QStringList &parameters)
{
    QStringList others;
    QString reference;
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        const QString &parameter = parameters.at(i);
        if (parameter == referenceOption) {
            // The extra step of i consumes the file, keeping it out of the others; a trailing
            // option without one leaves an earlier reference standing.
            if (i + 1 < parameters.size())
                reference = parameters.at(++i);
        } else if (parameter.startsWith(referenceOption + QLatin1Char('='))) {
            // The 1 skips the equals sign; nothing after it gives an empty reference, replacing
            // any earlier one.
            reference = parameter.mid(referenceOption.size() + 1);
        } else {
            others.append(parameter);
        }
    }
    return {others, reference};
}

} // namespace

QStringList startupFileCandidates(const QStringList &parameters)
{
    return splitLanguageOptions(splitReferenceOption(parameters).first).otherArguments;
}

QString startupReference(const QStringList &parameters)
{
    return splitReferenceOption(splitLanguageOptions(parameters).otherArguments).second;
}

QString directoryPart(const QString &path)
{
    qsizetype separator = path.lastIndexOf(QLatin1Char('/'));
#ifdef Q_OS_WIN
    separator = std::max(separator, path.lastIndexOf(QLatin1Char('\\')));
    // "C:a.dat" is relative to the drive's current directory, so "C:" is its directory part.
    if (separator < 0 && path.size() >= 2 && path.at(1) == QLatin1Char(':'))
        return path.left(2);
#endif
    if (separator < 0)
        return {};
    const QString directory = path.left(separator);
    // For "/a.dat" the separator is at 0; an empty result would mean no directory.
    if (directory.isEmpty())
        return path.left(1);
#ifdef Q_OS_WIN
    // "C:\a.dat" is cut to "C:", which names a different directory than "C:\".
    if (directory.size() == 2 && directory.at(1) == QLatin1Char(':'))
        return path.left(3);
#endif
    return directory;
}

} // namespace mhs
