/*
 * Sets the application's version and its name, which the About dialog shows as title.
 */
#include "application.h"

#include "mhstrings/version.h"

#include <QCoreApplication>

namespace mhs {

void setUpApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Murkhold String Editor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MHSTRINGS_VERSION));
}

} // namespace mhs
