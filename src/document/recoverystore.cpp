#include "recoverystore.h"

#include "fileio.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>

// A copy's file: a header of "key value" lines, each value with "\" and line feeds written
// as "\\" and "\n", up to an empty line; then the strings, each ended by a zero byte.
//
//   MHStrings recovery copy 1
//   file /home/ann/game/gtext_eng.dat
//   codepage 850
//   reference /home/ann/game/gtext_fra.dat
//   time 2027-01-01T00:10:00.000Z
//   strings 886
//
//   <strings>

namespace mhs {

namespace {

constexpr const char *Magic = "MHStrings recovery copy 1";
constexpr const char *CopySuffix = ".copy";
constexpr const char *LockSuffix = ".lock";
// Enough for the header of any copy: two paths and a few numbers.
constexpr std::size_t HeaderLimit = std::size_t(1) << 16;

QString nameOf(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string escaped(const std::string &value)
{
    std::string out;
    for (const char c : value) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string unescaped(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            ++i;
            out += value[i] == 'n' ? '\n' : value[i];
        } else {
            out += value[i];
        }
    }
    return out;
}

std::string header(const RecoveryInfo &info)
{
    return std::string(Magic) + "\nfile " + escaped(info.file) + "\ncodepage " +
           std::to_string(info.codePage) + "\nreference " + escaped(info.reference) + "\ntime " +
           info.time.toUTC().toString(Qt::ISODateWithMs).toStdString() + "\nstrings " +
           std::to_string(info.strings) + "\n\n";
}

// The header read from the start of a copy; the bytes after it in `rest`. Nothing for a file
// that is no copy or whose header is cut.
std::optional<RecoveryInfo> parseHeader(std::string_view bytes, std::string_view *rest = nullptr)
{
    const std::size_t end = bytes.find("\n\n");
    if (end == std::string_view::npos)
        return std::nullopt;
    std::string_view lines = bytes.substr(0, end + 1);
    RecoveryInfo info;
    bool first = true;
    while (!lines.empty()) {
        const std::size_t lineEnd = lines.find('\n');
        const std::string_view line = lines.substr(0, lineEnd);
        lines.remove_prefix(lineEnd + 1);
        if (first) {
            if (line != Magic)
                return std::nullopt;
            first = false;
            continue;
        }
        const std::size_t space = line.find(' ');
        const std::string_view key = line.substr(0, space);
        const std::string value =
            space == std::string_view::npos ? std::string() : unescaped(line.substr(space + 1));
        if (key == "file")
            info.file = value;
        else if (key == "codepage")
            info.codePage = QByteArray::fromStdString(value).toInt();
        else if (key == "reference")
            info.reference = value;
        else if (key == "time")
            info.time = QDateTime::fromString(QString::fromStdString(value), Qt::ISODateWithMs);
        else if (key == "strings")
            info.strings = QByteArray::fromStdString(value).toULongLong();
    }
    if (rest)
        *rest = bytes.substr(end + 2);
    return info;
}

RecoveredTable readCopy(const std::string &path)
{
    const std::string bytes = readWholeFile(path);
    std::string_view image;
    std::optional<RecoveryInfo> info = parseHeader(bytes, &image);
    if (!info)
        throw FileError("Unable to read file \"" + path + "\": Not a recovery copy");
    RecoveredTable table{std::move(*info), {}};
    table.texts.reserve(table.info.strings);
    while (!image.empty()) {
        const std::size_t zero = image.find('\0');
        table.texts.emplace_back(image.substr(0, zero));
        image.remove_prefix(zero == std::string_view::npos ? image.size() : zero + 1);
    }
    return table;
}

std::optional<RecoveryInfo> readHeader(const std::string &path)
{
    try {
        FilePieces pieces(path, HeaderLimit);
        return parseHeader(pieces.next());
    } catch (const FileError &) {
        return std::nullopt;
    }
}

std::unique_ptr<QLockFile> lockFor(const std::string &copyPath)
{
    const std::string base = copyPath.substr(0, copyPath.size() - std::strlen(CopySuffix));
    auto lock = std::make_unique<QLockFile>(nameOf(base + LockSuffix));
    // Only a dead owner makes a lock stale, never its age: a window may stay open for days.
    lock->setStaleLockTime(0);
    return lock;
}

std::string lockError(const std::string &path, QLockFile::LockError error)
{
    return "Unable to create file \"" + path + "\": " +
           (error == QLockFile::PermissionError ? std::strerror(EACCES) : "Unable to lock");
}

} // namespace

RecoveryStore::RecoveryStore(std::string directory) : m_directory(absolutePath(directory)) {}

RecoveryStore::~RecoveryStore() = default;

void RecoveryStore::claim()
{
    makePrivateDirectory(m_directory);
    // A name no other store holds: the lock is created only where none is.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const quint64 number = QRandomGenerator::global()->generate64();
        const std::string path =
            m_directory + '/' + QByteArray::number(number, 16).toStdString() + CopySuffix;
        std::unique_ptr<QLockFile> lock = lockFor(path);
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            m_path = path;
            return;
        }
        if (lock->error() != QLockFile::LockFailedError)
            throw FileError(lockError(path, lock->error()));
    }
    throw FileError(lockError(m_directory, QLockFile::LockFailedError));
}

