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

void readFileInPieces(const std::string &path, const std::function<void(std::string_view)> &piece,
                      std::size_t pieceSize)
{
    QFile file(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw FileError(message("Unable to open file", path, file.errorString()));
    std::string buffer(pieceSize, '\0');
    for (;;) {
        const qint64 got = file.read(buffer.data(), static_cast<qint64>(pieceSize));
        if (got < 0)
            throw FileError(message("Unable to open file", path, file.errorString()));
        if (got == 0)
            return;
        piece(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    }
}

struct AtomicFile::Impl
{
    explicit Impl(std::string target) : path(std::move(target)) {}

    std::string path;
    QSaveFile file;

    [[noreturn]] void fail(const QString &reason)
    {
        file.cancelWriting();
        throw FileError(message("Unable to create file", path, reason));
    }
};

AtomicFile::AtomicFile(const std::string &path) : d(std::make_unique<Impl>(path))
{
    // The bytes go to a temporary file beside the target, which replaces the target only
    // once everything has been written.
    d->file.setFileName(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
    if (!d->file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileError(message("Unable to create file", path, d->file.errorString()));
}

// QSaveFile discards its temporary file when it is destroyed uncommitted.
AtomicFile::~AtomicFile() = default;

void AtomicFile::write(std::string_view bytes)
{
    const qint64 size = static_cast<qint64>(bytes.size());
    if (size > 0 && d->file.write(bytes.data(), size) != size)
        d->fail(d->file.errorString());
}

void AtomicFile::commit()
{
    if (!d->file.commit())
        throw FileError(message("Unable to create file", d->path, d->file.errorString()));
}

void writeWholeFile(const std::string &path, std::string_view bytes)
{
    AtomicFile file(path);
    file.write(bytes);
    file.commit();
}

} // namespace mhs
