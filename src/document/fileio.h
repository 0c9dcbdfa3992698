#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace mhs {

// A file that could not be read or written; the message names the path and the reason.
class FileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Paths are the bytes the system takes: a name that is not UTF-8 is opened as it is. On
// Windows they are UTF-8, opened through the wide-character calls.

// The whole file in one read. Only a regular file is read, as much as its size said when it
// was opened (a device such as /dev/zero would never end). Throws FileError
// "Unable to open file "<path>": <reason>" or, for a failure part-way,
// "Unable to read file "<path>": <reason>".
std::string readWholeFile(const std::string &path);
// The whole file in consecutive pieces of at most `pieceSize` bytes, for a reader that needs
// no more than a piece at a time. Throws FileError as readWholeFile. A quarter of a megabyte
// by default: a piece that is walked right after its read is then still in the processor's
// cache.
inline constexpr std::size_t DefaultPieceSize = std::size_t(1) << 18;
void readFileInPieces(const std::string &path, const std::function<void(std::string_view)> &piece,
                      std::size_t pieceSize = DefaultPieceSize);
// The same, a piece whenever the reader asks: for a reader of two files at once.
class FilePieces
{
public:
    // Opens the file; throws FileError as readWholeFile.
    FilePieces(const std::string &path, std::size_t pieceSize = DefaultPieceSize);
    ~FilePieces();
    FilePieces(const FilePieces &) = delete;
    FilePieces &operator=(const FilePieces &) = delete;
    // The next piece, valid until the next call; empty at the end of the file.
    std::string_view next();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A file written in pieces that replaces its target only on commit(): a failure, or a writer
// destroyed without commit, leaves an existing file as it was. The replacement is a new file
// (a new inode) renamed over the old one; it keeps the old file's owner and permission bits
// where the process may set them. A target that exists and is not a regular file (a device,
// a FIFO, a directory) is refused before anything is written; a symbolic link is followed.
// Every failure throws FileError "Unable to create file "<path>": <reason>".
//
// A private file (NewFile::Private) is for what no one else may read, such as a copy of unsaved
// text: the replacement is made 0600 whatever the old file's mode, and a symbolic link at the
// path is replaced, never written through.
enum class NewFile { LikeTarget, Private };
class AtomicFile
{
public:
    explicit AtomicFile(const std::string &path, NewFile kind = NewFile::LikeTarget);
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    void write(std::string_view bytes);
    void commit();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Writes the whole result atomically: a failure leaves an existing file as it was.
// Throws FileError "Unable to create file "<path>": <reason>".
void writeWholeFile(const std::string &path, std::string_view bytes);

// What tells one state of a file from another: the file the path names (a symbolic link
// followed), its size and its modification time to the nanosecond. A file replaced by a
// rename is another inode even when size and time agree.
struct FileIdentity
{
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileIdentity &other) const;
    bool operator!=(const FileIdentity &other) const { return !(*this == other); }
};
// The identity now; `exists` false when nothing is there. Throws FileError
// "Unable to open file "<path>": <reason>" when the path cannot be looked at (a folder
// without search permission).
FileIdentity fileIdentity(const std::string &path);
// How the file the path names differs from a state remembered earlier.
enum class FileChange { None, Changed, Deleted };
FileChange fileChangeSince(const FileIdentity &remembered, const FileIdentity &now);

// `path` made absolute against the current folder; an absolute path is kept as it is.
std::string absolutePath(const std::string &path);

// A folder that only the user may enter, for files such as copies of unsaved text: created
// 0700 (with any missing parents) when absent; a folder of the user's own that others may
// enter is made 0700. Refused: a symbolic link, something that is no folder, a folder of
// another user. On Windows the folder keeps the access list it inherits (the user's profile
// is closed to others). Throws FileError "Unable to create folder "<path>": <reason>".
void makePrivateDirectory(const std::string &path);
// A file gone; nothing there is no error. A symbolic link is removed, not its target.
// Throws FileError "Unable to remove file "<path>": <reason>".
void removeFile(const std::string &path);

// The program's arguments after its name, as UTF-8 on Windows too (where `argv` is in the
// ANSI code page, which cannot hold every name).
std::vector<std::string> commandLineArguments(int argc, char *argv[]);
// Standard output and error pass bytes unchanged (Windows would write CR LF for each LF),
// and a Windows console shows them as UTF-8.
void useBinaryStandardStreams();

// The system calls the functions above make to read and write, and to put an atomic write in
// place: the flush to the disk and the rename over the target. Tests replace them to make a
// disk fail part-way (a bad sector, a full disk) or to see their order, which no real file
// can be made to show on demand.
struct FileSystemCalls
{
    ssize_t (*read)(int descriptor, void *buffer, std::size_t size);
    ssize_t (*write)(int descriptor, const void *buffer, std::size_t size);
    int (*fsync)(int descriptor);
    int (*rename)(const char *from, const char *to);
};
FileSystemCalls &fileSystemCalls();

} // namespace mhs
