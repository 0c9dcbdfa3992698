#include "fileio.h"
#include "filetesting.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <functional>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// The file layer's view of a file's state, and its private files and folders.

namespace mhs {
namespace {

#ifdef _WIN32
// NTFS keeps times in hundreds of nanoseconds.
constexpr long Tick = 100;

std::wstring wide(const std::string &path)
{
    return QString::fromStdString(path).toStdWString();
}

// The modification time set to a second and a nanosecond of one's choice.
void setModified(const std::string &path, long nanoseconds)
{
    HANDLE file = CreateFileW(wide(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const ULONGLONG ticks = (1700000000ULL + 11644473600ULL) * 10000000ULL + nanoseconds / 100;
    FILETIME time;
    time.dwLowDateTime = DWORD(ticks);
    time.dwHighDateTime = DWORD(ticks >> 32);
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
    CloseHandle(file);
}

// A save's rename over an existing file.
bool renameOver(const std::string &from, const std::string &to)
{
    return MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING);
}

// A symbolic link, where this user may make one (an administrator, or developer mode).
bool makeLink(const std::string &target, const std::string &link, bool folder = false)
{
    return CreateSymbolicLinkW(wide(link).c_str(), wide(target).c_str(),
                               (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) |
                                   SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
}
#else
constexpr long Tick = 1;

mode_t modeOf(const std::string &path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0 ? status.st_mode : 0;
}

// The modification time set to a second and a nanosecond of one's choice.
void setModified(const std::string &path, long nanoseconds)
{
    const timespec times[2] = {{1700000000, 0}, {1700000000, nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

bool renameOver(const std::string &from, const std::string &to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool makeLink(const std::string &target, const std::string &link, bool = false)
{
    return symlink(target.c_str(), link.c_str()) == 0;
}
#endif

// Bytes written into the file as it is, at `offset` or at its end.
void writeInPlace(const std::string &path, const char *bytes, qint64 offset = -1)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(offset < 0 ? file.size() : offset));
    ASSERT_EQ(file.write(bytes), qint64(std::strlen(bytes)));
}

// Each way a file can change under an editor, against the state remembered before it.
TEST(FileIdentity, TellsEachChangeFromNone)
{
    struct Case
    {
        const char *name;
        std::function<void(const std::string &path, const std::string &other)> change;
        FileChange expected;
    };
    const Case cases[] = {
        {"untouched", [](const std::string &, const std::string &) {}, FileChange::None},
        {"read", [](const std::string &path, const std::string &) { readWholeFile(path); },
         FileChange::None},
        // Same size, same second: only the nanoseconds tell.
        {"rewritten in place",
         [](const std::string &path, const std::string &) {
             writeInPlace(path, "B", 0);
             setModified(path, 2 * Tick);
         },
         FileChange::Changed},
        // Same size and time, another inode: what a save by rename leaves.
        {"replaced by a rename",
         [](const std::string &path, const std::string &other) {
             writeWholeFile(other, "abc");
             setModified(other, Tick);
             ASSERT_TRUE(renameOver(other, path));
         },
         FileChange::Changed},
        {"grown",
         [](const std::string &path, const std::string &) {
             writeInPlace(path, "d");
             setModified(path, Tick);
         },
         FileChange::Changed},
        {"deleted", [](const std::string &path, const std::string &) { removeFile(path); },
         FileChange::Deleted},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const std::string path = pathIn(dir, "gtext_eng.dat");
        // The other file keeps the inode number of the first from being reused.
        const std::string other = pathIn(dir, "other.dat");
        writeWholeFile(path, "abc");
        setModified(path, Tick);
        const FileIdentity before = fileIdentity(path);
        ASSERT_TRUE(before.exists);
        c.change(path, other);
        EXPECT_EQ(fileChangeSince(before, fileIdentity(path)), c.expected);
    }

    // A file that was not there when remembered (a new table's name) and is now.
    QTemporaryDir dir;
    const std::string path = pathIn(dir, "new.dat");
    const FileIdentity none = fileIdentity(path);
    EXPECT_FALSE(none.exists);
    EXPECT_EQ(fileChangeSince(none, fileIdentity(path)), FileChange::None);
    writeWholeFile(path, "");
    EXPECT_EQ(fileChangeSince(none, fileIdentity(path)), FileChange::Changed);
}

TEST(FileIdentity, RelativePathsAreMadeAbsolute)
{
    const std::string cwd = QDir::currentPath().toStdString();
#ifdef _WIN32
    // In Windows' own form, with backslashes; a drive's own path is kept as it is.
    const auto native = [](const std::string &path) {
        return QDir::toNativeSeparators(QString::fromStdString(path)).toStdString();
    };
    EXPECT_EQ(absolutePath("dirA/gtext_eng.dat"), native(cwd + "/dirA/gtext_eng.dat"));
    EXPECT_EQ(absolutePath("./gtext_eng.dat"), native(cwd + "/gtext_eng.dat"));
    EXPECT_EQ(absolutePath("C:/games/dirB/gtext_eng.dat"), "C:/games/dirB/gtext_eng.dat");
    EXPECT_EQ(absolutePath("D:\\games\\x.dat"), "D:\\games\\x.dat");
    EXPECT_EQ(absolutePath("\\\\server\\share\\x.dat"), "\\\\server\\share\\x.dat");
    EXPECT_EQ(absolutePath("/games/x.dat"), native(cwd.substr(0, 2) + "/games/x.dat"));
#else
    EXPECT_EQ(absolutePath("dirA/gtext_eng.dat"), cwd + "/dirA/gtext_eng.dat");
    EXPECT_EQ(absolutePath("./gtext_eng.dat"), cwd + "/gtext_eng.dat");
    EXPECT_EQ(absolutePath("/games/dirB/gtext_eng.dat"), "/games/dirB/gtext_eng.dat");
#endif
}

#ifdef _WIN32
// Windows keeps no modes: a private file takes its folder's access list, which the user's
// profile closes to others. A link planted at its name is replaced, its target left alone.
TEST(FileIdentity, PrivateFilesFollowNoLink)
{
    QTemporaryDir dir;
    const std::string target = pathIn(dir, "victim.dat");
    writeWholeFile(target, "someone else's");
    const std::string planted = pathIn(dir, "planted");
    if (!makeLink(target, planted))
        GTEST_SKIP() << "this user may not make symbolic links (no privilege, no developer mode)";
    AtomicFile over(planted, NewFile::Private);
    over.write("unsaved text");
    over.commit();
    EXPECT_EQ(readWholeFile(target), "someone else's");
    EXPECT_EQ(readWholeFile(planted), "unsaved text");
    EXPECT_FALSE(GetFileAttributesW(wide(planted).c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);
}

TEST(FileIdentity, PrivateFoldersAreFoldersOfTheirOwn)
{
    QTemporaryDir dir;
    const std::string nested = pathIn(dir, "data/MHStrings/recovery");
    makePrivateDirectory(nested + "/");
    EXPECT_TRUE(QFileInfo(QString::fromStdString(nested)).isDir());
    makePrivateDirectory(QDir::toNativeSeparators(QString::fromStdString(nested)).toStdString());

    const std::string file = pathIn(dir, "file");
    writeWholeFile(file, "");
    EXPECT_EQ(errorOf([&] { makePrivateDirectory(file); }),
              "Unable to create folder \"" + file + "\": Not a directory");

    const std::string link = pathIn(dir, "link");
    if (!makeLink(nested, link, true))
        GTEST_SKIP() << "this user may not make symbolic links (no privilege, no developer mode)";
    EXPECT_EQ(errorOf([&] { makePrivateDirectory(link); }),
              "Unable to create folder \"" + link + "\": Is a symbolic link");
}
#else
// A private file is 0600 whatever the umask and the old file's mode, and a link planted at
// its name is replaced, its target left alone.
TEST(FileIdentity, PrivateFilesAreTheOwnersAloneAndFollowNoLink)
{
    QTemporaryDir dir;
    const std::string path = pathIn(dir, "copy");
    writeWholeFile(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    const mode_t mask = umask(0);
    writeWholeFile(path, "");
    AtomicFile copy(path, NewFile::Private);
    copy.write("unsaved text");
    copy.commit();
    umask(mask);
    EXPECT_EQ(modeOf(path) & 07777, 0600u);
    EXPECT_EQ(readWholeFile(path), "unsaved text");

    const std::string target = pathIn(dir, "victim.dat");
    writeWholeFile(target, "someone else's");
    const std::string planted = pathIn(dir, "planted");
    ASSERT_TRUE(makeLink(target, planted));
    AtomicFile over(planted, NewFile::Private);
    over.write("unsaved text");
    over.commit();
    EXPECT_EQ(readWholeFile(target), "someone else's");
    EXPECT_TRUE(S_ISREG(modeOf(planted)));
    EXPECT_EQ(modeOf(planted) & 07777, 0600u);
}

TEST(FileIdentity, PrivateFoldersAreTheUsersOwnAndClosed)
{
    QTemporaryDir dir;
    const mode_t mask = umask(0);
    const std::string nested = pathIn(dir, "data/MHStrings/recovery");
    makePrivateDirectory(nested + "/");
    umask(mask);
    EXPECT_EQ(modeOf(nested) & 07777, 0700u);
    EXPECT_EQ(modeOf(pathIn(dir, "data")) & 07777, 0700u);

    // The user's own, open to others: closed.
    const std::string open = pathIn(dir, "open");
    ASSERT_EQ(mkdir(open.c_str(), 0755), 0);
    makePrivateDirectory(open);
    EXPECT_EQ(modeOf(open) & 07777, 0700u);

    const std::string link = pathIn(dir, "link");
    ASSERT_TRUE(makeLink(open, link));
    EXPECT_EQ(errorOf([&] { makePrivateDirectory(link); }),
              "Unable to create folder \"" + link + "\": Is a symbolic link");
    EXPECT_EQ(errorOf([&] { makePrivateDirectory(link + "/"); }),
              "Unable to create folder \"" + link + "\": Is a symbolic link");
    const std::string file = pathIn(dir, "file");
    writeWholeFile(file, "");
    EXPECT_EQ(errorOf([&] { makePrivateDirectory(file); }),
              "Unable to create folder \"" + file + "\": Not a directory");

    // Another user's folder, left as it is.
    std::string others = "/";
    if (geteuid() == 0) {
        others = pathIn(dir, "others");
        ASSERT_EQ(mkdir(others.c_str(), 0755), 0);
        ASSERT_EQ(chown(others.c_str(), 65534, 65534), 0);
    }
    const mode_t othersMode = modeOf(others);
    EXPECT_EQ(errorOf([&] { makePrivateDirectory(others); }),
              "Unable to create folder \"" + others + "\": Not the user's own folder");
    EXPECT_EQ(modeOf(others), othersMode);
}

#endif

} // namespace
} // namespace mhs
