#include "fileio.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mhs {

namespace {

std::string message(const char *what, const std::string &path, const char *reason)
{
    return std::string(what) + " \"" + path + "\": " + reason;
}

constexpr const char *NotRegular = "Not a regular file";

// The reason to refuse a file that is not a regular one.
const char *notRegularReason(const struct stat &status)
{
    return S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : NotRegular;
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(Descriptor &&other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    // Closes now, for the caller to see the error; -1 with errno set on failure.
    int close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

// Opens a regular file for reading and gives its size. O_NONBLOCK keeps the open of a FIFO
// from waiting for a writer; regular files ignore it.
Descriptor openInput(const std::string &path, off_t &size)
{
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        throw FileError(message("Unable to open file", path, std::strerror(errno)));
    struct stat status;
    if (::fstat(fd.get(), &status) != 0)
        throw FileError(message("Unable to open file", path, std::strerror(errno)));
    if (!S_ISREG(status.st_mode))
        throw FileError(message("Unable to open file", path, notRegularReason(status)));
    size = status.st_size;
    return fd;
}

// Reads up to `size` bytes; fewer only at the end of the file. Throws on a read error.
std::size_t readSome(const Descriptor &fd, char *buffer, std::size_t size, const std::string &path)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = fileSystemCalls().read(fd.get(), buffer + done, size - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw FileError(message("Unable to read file", path, std::strerror(errno)));
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void ignoreFailure(int) {}

// How much an atomic write writes before it asks the disk to start on it.
constexpr std::uint64_t WriteOutStep = std::uint64_t(4) << 20;

std::string fileNamePart(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string directoryPart(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

FileSystemCalls &fileSystemCalls()
{
    static FileSystemCalls calls{::read, ::write, ::fsync, ::rename};
    return calls;
}

std::string readWholeFile(const std::string &path)
{
    off_t size = 0;
    const Descriptor fd = openInput(path, size);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    bytes.resize(readSome(fd, bytes.data(), bytes.size(), path));
    return bytes;
}

struct FilePieces::Impl
{
    Impl(const std::string &path, std::size_t pieceSize)
        : path(path), fd(openInput(path, size)), pieceSize(pieceSize)
    {
        left = static_cast<std::size_t>(size);
        buffer.resize(std::min(pieceSize, left));
    }

    std::string path;
    off_t size = 0;
    Descriptor fd;
    std::size_t pieceSize;
    std::size_t left = 0; // of the size the file had when opened
    std::string buffer;
};

FilePieces::FilePieces(const std::string &path, std::size_t pieceSize)
    : d(std::make_unique<Impl>(path, pieceSize))
{
}

FilePieces::~FilePieces() = default;

std::string_view FilePieces::next()
{
    if (d->left == 0)
        return {};
    const std::size_t got =
        readSome(d->fd, d->buffer.data(), std::min(d->pieceSize, d->left), d->path);
    // A file that shrank meanwhile ends where its bytes do.
    d->left = got == 0 ? 0 : d->left - got;
    return std::string_view(d->buffer.data(), got);
}

void readFileInPieces(const std::string &path, const std::function<void(std::string_view)> &piece,
                      std::size_t pieceSize)
{
    FilePieces pieces(path, pieceSize);
    for (std::string_view bytes = pieces.next(); !bytes.empty(); bytes = pieces.next())
        piece(bytes);
}

struct AtomicFile::Impl
{
    explicit Impl(std::string target) : path(std::move(target)) {}
    ~Impl()
    {
        fd.reset();
        if (!temporary.empty())
            ::unlink(temporary.c_str());
    }

    std::string path;      // as given, for the messages
    std::string temporary; // beside the file replaced; empty once renamed
    std::string replaced;  // the path renamed over: `path` with a symbolic link resolved
    std::unique_ptr<Descriptor> fd;
    // Bytes written, and those whose write-out to the disk has been started.
    std::uint64_t written = 0;
    std::uint64_t started = 0;

    [[noreturn]] void fail(const char *reason) const
    {
        throw FileError(message("Unable to create file", path, reason));
    }
    [[noreturn]] void failWithErrno() const { fail(std::strerror(errno)); }

    void createTemporary(const std::string &directory, mode_t mode)
    {
        // A name of its own beside the target, so that the rename stays on one file system.
        std::random_device seed;
        std::mt19937 random(seed());
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = directory + "/." + fileNamePart(replaced) + ".mhs" +
                                     std::to_string(random() % 1000000);
            // The mode less the umask, as for any new file. O_EXCL never follows a link.
            const int descriptor =
                ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (descriptor >= 0) {
                fd = std::make_unique<Descriptor>(descriptor);
                temporary = name;
                return;
            }
            if (errno != EEXIST)
                failWithErrno();
        }
        failWithErrno();
    }
};

AtomicFile::AtomicFile(const std::string &path, NewFile kind) : d(std::make_unique<Impl>(path))
{
    const bool privateFile = kind == NewFile::Private;
    struct stat existing;
    // A private file looks at the path itself: a link there is replaced, not followed.
    const bool exists =
        (privateFile ? ::lstat(path.c_str(), &existing) : ::stat(path.c_str(), &existing)) == 0;
    if (!exists && errno != ENOENT)
        d->failWithErrno();
    // Writing over a device or a FIFO would replace it by a regular file.
    if (exists && !S_ISREG(existing.st_mode) && !(privateFile && S_ISLNK(existing.st_mode)))
        d->fail(notRegularReason(existing));
    d->replaced = path;
    if (privateFile) {
        d->createTemporary(directoryPart(path), 0600);
        // Exactly 0600, whatever the umask takes away.
        if (::fchmod(d->fd->get(), 0600) != 0)
            d->failWithErrno();
        return;
    }
    struct stat link;
    if (exists && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        // The link stays and its target gets the new content.
        char *resolved = ::realpath(path.c_str(), nullptr);
        if (!resolved)
            d->failWithErrno();
        d->replaced = resolved;
        std::free(resolved);
    }
    // 0666 less the umask, as for any new file.
    d->createTemporary(directoryPart(d->replaced), 0666);
    if (exists) {
        // Where the process may: only root gives a file away (a user may still keep its
        // group), and some file systems hold no modes. The owner first, since a change of
        // owner clears the set-user-ID bits.
        const int fd = d->fd->get();
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0)
            ignoreFailure(::fchown(fd, static_cast<uid_t>(-1), existing.st_gid));
        ignoreFailure(::fchmod(fd, existing.st_mode & 07777));
    }
}

AtomicFile::~AtomicFile() = default;

void AtomicFile::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t done = fileSystemCalls().write(d->fd->get(), bytes.data(), bytes.size());
        if (done < 0) {
            if (errno == EINTR)
                continue;
            d->failWithErrno();
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
        d->written += static_cast<std::uint64_t>(done);
    }
#ifdef SYNC_FILE_RANGE_WRITE
    // The disk starts on what is written while the rest is still being made, so that the
    // flush before the rename waits for the last few megabytes only.
    if (d->written - d->started >= WriteOutStep) {
        ignoreFailure(::sync_file_range(d->fd->get(), static_cast<off_t>(d->started),
                                        static_cast<off_t>(d->written - d->started),
                                        SYNC_FILE_RANGE_WRITE));
        d->started = d->written;
    }
#endif
}

void AtomicFile::commit()
{
    // On the disk before the rename, so that a crash leaves the old file or the new one.
    if (fileSystemCalls().fsync(d->fd->get()) != 0 && errno != EINVAL)
        d->failWithErrno();
    if (d->fd->close() != 0)
        d->failWithErrno();
    d->fd.reset();
    if (fileSystemCalls().rename(d->temporary.c_str(), d->replaced.c_str()) != 0)
        d->failWithErrno();
    d->temporary.clear();
}

bool FileIdentity::operator==(const FileIdentity &other) const
{
    return exists == other.exists && device == other.device && inode == other.inode &&
           size == other.size && modifiedSeconds == other.modifiedSeconds &&
           modifiedNanoseconds == other.modifiedNanoseconds;
}

FileIdentity fileIdentity(const std::string &path)
{
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        throw FileError(message("Unable to open file", path, std::strerror(errno)));
    }
    FileIdentity identity;
    identity.exists = true;
    identity.device = static_cast<std::uint64_t>(status.st_dev);
    identity.inode = static_cast<std::uint64_t>(status.st_ino);
    identity.size = static_cast<std::uint64_t>(status.st_size);
    identity.modifiedSeconds = static_cast<std::int64_t>(status.st_mtim.tv_sec);
    identity.modifiedNanoseconds = static_cast<std::int64_t>(status.st_mtim.tv_nsec);
    return identity;
}

FileChange fileChangeSince(const FileIdentity &remembered, const FileIdentity &now)
{
    if (remembered.exists && !now.exists)
        return FileChange::Deleted;
    return remembered == now ? FileChange::None : FileChange::Changed;
}

std::string absolutePath(const std::string &path)
{
    if (!path.empty() && path.front() == '/')
        return path;
    std::string directory(256, '\0');
    while (!::getcwd(directory.data(), directory.size())) {
        if (errno != ERANGE)
            throw FileError(message("Unable to open file", path, std::strerror(errno)));
        directory.resize(directory.size() * 2);
    }
    directory.resize(std::strlen(directory.c_str()));
    std::string_view rest = path;
    while (rest.size() >= 2 && rest.substr(0, 2) == "./")
        rest.remove_prefix(2);
    if (rest == ".")
        rest = {};
    if (directory.back() != '/' && !rest.empty())
        directory += '/';
    return directory + std::string(rest);
}

void makePrivateDirectory(const std::string &given)
{
    std::string path = given;
    // A trailing slash would make the open below follow a link.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const auto fail = [&](const char *reason) {
        throw FileError(message("Unable to create folder", path, reason));
    };
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        if (::mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST)
            fail(std::strerror(errno));
    }
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        fail(std::strerror(errno));
    const Descriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0) {
        struct stat link;
        fail(::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) ? "Is a symbolic link"
                                                                        : std::strerror(errno));
    }
    struct stat status;
    if (::fstat(folder.get(), &status) != 0)
        fail(std::strerror(errno));
    if (status.st_uid != ::geteuid())
        fail("Not the user's own folder");
    if ((status.st_mode & 077) != 0 && ::fchmod(folder.get(), 0700) != 0)
        fail(std::strerror(errno));
}

void removeFile(const std::string &path)
{
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        throw FileError(message("Unable to remove file", path, std::strerror(errno)));
}

void writeWholeFile(const std::string &path, std::string_view bytes)
{
    AtomicFile file(path);
    file.write(bytes);
    file.commit();
}

} // namespace mhs
