#include "fileio.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The file layer's view of a file's state, and its private files and folders.

namespace mhs {
namespace {

std::string pathIn(const QTemporaryDir &dir, const char *name)
{
    return dir.filePath(QString::fromUtf8(name)).toStdString();
}

std::string errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const FileError &error) {
        return error.what();
    }
    return "no error";
}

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
             const int fd = open(path.c_str(), O_WRONLY);
             ASSERT_EQ(pwrite(fd, "B", 1, 0), 1);
             close(fd);
             setModified(path, 2);
         },
         FileChange::Changed},
        // Same size and time, another inode: what a save by rename leaves.
        {"replaced by a rename",
         [](const std::string &path, const std::string &other) {
             writeWholeFile(other, "abc");
             setModified(other, 1);
             ASSERT_EQ(rename(other.c_str(), path.c_str()), 0);
         },
         FileChange::Changed},
        {"grown",
         [](const std::string &path, const std::string &) {
             const int fd = open(path.c_str(), O_WRONLY | O_APPEND);
             ASSERT_EQ(write(fd, "d", 1), 1);
             close(fd);
             setModified(path, 1);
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
        setModified(path, 1);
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
    char buffer[4096];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    const std::string cwd = buffer;
    EXPECT_EQ(absolutePath("dirA/gtext_eng.dat"), cwd + "/dirA/gtext_eng.dat");
    EXPECT_EQ(absolutePath("./gtext_eng.dat"), cwd + "/gtext_eng.dat");
    EXPECT_EQ(absolutePath("/games/dirB/gtext_eng.dat"), "/games/dirB/gtext_eng.dat");
}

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
    ASSERT_EQ(symlink(target.c_str(), planted.c_str()), 0);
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
    ASSERT_EQ(symlink(open.c_str(), link.c_str()), 0);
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

} // namespace
} // namespace mhs
