#include "startupfiles.h"

#include "languagesearch.h"

#include <algorithm>

namespace mhs {

QStringList startupFileCandidates(const QStringList &parameters)
{
    return splitLanguageOptions(parameters).otherArguments;
}

QString directoryPart(const QString &path)
{
    qsizetype separator = path.lastIndexOf(QLatin1Char('/'));
#ifdef Q_OS_WIN
    separator = std::max(separator, path.lastIndexOf(QLatin1Char('\\')));
    if (separator < 0 && path.size() >= 2 && path.at(1) == QLatin1Char(':'))
        return path.left(2);
#endif
    if (separator < 0)
        return {};
    const QString directory = path.left(separator);
    if (directory.isEmpty())
        return path.left(1);
#ifdef Q_OS_WIN
    if (directory.size() == 2 && directory.at(1) == QLatin1Char(':'))
        return path.left(3);
#endif
    return directory;
}

} // namespace mhs
