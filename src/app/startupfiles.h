#pragma once

#include <QString>
#include <QStringList>

namespace mhs {

// The command-line parameters that may name files to open: all of them except the interface
// language options "-l CODE", "--lang CODE" and "--lang=CODE".
// The reference table option "--reference FILE" ("--reference=FILE") is no candidate either.
QStringList startupFileCandidates(const QStringList &parameters);
// The FILE of the last "--reference FILE" or "--reference=FILE"; empty without one.
QString startupReference(const QStringList &parameters);

// The directory part of a path as given: without its trailing separator, except that a root
// ("/", "C:\") keeps it; empty when the path has no directory part.
QString directoryPart(const QString &path);

} // namespace mhs