void RecoveryStore::write(RecoveryInfo info, const std::vector<std::string> &image)
{
    const std::lock_guard<std::mutex> guard(m_mutex);
    if (m_path.empty())
        claim();
    if (!info.file.empty())
        info.file = absolutePath(info.file);
    if (!info.reference.empty())
        info.reference = absolutePath(info.reference);
    if (!info.time.isValid())
        info.time = QDateTime::currentDateTimeUtc();
    info.strings = 0;
    for (const std::string &piece : image)
        info.strings += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\0'));
    AtomicFile file(m_path, NewFile::Private);
    file.write(header(info));
    for (const std::string &piece : image)
        file.write(piece);
    file.commit();
}

bool RecoveryStore::exists() const
{
    const std::lock_guard<std::mutex> guard(m_mutex);
    return !m_path.empty() && fileIdentity(m_path).exists;
}

std::string RecoveryStore::path() const
{
    const std::lock_guard<std::mutex> guard(m_mutex);
    return m_path;
}

std::optional<RecoveredTable> RecoveryStore::read() const
{
    const std::lock_guard<std::mutex> guard(m_mutex);
    if (m_path.empty())
        return std::nullopt;
    try {
        return readCopy(m_path);
    } catch (const FileError &) {
        return std::nullopt;
    }
}

void RecoveryStore::remove()
{
    const std::lock_guard<std::mutex> guard(m_mutex);
    if (!m_path.empty())
        removeFile(m_path);
}

void RecoveryStore::adopt(DeadCopy copy)
{
    const std::lock_guard<std::mutex> guard(m_mutex);
    if (!m_path.empty() && m_path != copy.m_path)
        removeFile(m_path);
    // The lock held until now goes with its slot.
    m_lock = std::move(copy.m_lock);
    m_path = std::move(copy.m_path);
}

std::vector<RecoveryStore::DeadCopy> RecoveryStore::claimDeadCopies(const std::string &given)
{
    const std::string directory = absolutePath(given);
    if (!fileIdentity(directory).exists)
        return {};
    makePrivateDirectory(directory);
    // Links are skipped: a copy is a file of the folder's own.
    const QStringList names =
        QDir(nameOf(directory))
            .entryList({QStringLiteral("*") + QLatin1String(CopySuffix)},
                       QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    std::vector<DeadCopy> copies;
    for (const QString &name : names) {
        const std::string path = directory + '/' + QFile::encodeName(name).toStdString();
        std::unique_ptr<QLockFile> lock = lockFor(path);
        // Held by a living window, or a folder where no lock can be made.
        if (!lock->tryLock(0))
            continue;
        std::optional<RecoveryInfo> info = readHeader(path);
        if (!info)
            continue;
        copies.push_back(DeadCopy(path, std::move(*info), std::move(lock)));
    }
    std::stable_sort(copies.begin(), copies.end(), [](const DeadCopy &a, const DeadCopy &b) {
        return a.info().time < b.info().time;
    });
    return copies;
}

RecoveryStore::DeadCopy::DeadCopy(std::string path, RecoveryInfo info,
                                  std::unique_ptr<QLockFile> lock)
    : m_path(std::move(path)), m_info(std::move(info)), m_lock(std::move(lock))
{
}

RecoveryStore::DeadCopy::DeadCopy(DeadCopy &&) noexcept = default;
RecoveryStore::DeadCopy &RecoveryStore::DeadCopy::operator=(DeadCopy &&) noexcept = default;
RecoveryStore::DeadCopy::~DeadCopy() = default;

RecoveredTable RecoveryStore::DeadCopy::read() const
{
    return readCopy(m_path);
}

void RecoveryStore::DeadCopy::discard()
{
    removeFile(m_path);
    m_lock.reset();
}

} // namespace mhs
