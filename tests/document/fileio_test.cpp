#include "fileio.h"
#include "filetesting.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mhs {
namespace {

using namespace std::string_literals;

TEST(FileIo, WritesAndReadsBackEveryByte)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = pathIn(dir, "caf\xC3\xA9 file.dat");
    const std::string bytes = "a\0\xFF\r\n"s + std::string(100000, 'x');
    writeWholeFile(path, bytes);
    EXPECT_EQ(readWholeFile(path), bytes);

    // Replacing, also with nothing.
    writeWholeFile(path, "new");
    EXPECT_EQ(readWholeFile(path), "new");
    writeWholeFile(path, "");
    EXPECT_EQ(readWholeFile(path), "");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no temporary file left
}

// A file written in pieces replaces its target only when committed.
TEST(FileIo, PiecesReplaceTheFileOnlyOnCommit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = pathIn(dir, "target.txt");
    writeWholeFile(path, "old");
    {
        AtomicFile file(path);
        file.write("new ");
        EXPECT_EQ(readWholeFile(path), "old");
        // Destroyed without commit, as when a conversion fails half way.
    }
    EXPECT_EQ(readWholeFile(path), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("target.txt")});

    AtomicFile file(path);
    file.write("new ");
    file.write("bytes");
    file.commit();
    EXPECT_EQ(readWholeFile(path), "new bytes");
}

TEST(FileIo, ReadsAFileInPieces)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = pathIn(dir, "pieces.dat");
    const std::string bytes = "a\0b\xFF"s + std::string(1000, 'x');
    writeWholeFile(path, bytes);
    std::string joined;
    std::size_t pieces = 0;
    readFileInPieces(
        path,
        [&](std::string_view piece) {
            EXPECT_LE(piece.size(), 7u);
            joined += piece;
            ++pieces;
        },
        7);
    EXPECT_EQ(joined, bytes);
    EXPECT_EQ(pieces, (bytes.size() + 6) / 7);

    const std::string missing = pathIn(dir, "missing.dat");
    EXPECT_EQ(errorOf([&] { readFileInPieces(missing, [](std::string_view) {}); }),
              "Unable to open file \"" + missing + "\": No such file or directory");
}

TEST(FileIo, ReadErrorsNameThePathAndTheReason)
{
    QTemporaryDir dir;
    const std::string missing = pathIn(dir, "missing.dat");
    EXPECT_EQ(errorOf([&] { readWholeFile(missing); }),
              "Unable to open file \"" + missing + "\": No such file or directory");
    EXPECT_EQ(errorOf([&] { readWholeFile(dir.path().toStdString()); }),
              "Unable to open file \"" + dir.path().toStdString() + "\": Is a directory");
}

TEST(FileIo, AFailedWriteLeavesTheOldFileAsItWas)
{
    QTemporaryDir dir;
    const std::string path = pathIn(dir, "old.txt");
    writeWholeFile(path, "old content");

    // The target is a directory.
    const std::string directory = pathIn(dir, "sub.txt");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub.txt")));
    const std::string intoDirectory = errorOf([&] { writeWholeFile(directory, "new"); });
    EXPECT_EQ(intoDirectory.rfind("Unable to create file \"" + directory + "\": ", 0), 0u)
        << intoDirectory;
    EXPECT_GT(intoDirectory.size(), ("Unable to create file \"" + directory + "\": ").size());
    EXPECT_TRUE(QFileInfo(QString::fromStdString(directory)).isDir());

    // The directory does not exist.
    const std::string nowhere = pathIn(dir, "none/new.txt");
    EXPECT_EQ(errorOf([&] {
                  writeWholeFile(nowhere, "new");
              }).rfind("Unable to create file \"" + nowhere + "\": ", 0),
              0u);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(nowhere)));

#ifndef _WIN32
    // A directory where nothing can be created, whoever runs the test.
    EXPECT_EQ(errorOf([] {
                  writeWholeFile("/proc/mhs-test.txt", "new");
              }).rfind("Unable to create file \"/proc/mhs-test.txt\": ", 0),
              0u);

    // A directory without write permission (root may write anyway).
    if (geteuid() != 0) {
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        const std::string denied = errorOf([&] { writeWholeFile(path, "new"); });
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(denied.rfind("Unable to create file \"" + path + "\": ", 0), 0u) << denied;
    }
#endif
    EXPECT_EQ(readWholeFile(path), "old content");
}

// Replaces the system's read or write for one test: after `goodBytes` bytes every call
// fails with `error`, as a bad sector or a full disk make it.
class FailingDisk
{
public:
    FailingDisk(std::size_t goodBytes, int error)
    {
        s_saved = fileSystemCalls();
        s_left = goodBytes;
        s_error = error;
        fileSystemCalls().read = [](int fd, void *buffer, std::size_t size) -> ssize_t {
            return pass(size, [&](std::size_t n) { return s_saved.read(fd, buffer, n); });
        };
        fileSystemCalls().write = [](int fd, const void *buffer, std::size_t size) -> ssize_t {
            return pass(size, [&](std::size_t n) { return s_saved.write(fd, buffer, n); });
        };
    }
    ~FailingDisk() { fileSystemCalls() = s_saved; }

private:
    template <typename Call> static ssize_t pass(std::size_t size, Call call)
    {
        if (s_left == 0) {
            errno = s_error;
            return -1;
        }
        const ssize_t done = call(std::min(size, s_left));
        if (done > 0)
            s_left -= static_cast<std::size_t>(done);
        return done;
    }

