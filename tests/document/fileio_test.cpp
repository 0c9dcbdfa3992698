#include "fileio.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <unistd.h>

namespace mhs {
namespace {

using namespace std::string_literals;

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
              "Unable to open file \"" + dir.path().toStdString() +
                  "\": file to open is a directory");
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
    EXPECT_EQ(readWholeFile(path), "old content");
}

} // namespace
} // namespace mhs
