#include "fileio.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

namespace mhs {

namespace {

std::string message(const char *what, const std::string &path, const QString &reason)
{
    return std::string(what) + " \"" + path + "\": " + reason.toStdString();
}

} // namespace

std::string readWholeFile(const std::string &path)
{
    QFile file(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw FileError(message("Unable to open file", path, file.errorString()));
    std::string bytes;
    const qint64 size = file.size();
    if (size > 0 && !file.isSequential()) {
        // One read into a block of the file's size.
        bytes.resize(static_cast<std::size_t>(size));
        const qint64 got = file.read(bytes.data(), size);
        if (got < 0)
            throw FileError(message("Unable to open file", path, file.errorString()));
        bytes.resize(static_cast<std::size_t>(got));
    } else {
        // Devices without a size (pipes, /proc files) are read to their end.
        const QByteArray all = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw FileError(message("Unable to open file", path, file.errorString()));
        bytes.assign(all.constData(), static_cast<std::size_t>(all.size()));
    }
    return bytes;
}

void writeWholeFile(const std::string &path, std::string_view bytes)
{
    // The bytes go to a temporary file beside the target, which replaces the target only
    // once everything has been written: a failure leaves the old file as it was.
    QSaveFile file(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(message("Unable to create file", path, file.errorString()));
    const qint64 size = static_cast<qint64>(bytes.size());
    if (size > 0 && file.write(bytes.data(), size) != size) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw FileError(message("Unable to create file", path, reason));
    }
    if (!file.commit())
        throw FileError(message("Unable to create file", path, file.errorString()));
}

} // namespace mhs