    static inline std::size_t s_left = 0;
    static inline int s_error = 0;
    static inline FileSystemCalls s_saved{};
};

// A read that fails part-way is an error, never the end of the file: every way of reading.
TEST(FileIo, AReadErrorPartWayIsReportedWithTheReason)
{
    QTemporaryDir dir;
    const std::string path = pathIn(dir, "bad sector.dat");
    writeWholeFile(path, std::string(10000, 'x'));
    const std::string expected = "Unable to read file \"" + path + "\": Input/output error";
    const std::function<void()> reads[] = {
        [&] { readWholeFile(path); },
        [&] {
            readFileInPieces(
                path, [](std::string_view) {}, 1000);
        },
    };
    for (const auto &read : reads) {
        const FailingDisk disk(4096, EIO);
        EXPECT_EQ(errorOf(read), expected);
    }
}

// A full disk says so, and the file it was to replace stays as it was.
TEST(FileIo, AFullDiskIsReportedWithTheReason)
{
    QTemporaryDir dir;
    const std::string path = pathIn(dir, "full.txt");
    writeWholeFile(path, "old");
    {
        const FailingDisk disk(100, ENOSPC);
        EXPECT_EQ(errorOf([&] { writeWholeFile(path, std::string(1000, 'x')); }),
                  "Unable to create file \"" + path + "\": No space left on device");
    }
    EXPECT_EQ(readWholeFile(path), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Records the flushes and renames of an atomic write, in order, and can make the flush fail
// as a disk that cannot write back does.
class WatchedCommit
{
public:
    explicit WatchedCommit(int fsyncError = 0)
    {
        s_saved = fileSystemCalls();
        s_calls.clear();
        s_fsyncError = fsyncError;
        fileSystemCalls().fsync = [](int fd) {
            s_calls.push_back("fsync");
            if (s_fsyncError == 0)
                return s_saved.fsync(fd);
            errno = s_fsyncError;
            return -1;
        };
        fileSystemCalls().rename = [](const char *from, const char *to) {
            s_calls.push_back("rename");
            return s_saved.rename(from, to);
        };
    }
    ~WatchedCommit() { fileSystemCalls() = s_saved; }
    static const std::vector<std::string> &calls() { return s_calls; }

private:
    static inline std::vector<std::string> s_calls;
    static inline int s_fsyncError = 0;
    static inline FileSystemCalls s_saved{};
};

// The new file is on the disk before it takes the old one's name, so that a crash leaves one
// of the two whole; a flush that fails renames nothing and leaves no temporary file.
TEST(FileIo, AnAtomicWriteIsFlushedBeforeItIsRenamed)
{
    QTemporaryDir dir;
    const std::string path = pathIn(dir, "synced.dat");
    writeWholeFile(path, "old");
    {
        const WatchedCommit watched;
        writeWholeFile(path, "new");
        EXPECT_EQ(WatchedCommit::calls(), (std::vector<std::string>{"fsync", "rename"}));
    }
    EXPECT_EQ(readWholeFile(path), "new");
    {
        const WatchedCommit watched(EIO);
        EXPECT_EQ(errorOf([&] { writeWholeFile(path, "lost"); }),
                  "Unable to create file \"" + path + "\": Input/output error");
        EXPECT_EQ(WatchedCommit::calls(), std::vector<std::string>{"fsync"});
    }
    EXPECT_EQ(readWholeFile(path), "new");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

#ifdef _WIN32
// Only files on a disk are read: a device never ends, a pipe waits for a writer.
TEST(FileIo, InputsThatAreNotRegularFilesAreRefused)
{
    const std::wstring pipeName =
        L"\\\\.\\pipe\\mhs-test-" + std::to_wstring(GetCurrentProcessId());
    HANDLE pipe = CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE,
                                   PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    const std::string pipePath = QString::fromStdWString(pipeName).toStdString();
    for (const std::string &path : {std::string("NUL"), pipePath}) {
        const std::string expected = "Unable to open file \"" + path + "\": Not a regular file";
        EXPECT_EQ(errorOf([&] { readWholeFile(path); }), expected);
    }
    CloseHandle(pipe);
}

// Writing over a device would put a regular file in its place.
TEST(FileIo, OutputsThatAreNotRegularFilesAreRefused)
{
    EXPECT_EQ(errorOf([&] { writeWholeFile("NUL", "new"); }),
              "Unable to create file \"NUL\": Not a regular file");
}

// What Windows uses in place of a folder's write permission: a file held open without
// sharing by another program, and the read-only attribute. Neither is read or replaced.
TEST(FileIo, LockedAndReadOnlyFilesAreLeftAsTheyWere)
{
    QTemporaryDir dir;
    const std::string locked = pathIn(dir, "locked.txt");
    writeWholeFile(locked, "old");
    HANDLE holder =
        CreateFileW(QString::fromStdString(locked).toStdWString().c_str(),
                    GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_EQ(errorOf([&] { readWholeFile(locked); }),
              "Unable to open file \"" + locked + "\": Permission denied");
    EXPECT_EQ(errorOf([&] { writeWholeFile(locked, "new"); }),
              "Unable to create file \"" + locked + "\": Permission denied");
    CloseHandle(holder);
    EXPECT_EQ(readWholeFile(locked), "old");

    const std::string readOnly = pathIn(dir, "read-only.txt");
    writeWholeFile(readOnly, "old");
    const std::wstring name = QString::fromStdString(readOnly).toStdWString();
    ASSERT_TRUE(SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(errorOf([&] { writeWholeFile(readOnly, "new"); }),
              "Unable to create file \"" + readOnly + "\": Permission denied");
    EXPECT_EQ(readWholeFile(readOnly), "old");
    SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

// A replaced file keeps its attributes, the hidden one among them.
TEST(FileIo, AReplacedFileKeepsItsAttributes)
{
    QTemporaryDir dir;
    const std::string path = pathIn(dir, "hidden.txt");
    writeWholeFile(path, "old");
    const std::wstring name = QString::fromStdString(path).toStdWString();
    ASSERT_TRUE(SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_HIDDEN));
    writeWholeFile(path, "new");
    EXPECT_EQ(readWholeFile(path), "new");
    EXPECT_TRUE(GetFileAttributesW(name.c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

// Names are UTF-8, and reach the system as the characters they spell.
TEST(FileIo, NamesAreUtf8)
{
    QTemporaryDir dir;
    const QString name = QStringLiteral("Grüße_П_日本.txt");
    const std::string path = (dir.path() + QLatin1Char('/') + name).toStdString();
    writeWholeFile(path, "bytes");
    EXPECT_EQ(readWholeFile(path), "bytes");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
}

#else
// Only regular files are read: a device never ends, a FIFO waits for a writer.
TEST(FileIo, InputsThatAreNotRegularFilesAreRefused)
{
    QTemporaryDir dir;
    const std::string fifo = pathIn(dir, "fifo.dat");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = pathIn(dir, "zero.dat");
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    for (const std::string &path : {fifo, zero, std::string("/dev/urandom")}) {
        const std::string expected = "Unable to open file \"" + path + "\": Not a regular file";
        EXPECT_EQ(errorOf([&] { readWholeFile(path); }), expected);
        EXPECT_EQ(errorOf([&] { readFileInPieces(path, [](std::string_view) {}); }), expected);
    }
}

// Writing over a device or a FIFO would put a regular file in its place.
TEST(FileIo, OutputsThatAreNotRegularFilesAreRefused)
{
    QTemporaryDir dir;
    const std::string fifo = pathIn(dir, "fifo.txt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string null = pathIn(dir, "null.txt");
    ASSERT_EQ(symlink("/dev/null", null.c_str()), 0);
    for (const std::string &path : {fifo, null}) {
        EXPECT_EQ(errorOf([&] { writeWholeFile(path, "new"); }),
                  "Unable to create file \"" + path + "\": Not a regular file");
    }
    struct stat status;
    ASSERT_EQ(stat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    ASSERT_EQ(stat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

// A replaced file keeps its permission bits and, where the process may give it away, its
// owner; a symbolic link stays a link to the new content.
TEST(FileIo, AReplacedFileKeepsItsOwnerAndPermissions)
{
    QTemporaryDir dir;
    const std::string path = pathIn(dir, "shared.txt");
    writeWholeFile(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    }
    const std::string link = pathIn(dir, "link.txt");
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);

    writeWholeFile(link, "new");
    struct stat status;
    ASSERT_EQ(lstat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(status.st_uid, 65534u);
        EXPECT_EQ(status.st_gid, 65534u);
    }
    EXPECT_EQ(readWholeFile(path), "new");
    ASSERT_EQ(lstat(link.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));

    // A new file gets the usual mode: 0666 less the umask.
    const mode_t mask = umask(022);
    const std::string fresh = pathIn(dir, "fresh.txt");
    writeWholeFile(fresh, "x");
    umask(mask);
    ASSERT_EQ(stat(fresh.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
}

// File names are the bytes given: one that is not UTF-8 is written and read as it is.
TEST(FileIo, NamesThatAreNotUtf8AreUsedAsTheyAre)
{
    QTemporaryDir dir;
    for (const char *name : {"out\xFF.txt", "lat\xE9.dat"}) {
        const std::string path = dir.path().toStdString() + "/" + name;
        writeWholeFile(path, name);
        EXPECT_EQ(readWholeFile(path), name);
        struct stat status;
        EXPECT_EQ(stat(path.c_str(), &status), 0) << name;
    }
    // Not under the name with U+FFFD in place of the byte.
    struct stat status;
    EXPECT_NE(stat((dir.path().toStdString() + "/out\xEF\xBF\xBD.txt").c_str(), &status), 0);
}

#endif

} // namespace
} // namespace mhs
