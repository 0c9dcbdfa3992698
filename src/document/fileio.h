#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mhs {

// A file that could not be read or written; the message names the path and the reason.
class FileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The whole file in one read. Throws FileError "Unable to open file "<path>": <reason>".
std::string readWholeFile(const std::string &path);
// The whole file in consecutive pieces of at most `pieceSize` bytes, for a reader that needs
// no more than a piece at a time. Throws FileError as readWholeFile.
void readFileInPieces(const std::string &path, const std::function<void(std::string_view)> &piece,
                      std::size_t pieceSize = std::size_t(1) << 20);

// A file written in pieces that replaces its target only on commit(): a failure, or a writer
// destroyed without commit, leaves an existing file as it was. Every failure throws
// FileError "Unable to create file "<path>": <reason>".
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

} // namespace mhs
