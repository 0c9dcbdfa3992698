#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace mhs {

// A file that could not be read or written; the message names the path and the reason.
class FileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Paths are the bytes the system takes: a name that is not UTF-8 is opened as it is.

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
class AtomicFile
{
public:
    explicit AtomicFile(const std::string &path);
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

// The read and write calls the functions above make. Tests replace them to make a disk fail
// part-way (a bad sector, a full disk), which no real file can be made to do on demand.
struct FileSystemCalls
{
    ssize_t (*read)(int descriptor, void *buffer, std::size_t size);
    ssize_t (*write)(int descriptor, const void *buffer, std::size_t size);
};
FileSystemCalls &fileSystemCalls();

} // namespace mhs
