#include "fileio.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <windows.h>

#include <accctrl.h>
#include <aclapi.h>
#include <io.h>
#include <shellapi.h>
#else
#include <unistd.h>
#endif

namespace mhs {

namespace {

std::string message(const char *what, const std::string &path, const char *reason)
{
    return std::string(what) + " \"" + path + "\": " + reason;
}

constexpr const char *NotRegular = "Not a regular file";

// The few system calls that differ between POSIX and Windows. Each returns -1 (or false)
// with errno set, so that every message gives the reason in the same words on both.
namespace sys {

struct Status
{
    bool regular = false;
    bool directory = false;
    bool link = false; // the path names a link (followed or not, as asked)
    std::uint64_t size = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool readOnly = false; // a file that refuses to be replaced whatever its folder allows
#ifdef _WIN32
    DWORD attributes = 0;
#else
    struct stat st;
#endif
};

#ifdef _WIN32

std::wstring wide(const std::string &utf8)
{
    if (utf8.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring text(std::size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text.data(), size);
    return text;
}

std::string narrow(const wchar_t *text, std::size_t length)
{
    if (length == 0)
        return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text, int(length), nullptr, 0, nullptr, nullptr);
    std::string bytes(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, int(length), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

// The C library's errno for a Windows error, so that strerror() words it as POSIX does.
void setErrno(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
        errno = ENOENT;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_CANNOT_MAKE:
        errno = EACCES;
        break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        errno = EEXIST;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        errno = ENOSPC;
        break;
    case ERROR_NOT_SAME_DEVICE:
        errno = EXDEV;
        break;
    case ERROR_FILENAME_EXCED_RANGE:
        errno = ENAMETOOLONG;
        break;
    case ERROR_DIRECTORY:
        errno = ENOTDIR;
        break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        errno = ENOMEM;
        break;
    default:
        errno = EIO;
        break;
    }
}

HANDLE handleOf(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// What a handle is: only a file on a disk is regular (not a console, NUL or a pipe).
bool statusOf(HANDLE handle, Status &status)
{
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        status.regular = false;
        return true;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) {
        setErrno(GetLastError());
        return false;
    }
    status.attributes = info.dwFileAttributes;
    status.directory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    status.readOnly = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    status.regular = !status.directory;
    status.size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    status.device = info.dwVolumeSerialNumber;
    status.inode = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    // Hundreds of nanoseconds since 1601.
    const std::uint64_t ticks = (std::uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                info.ftLastWriteTime.dwLowDateTime;
    status.modifiedSeconds = std::int64_t(ticks / 10000000) - 11644473600;
    status.modifiedNanoseconds = std::int64_t(ticks % 10000000) * 100;
    return true;
}

int openForReading(const std::string &path)
{
    const std::wstring name = wide(path);
    const int fd = _wopen(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0 && errno == EACCES) {
        // A folder cannot be opened as a file: say so as POSIX does.
        const DWORD attributes = GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            errno = EISDIR;
    }
    return fd;
}

bool statusOfDescriptor(int fd, Status &status)
{
    return statusOf(handleOf(fd), status);
}

// What the path names, through a link to what it leads to unless `followLink` is false (then
// a link is what is looked at). False with ENOENT when absent.
bool statusOfPath(const std::string &path, Status &status, bool followLink)
{
    const std::wstring name = wide(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // Devices such as NUL have no attributes to read, yet open.
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            HANDLE device = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
            if (device != INVALID_HANDLE_VALUE) {
                const bool known = statusOf(device, status);
                CloseHandle(device);
                return known;
            }
        }
        setErrno(error);
        return false;
    }
    status.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    HANDLE handle = CreateFileW(
        name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT),
        nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        setErrno(GetLastError());
        return false;
    }
    const bool known = statusOf(handle, status);
    CloseHandle(handle);
    if (known && status.link && !followLink)
        status.regular = status.directory = false;
    return known;
}

// The path a link leads to, as NTFS resolves it.
bool resolveLink(const std::string &path, std::string &resolved)
{
    HANDLE handle =
        CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        setErrno(GetLastError());
        return false;
    }
    std::wstring name(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(handle, name.data(), DWORD(name.size()),
                                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length >= name.size()) {
        name.resize(length + 1);
        length = GetFinalPathNameByHandleW(handle, name.data(), DWORD(name.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    const DWORD error = GetLastError();
    CloseHandle(handle);
    if (length == 0 || length >= name.size()) {
        setErrno(error);
        return false;
    }
    resolved = narrow(name.data(), length);
    return true;
}

// A new file never follows a link. Its access list is the folder's, inherited, which is
// what a mode stands for here.
int createExclusive(const std::string &path, int /*mode*/)
{
    return _wopen(wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}

// A private file is private by its folder's access list (the user's own profile), which it
// inherits.
int makePrivate(int)
{
    return 0;
}

// The replaced file's attributes (hidden, system, archive) and its access list; its owner
// only where the process holds the privilege to give a file away. A read-only file is never
// replaced, so that attribute is not copied.
void keepOwnerAndMode(int fd, const Status &existing, const std::string &replaced,
                      const std::string &temporary)
{
    PSID owner = nullptr;
    PSID group = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    std::wstring name = wide(replaced);
    if (GetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                              OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION |
                                  DACL_SECURITY_INFORMATION,
                              &owner, &group, &dacl, nullptr, &descriptor) == ERROR_SUCCESS) {
        if (SetSecurityInfo(handleOf(fd), SE_FILE_OBJECT,
                            OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION |
                                DACL_SECURITY_INFORMATION,
                            owner, group, dacl, nullptr) != ERROR_SUCCESS)
            SetSecurityInfo(handleOf(fd), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, dacl, nullptr);
        LocalFree(descriptor);
    }
    const DWORD kept =
        existing.attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                               FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (kept != 0)
        SetFileAttributesW(wide(temporary).c_str(), kept);
}

int syncToDisk(int fd)
{
    if (!FlushFileBuffers(handleOf(fd))) {
        setErrno(GetLastError());
        return -1;
    }
    return 0;
}

int closeDescriptor(int fd)
{
    return ::_close(fd);
}

// Replaces the target in one step, as rename() does on POSIX; the new name is on the disk
// before it returns.
int replaceFile(const char *from, const char *to)
{
    if (!MoveFileExW(wide(from).c_str(), wide(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        setErrno(GetLastError());
        return -1;
    }
    return 0;
}

int removePath(const std::string &path)
{
    if (!DeleteFileW(wide(path).c_str())) {
        setErrno(GetLastError());
        return -1;
    }
    return 0;
}

int makeFolder(const std::string &path)
{
    if (!CreateDirectoryW(wide(path).c_str(), nullptr)) {
        setErrno(GetLastError());
        return -1;
    }
    return 0;
}

bool isAbsolute(const std::string &path)
{
    const auto separator = [](char c) { return c == '/' || c == '\\'; };
    return (path.size() >= 2 && separator(path[0]) && separator(path[1])) ||
           (path.size() >= 3 && path[1] == ':' && separator(path[2]));
}

// Against the current folder, or the current folder of the drive a name such as "D:x" names.
bool absoluteOf(const std::string &path, std::string &absolute)
{
    const std::wstring name = wide(path.empty() ? std::string(".") : path);
    const DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    std::wstring full(size, L'\0');
    const DWORD length = size == 0 ? 0 : GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) {
        setErrno(GetLastError());
        return false;
    }
    absolute = narrow(full.data(), length);
    return true;
}

// Refuses a folder that is a link, no folder or another user's; null when it may hold
// private files. Its access list is left to the profile it sits in.
const char *privateFolderProblem(const std::string &path)
{
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        setErrno(GetLastError());
        return std::strerror(errno);
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return "Is a symbolic link";
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::strerror(ENOTDIR);
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    std::wstring name = wide(path);
    if (GetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                              nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return nullptr; // a file system that keeps no owners
    bool own = true;
    HANDLE token = nullptr;
    if (owner && OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        std::string buffer(size, '\0');
        if (size != 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
            const auto *user = reinterpret_cast<const TOKEN_USER *>(buffer.data());
            // A folder made by an administrator's process belongs to the Administrators group.
            own = EqualSid(owner, user->User.Sid) ||
                  IsWellKnownSid(owner, WinBuiltinAdministratorsSid);
        }
        CloseHandle(token);
    }
    LocalFree(descriptor);
    return own ? nullptr : "Not the user's own folder";
}

ssize_t readBytes(int fd, void *buffer, std::size_t size)
{
    return ::_read(fd, buffer, unsigned(std::min<std::size_t>(size, 1u << 30)));
}

ssize_t writeBytes(int fd, const void *buffer, std::size_t size)
{
    return ::_write(fd, buffer, unsigned(std::min<std::size_t>(size, 1u << 30)));
}

#else

void fill(const struct stat &st, Status &status)
{
    status.st = st;
    status.regular = S_ISREG(st.st_mode);
    status.directory = S_ISDIR(st.st_mode);
    status.size = std::uint64_t(st.st_size);
    status.device = std::uint64_t(st.st_dev);
    status.inode = std::uint64_t(st.st_ino);
    status.modifiedSeconds = std::int64_t(st.st_mtim.tv_sec);
    status.modifiedNanoseconds = std::int64_t(st.st_mtim.tv_nsec);
}

// O_NONBLOCK keeps the open of a FIFO from waiting for a writer; regular files ignore it.
int openForReading(const std::string &path)
{
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

bool statusOfDescriptor(int fd, Status &status)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    fill(st, status);
    return true;
}

bool statusOfPath(const std::string &path, Status &status, bool followLink)
{
    struct stat st;
    if ((followLink ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0)
        return false;
    fill(st, status);
    struct stat link;
    status.link = followLink ? ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)
                             : S_ISLNK(st.st_mode);
    return true;
}

bool resolveLink(const std::string &path, std::string &resolved)
{
    char *name = ::realpath(path.c_str(), nullptr);
    if (!name)
        return false;
    resolved = name;
    std::free(name);
    return true;
}

// The mode less the umask, as for any new file. O_EXCL never follows a link.
int createExclusive(const std::string &path, int mode)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  static_cast<mode_t>(mode));
}

// Exactly 0600, whatever the umask takes away.
int makePrivate(int fd)
{
    return ::fchmod(fd, 0600);
}

void ignoreFailure(int) {}

// Where the process may: only root gives a file away (a user may still keep its group), and
// some file systems hold no modes. The owner first, since a change of owner clears the
// set-user-ID bits.
void keepOwnerAndMode(int fd, const Status &existing, const std::string &, const std::string &)
{
    if (::fchown(fd, existing.st.st_uid, existing.st.st_gid) != 0)
        ignoreFailure(::fchown(fd, static_cast<uid_t>(-1), existing.st.st_gid));
    ignoreFailure(::fchmod(fd, existing.st.st_mode & 07777));
}

int syncToDisk(int fd)
{
    return ::fsync(fd);
}

int closeDescriptor(int fd)
{
    return ::close(fd);
}

int replaceFile(const char *from, const char *to)
{
    return ::rename(from, to);
}

int removePath(const std::string &path)
{
    return ::unlink(path.c_str());
}

int makeFolder(const std::string &path)
{
    return ::mkdir(path.c_str(), 0700);
}

bool isAbsolute(const std::string &path)
{
    return !path.empty() && path.front() == '/';
}

// The current folder and the path after it, as given: nothing resolved, no link followed.
bool absoluteOf(const std::string &path, std::string &absolute)
{
    std::string directory(256, '\0');
    while (!::getcwd(directory.data(), directory.size())) {
        if (errno != ERANGE)
            return false;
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
    absolute = directory + std::string(rest);
    return true;
}

// Refuses a folder that is a link, no folder or another user's, and closes it to others;
// null when it may hold private files.
const char *privateFolderProblem(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat link;
        return ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) ? "Is a symbolic link"
                                                                          : std::strerror(error);
    }
    const char *problem = nullptr;
    struct stat status;
    if (::fstat(fd, &status) != 0)
        problem = std::strerror(errno);
    else if (status.st_uid != ::geteuid())
        problem = "Not the user's own folder";
    else if ((status.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)
        problem = std::strerror(errno);
    ::close(fd);
    return problem;
}

ssize_t readBytes(int fd, void *buffer, std::size_t size)
{
    return ::read(fd, buffer, size);
}

ssize_t writeBytes(int fd, const void *buffer, std::size_t size)
{
    return ::write(fd, buffer, size);
}

#endif

} // namespace sys

// The reason to refuse a file that is not a regular one.
const char *notRegularReason(const sys::Status &status)
{
    return status.directory ? std::strerror(EISDIR) : NotRegular;
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            sys::closeDescriptor(m_fd);
    }
    Descriptor(Descriptor &&other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    // Closes now, for the caller to see the error; -1 with errno set on failure.
    int close()
    {
        const int result = sys::closeDescriptor(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

// Opens a regular file for reading and gives its size.
Descriptor openInput(const std::string &path, std::uint64_t &size)
{
    Descriptor fd(sys::openForReading(path));
    if (fd.get() < 0)
        throw FileError(message("Unable to open file", path, std::strerror(errno)));
    sys::Status status;
    if (!sys::statusOfDescriptor(fd.get(), status))
        throw FileError(message("Unable to open file", path, std::strerror(errno)));
    if (!status.regular)
        throw FileError(message("Unable to open file", path, notRegularReason(status)));
    size = status.size;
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

// How much an atomic write writes before it asks the disk to start on it.
constexpr std::uint64_t WriteOutStep = std::uint64_t(4) << 20;

#ifdef _WIN32
constexpr const char *Separators = "/\\";
#else
constexpr const char *Separators = "/";
#endif

std::string fileNamePart(const std::string &path)
{
    const std::size_t slash = path.find_last_of(Separators);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string directoryPart(const std::string &path)
{
    const std::size_t slash = path.find_last_of(Separators);
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

} // namespace

FileSystemCalls &fileSystemCalls()
{
    static FileSystemCalls calls{sys::readBytes, sys::writeBytes, sys::syncToDisk,
                                 sys::replaceFile};
    return calls;
}

std::string readWholeFile(const std::string &path)
{
    std::uint64_t size = 0;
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
    std::uint64_t size = 0;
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
            sys::removePath(temporary);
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

    void createTemporary(const std::string &directory, int mode)
    {
        // A name of its own beside the target, so that the rename stays on one file system.
        std::random_device seed;
        std::mt19937 random(seed());
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = directory + "/." + fileNamePart(replaced) + ".mhs" +
                                     std::to_string(random() % 1000000);
            const int descriptor = sys::createExclusive(name, mode);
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
    sys::Status existing;
    // A private file looks at the path itself: a link there is replaced, not followed.
    const bool exists = sys::statusOfPath(path, existing, !privateFile);
    if (!exists && errno != ENOENT)
        d->failWithErrno();
    // Writing over a device or a FIFO would replace it by a regular file.
    if (exists && !existing.regular && !(privateFile && existing.link))
        d->fail(notRegularReason(existing));
    // Windows refuses to replace a read-only file; said here, before anything is written.
    if (exists && existing.readOnly)
        d->fail(std::strerror(EACCES));
    d->replaced = path;
    if (privateFile) {
        d->createTemporary(directoryPart(path), 0600);
        if (sys::makePrivate(d->fd->get()) != 0)
            d->failWithErrno();
        return;
    }
    // The link stays and its target gets the new content.
    if (exists && existing.link && !sys::resolveLink(path, d->replaced))
        d->failWithErrno();
    d->createTemporary(directoryPart(d->replaced), 0666);
    if (exists)
        sys::keepOwnerAndMode(d->fd->get(), existing, d->replaced, d->temporary);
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
        sys::ignoreFailure(::sync_file_range(d->fd->get(), static_cast<off_t>(d->started),
                                             static_cast<off_t>(d->written - d->started),
                                             SYNC_FILE_RANGE_WRITE));
        d->started = d->written;
    }
#endif
}

void AtomicFile::commit()
{
    // On the disk before the rename, so that a crash leaves the old file or the new one.
    // EINVAL: a file system that keeps nothing to sync.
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
    sys::Status status;
    if (!sys::statusOfPath(path, status, true)) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        throw FileError(message("Unable to open file", path, std::strerror(errno)));
    }
    FileIdentity identity;
    identity.exists = true;
    identity.device = status.device;
    identity.inode = status.inode;
    identity.size = status.size;
    identity.modifiedSeconds = status.modifiedSeconds;
    identity.modifiedNanoseconds = status.modifiedNanoseconds;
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
    if (sys::isAbsolute(path))
        return path;
    std::string absolute;
    if (!sys::absoluteOf(path, absolute))
        throw FileError(message("Unable to open file", path, std::strerror(errno)));
    return absolute;
}

void makePrivateDirectory(const std::string &given)
{
    std::string path = given;
    // A trailing slash would make the open below follow a link.
    while (path.size() > 1 && std::strchr(Separators, path.back()))
        path.pop_back();
    const auto fail = [&](const char *reason) {
        throw FileError(message("Unable to create folder", path, reason));
    };
    for (std::size_t slash = path.find_first_of(Separators, 1); slash != std::string::npos;
         slash = path.find_first_of(Separators, slash + 1)) {
        const std::string parent = path.substr(0, slash);
        sys::Status status;
        // A drive ("C:") or a share cannot be made, only found.
        if (sys::statusOfPath(parent, status, true) && status.directory)
            continue;
        if (sys::makeFolder(parent) != 0 && errno != EEXIST)
            fail(std::strerror(errno));
    }
    if (sys::makeFolder(path) != 0 && errno != EEXIST)
        fail(std::strerror(errno));
    if (const char *problem = sys::privateFolderProblem(path))
        fail(problem);
}

void removeFile(const std::string &path)
{
    if (sys::removePath(path) != 0 && errno != ENOENT)
        throw FileError(message("Unable to remove file", path, std::strerror(errno)));
}

void writeWholeFile(const std::string &path, std::string_view bytes)
{
    AtomicFile file(path);
    file.write(bytes);
    file.commit();
}

std::vector<std::string> commandLineArguments(int argc, char *argv[])
{
#ifdef _WIN32
    int count = 0;
    wchar_t **wideArguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wideArguments) {
        std::vector<std::string> arguments;
        for (int i = 1; i < count; ++i)
            arguments.push_back(sys::narrow(wideArguments[i], std::wcslen(wideArguments[i])));
        LocalFree(wideArguments);
        return arguments;
    }
#endif
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

void useBinaryStandardStreams()
{
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
#endif
}

} // namespace mhs
