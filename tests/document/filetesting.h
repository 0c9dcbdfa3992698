#pragma once

#include "fileio.h"

#include <QTemporaryDir>

#include <functional>
#include <string>

namespace mhs {

// A name inside a test's temporary folder, in the UTF-8 the file layer takes.
inline std::string pathIn(const QTemporaryDir &dir, const char *name)
{
    return dir.filePath(QString::fromUtf8(name)).toStdString();
}

// The message of the FileError an action throws, or "no error".
inline std::string errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const FileError &error) {
        return error.what();
    }
    return "no error";
}

} // namespace mhs
