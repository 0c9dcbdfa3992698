#include "recoverystore.h"

#include "fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
//
// An earlier build's copy: recovery.txt holds the string count, the code page and the file's
// name as the window had it (maybe relative), a line each; recovery.dat the strings, each ended
// by a zero byte, where empty strings at the end may have left only their terminators.

namespace mhs {

namespace {

constexpr const char *Magic = "MHStrings recovery copy 1";
constexpr const char *CopySuffix = ".copy";
constexpr const char *LockSuffix = ".lock";
constexpr const char *EarlierData = "recovery.dat";
constexpr const char *EarlierInfo = "recovery.txt";
constexpr const char *EarlierLock = "recovery.lock";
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

void appendStrings(std::string_view image, std::vector<std::string> &texts)
{
    while (!image.empty()) {
        const std::size_t zero = image.find('\0');
        texts.emplace_back(image.substr(0, zero));
        image.remove_prefix(zero == std::string_view::npos ? image.size() : zero + 1);
    }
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
    appendStrings(image, table.texts);
    return table;
}

std::optional<RecoveryInfo> readEarlierInfo(const std::string &path)
{
    std::string bytes;
    try {
        bytes = readWholeFile(path);
    } catch (const FileError &) {
        return std::nullopt;
    }
    const QList<QByteArray> lines = QByteArray::fromStdString(bytes).split('\n');
    bool countOk = false;
    bool codePageOk = false;
    RecoveryInfo info;
    info.strings = lines.value(0).toULongLong(&countOk);
    info.codePage = lines.value(1).toInt(&codePageOk);
    if (!countOk || !codePageOk)
        return std::nullopt;
    info.file = lines.value(2).toStdString();
    info.time = QFileInfo(nameOf(path)).lastModified().toUTC();
    return info;
}

RecoveredTable readEarlierCopy(const std::string &dataPath, const RecoveryInfo &info)
{
    RecoveredTable table{info, {}};
    table.texts.reserve(info.strings);
    appendStrings(readWholeFile(dataPath), table.texts);
    table.texts.resize(info.strings);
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
    writeClaimed(std::move(info), image);
}

void RecoveryStore::writeClaimed(RecoveryInfo info, const std::vector<std::string> &image)
{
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
    if (!copy.m_earlierInfoPath.empty()) {
        // Moved into the folder of copies: the earlier build's files go once it is there.
        const RecoveredTable table = copy.read();
        std::string image;
        for (const std::string &text : table.texts)
            (image += text) += '\0';
        writeClaimed(table.info, {image});
        copy.discard();
        return;
    }
    if (!m_path.empty() && m_path != copy.m_path)
        removeFile(m_path);
    // The lock held until now goes with its slot.
    m_lock = std::move(copy.m_lock);
    m_path = std::move(copy.m_path);
}

std::vector<RecoveryStore::DeadCopy> RecoveryStore::claimDeadCopies(const std::string &given)
{
    const std::string directory = absolutePath(given);
    std::vector<DeadCopy> copies;
    const std::string above =
        QFile::encodeName(QFileInfo(nameOf(directory)).absolutePath()).toStdString();
    const std::string earlierInfo = above + '/' + EarlierInfo;
    const std::string earlierData = above + '/' + EarlierData;
    if (QFileInfo(nameOf(earlierInfo)).isFile() && QFileInfo(nameOf(earlierData)).isFile()) {
        auto lock = std::make_unique<QLockFile>(nameOf(above + '/' + EarlierLock));
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            if (std::optional<RecoveryInfo> info = readEarlierInfo(earlierInfo))
                copies.push_back(
                    DeadCopy(earlierData, std::move(*info), std::move(lock), earlierInfo));
        }
    }
    if (!fileIdentity(directory).exists)
        return copies;
    makePrivateDirectory(directory);
    // Links are skipped: a copy is a file of the folder's own.
    const QStringList names =
        QDir(nameOf(directory))
            .entryList({QStringLiteral("*") + QLatin1String(CopySuffix)},
                       QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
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
                                  std::unique_ptr<QLockFile> lock, std::string earlierInfoPath)
    : m_path(std::move(path)), m_info(std::move(info)), m_lock(std::move(lock)),
      m_earlierInfoPath(std::move(earlierInfoPath))
{
}

RecoveryStore::DeadCopy::DeadCopy(DeadCopy &&) noexcept = default;
RecoveryStore::DeadCopy &RecoveryStore::DeadCopy::operator=(DeadCopy &&) noexcept = default;
RecoveryStore::DeadCopy::~DeadCopy() = default;

RecoveredTable RecoveryStore::DeadCopy::read() const
{
    return m_earlierInfoPath.empty() ? readCopy(m_path) : readEarlierCopy(m_path, m_info);
}

void RecoveryStore::DeadCopy::discard()
{
    // The description first: without it, the earlier build's strings are no copy.
    if (!m_earlierInfoPath.empty())
        removeFile(m_earlierInfoPath);
    removeFile(m_path);
    m_lock.reset();
}

} // namespace mhs
