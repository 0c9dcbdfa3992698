#include "recoverystore.h"

#include "fileio.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace mhs {
namespace {

using namespace std::string_literals;

std::string folderIn(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("recovery")).toStdString();
}

std::vector<std::string> image(const std::vector<std::string> &texts)
{
    std::string bytes;
    for (const std::string &text : texts)
        bytes += text + '\0';
    // In two pieces, as the window hands them over.
    return {bytes.substr(0, bytes.size() / 2), bytes.substr(bytes.size() / 2)};
}

RecoveryInfo infoFor(const std::string &file, int codePage = 850)
{
    RecoveryInfo info;
    info.file = file;
    info.codePage = codePage;
    return info;
}

// The path a relative one names, as the system writes it.
std::string absoluteIn(const QString &folder, const char *relative)
{
    const QString path = QDir(folder).filePath(QString::fromUtf8(relative));
#ifdef _WIN32
    return QDir::toNativeSeparators(QDir::cleanPath(path)).toStdString();
#else
    return path.toStdString();
#endif
}

#ifndef _WIN32
void ignore(ssize_t) {}

mode_t modeOf(const std::string &path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A process of its own that runs `body` and sends back what it returns; with `user`, as that
// user. The child ends without running the parent's destructors.
std::string inChild(const std::function<std::string()> &body, uid_t user = 0)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        std::string said = "cannot become the user";
        if (user == 0 || (setgid(user) == 0 && setuid(user) == 0))
            said = body();
        ignore(write(pipeEnds[1], said.data(), said.size()));
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string said;
    char buffer[512];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    return said;
}

// A window of another process that wrote its copy and goes on running until killed.
class OtherProcess
{
public:
    OtherProcess(const std::string &folder, const std::string &file,
                 const std::vector<std::string> &texts)
    {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            RecoveryStore store(folder);
            store.write(infoFor(file), image(texts));
            ignore(write(ready[1], "w", 1));
            for (;;)
                pause();
        }
        close(ready[1]);
        char c = 0;
        EXPECT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
    }
    ~OtherProcess() { killHard(); }
    // As a crash or kill -9 ends it: nothing cleans up. Once reaped, its number is free.
    void killHard()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

private:
    pid_t m_pid = 0;
};

#endif

// What a copy holds comes back as written: the file made absolute, the bytes as they are,
// empty strings at the end too; in a 0700 folder as a 0600 file, whatever the umask.
TEST(RecoveryStore, KeepsTheTableTheFileAndTheTime)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<std::string> texts = {"Hello", "", "line\nbreak \xFF\xC3\xA9", "", ""};
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
#ifndef _WIN32
    const mode_t mask = umask(0);
#endif
    RecoveryStore store(folderIn(dir));
    RecoveryInfo info = infoFor("dirA/gtext_eng.dat", -1);
    info.reference = "../ref\nerence.dat";
    store.write(info, image(texts));
#ifndef _WIN32
    umask(mask);
#endif

    const QString cwd = QDir::currentPath();
    // Read back from elsewhere: the name stays the one it was in the folder of the start.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const std::optional<RecoveredTable> read = store.read();
    ASSERT_TRUE(QDir::setCurrent(cwd));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->texts, texts);
    EXPECT_EQ(read->info.file, absoluteIn(cwd, "dirA/gtext_eng.dat"));
    EXPECT_EQ(read->info.reference, absoluteIn(cwd, "../ref\nerence.dat"));
    EXPECT_EQ(read->info.codePage, -1);
    EXPECT_EQ(read->info.strings, texts.size());
    EXPECT_GE(read->info.time, before);
    EXPECT_LE(read->info.time, QDateTime::currentDateTimeUtc());

#ifndef _WIN32
    EXPECT_EQ(modeOf(folderIn(dir)), 0700u);
    EXPECT_EQ(modeOf(store.path()), 0600u);
#endif
    EXPECT_EQ(store.path().rfind(folderIn(dir) + "/", 0), 0u);

    // A later copy takes the earlier one's place.
    store.write(infoFor("/games/x.dat"), image({"new"}));
    EXPECT_EQ(store.read()->texts, std::vector<std::string>{"new"});
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("recovery"))).entryList({QStringLiteral("*.copy")}),
              QStringList{QString::fromStdString(store.path()).section(QLatin1Char('/'), -1)});
    store.remove();
    EXPECT_FALSE(store.exists());
    EXPECT_FALSE(store.read());
}

// Two windows on one file: two copies, each removed by its own window only; neither is
// offered while its window lives.
TEST(RecoveryStore, TwoWindowsOnOneFileKeepTwoCopies)
{
    QTemporaryDir dir;
    const std::string folder = folderIn(dir);
    auto first = std::make_unique<RecoveryStore>(folder);
    auto second = std::make_unique<RecoveryStore>(folder);
    first->write(infoFor("/games/gtext_eng.dat"), image({"first's"}));
    second->write(infoFor("/games/gtext_eng.dat"), image({"second's", "edit"}));
    EXPECT_NE(first->path(), second->path());
    EXPECT_TRUE(RecoveryStore::claimDeadCopies(folder).empty());

    // Saved in the first window.
    first->remove();
    EXPECT_FALSE(first->exists());
    ASSERT_TRUE(second->exists());
    EXPECT_EQ(second->read()->texts, (std::vector<std::string>{"second's", "edit"}));

    // The second ends with its copy kept (Quit after an error): offered once it is gone.
    const std::string kept = second->path();
    second.reset();
    const std::vector<RecoveryStore::DeadCopy> dead = RecoveryStore::claimDeadCopies(folder);
    ASSERT_EQ(dead.size(), 1u);
    EXPECT_EQ(dead[0].path(), kept);
    EXPECT_EQ(dead[0].info().strings, 2u);
}

// A window killed with kill -9 leaves its lock behind; its copy is offered once the process
// is gone, never while it runs. A claim keeps it from a second window that starts meanwhile,
// and a copy let go stays for the next start.
TEST(RecoveryStore, OffersTheCopiesOfKilledWindowsOnly)
{
#ifdef _WIN32
    GTEST_SKIP() << "the other window is a child made by fork(), which Windows lacks";
#else
    QTemporaryDir dir;
    const std::string folder = folderIn(dir);
    OtherProcess crashed(folder, "/games/dirA/gtext_eng.dat", {"a", "b", ""});
    OtherProcess running(folder, "/games/dirB/gtext_eng.dat", {"running"});
    EXPECT_TRUE(RecoveryStore::claimDeadCopies(folder).empty());
    crashed.killHard();

    {
        std::vector<RecoveryStore::DeadCopy> dead = RecoveryStore::claimDeadCopies(folder);
        ASSERT_EQ(dead.size(), 1u);
        EXPECT_EQ(dead[0].info().file, "/games/dirA/gtext_eng.dat");
        EXPECT_EQ(dead[0].info().strings, 3u);
        EXPECT_TRUE(dead[0].info().time.isValid());
        EXPECT_TRUE(RecoveryStore::claimDeadCopies(folder).empty());
        // Another process starting meanwhile does not see it either.
        EXPECT_EQ(
            inChild([&] { return std::to_string(RecoveryStore::claimDeadCopies(folder).size()); }),
            "0");
    } // kept for later

    std::vector<RecoveryStore::DeadCopy> again = RecoveryStore::claimDeadCopies(folder);
    ASSERT_EQ(again.size(), 1u);
    const std::string copyPath = again[0].path();
    EXPECT_EQ(again[0].read().texts, (std::vector<std::string>{"a", "b", ""}));

    // Restored into a window: the copy is that window's now, offered no more while it lives,
    // left again by its crash, and removed with its save.
    RecoveryStore restored(folder);
    restored.adopt(std::move(again[0]));
    EXPECT_EQ(restored.path(), copyPath);
    EXPECT_TRUE(RecoveryStore::claimDeadCopies(folder).empty());
    restored.write(infoFor("/games/dirA/gtext_eng.dat"), image({"a", "b", "c"}));
    EXPECT_EQ(
        inChild([&] { return std::to_string(RecoveryStore::claimDeadCopies(folder).size()); }),
        "0");
    restored.remove();
    running.killHard();
    std::vector<RecoveryStore::DeadCopy> last = RecoveryStore::claimDeadCopies(folder);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].info().file, "/games/dirB/gtext_eng.dat");
    last[0].discard();
    EXPECT_TRUE(RecoveryStore::claimDeadCopies(folder).empty());
    EXPECT_TRUE(QDir(QString::fromStdString(folder))
                    .entryList({QStringLiteral("*.copy")}, QDir::Files)
                    .isEmpty());
#endif
}

// The one copy an earlier build kept beside the folder of copies: offered among the dead
// ones with its file named as it was given, the empty strings at its end restored from the
// count; kept while let go, moved into the folder of copies once restored, gone once
// discarded.
TEST(RecoveryStore, OffersTheCopyOfAnEarlierBuild)
{
    QTemporaryDir dir;
    const std::string folder = folderIn(dir);
    const std::string earlierInfo = dir.filePath(QStringLiteral("recovery.txt")).toStdString();
    const std::string earlierData = dir.filePath(QStringLiteral("recovery.dat")).toStdString();
    const auto leaveEarlierCopy = [&] {
        writeWholeFile(earlierInfo, "4\n1251\ndirA/gtext_rus.dat\n");
        writeWholeFile(earlierData, "one\0\xFF\xC3\0\0"s);
    };
    const std::vector<std::string> texts = {"one", "\xFF\xC3", "", ""};
    leaveEarlierCopy();

    {
        std::vector<RecoveryStore::DeadCopy> dead = RecoveryStore::claimDeadCopies(folder);
        ASSERT_EQ(dead.size(), 1u);
        EXPECT_EQ(dead[0].info().file, "dirA/gtext_rus.dat");
        EXPECT_EQ(dead[0].info().codePage, 1251);
        EXPECT_EQ(dead[0].info().strings, 4u);
        EXPECT_TRUE(dead[0].info().time.isValid());
        EXPECT_EQ(dead[0].read().texts, texts);
        EXPECT_TRUE(RecoveryStore::claimDeadCopies(folder).empty());
    } // kept for later
    EXPECT_TRUE(fileIdentity(earlierInfo).exists);
    EXPECT_TRUE(fileIdentity(earlierData).exists);

    {
        RecoveryStore restored(folder);
        std::vector<RecoveryStore::DeadCopy> dead = RecoveryStore::claimDeadCopies(folder);
        ASSERT_EQ(dead.size(), 1u);
        restored.adopt(std::move(dead[0]));
        EXPECT_FALSE(fileIdentity(earlierInfo).exists);
        EXPECT_FALSE(fileIdentity(earlierData).exists);
        ASSERT_TRUE(restored.read());
        EXPECT_EQ(restored.read()->texts, texts);
        EXPECT_EQ(restored.path().rfind(folder + "/", 0), 0u);
        EXPECT_EQ(modeOf(restored.path()), 0600u);
    } // a crash before the save leaves it, now in the folder of copies
    std::vector<RecoveryStore::DeadCopy> moved = RecoveryStore::claimDeadCopies(folder);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].read().texts, texts);
    EXPECT_EQ(moved[0].info().codePage, 1251);
    moved[0].discard();

    leaveEarlierCopy();
    std::vector<RecoveryStore::DeadCopy> again = RecoveryStore::claimDeadCopies(folder);
    ASSERT_EQ(again.size(), 1u);
    again[0].discard();
    EXPECT_FALSE(fileIdentity(earlierInfo).exists);
    EXPECT_FALSE(fileIdentity(earlierData).exists);
    EXPECT_TRUE(RecoveryStore::claimDeadCopies(folder).empty());
}

// Links planted in the folder are neither written through nor read through; the folder
// itself may be no link.
TEST(RecoveryStore, FollowsNoPlantedLink)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need a privilege or developer mode on Windows; the file "
                    "layer's own tests plant them where they may";
#else
    QTemporaryDir dir;
    const std::string folder = folderIn(dir);
    const std::string victim = dir.filePath(QStringLiteral("gtext_eng.dat")).toStdString();
    writeWholeFile(victim, "game file");

    RecoveryStore store(folder);
    store.write(infoFor(victim), image({"one"}));
    const std::string copy = store.path();
    removeFile(copy);
    ASSERT_EQ(symlink(victim.c_str(), copy.c_str()), 0);
    store.write(infoFor(victim), image({"two"}));
    EXPECT_EQ(readWholeFile(victim), "game file");
    EXPECT_EQ(store.read()->texts, std::vector<std::string>{"two"});
    EXPECT_EQ(modeOf(copy), 0600u);

    // A link named as a copy is no dead window's copy.
    const std::string plantedCopy = folder + "/planted.copy";
    ASSERT_EQ(symlink(copy.c_str(), plantedCopy.c_str()), 0);
    store.remove();
    writeWholeFile(copy, "");
    EXPECT_TRUE(RecoveryStore::claimDeadCopies(folder).empty());

    const std::string linkedFolder = dir.filePath(QStringLiteral("linked")).toStdString();
    ASSERT_EQ(symlink(folder.c_str(), linkedFolder.c_str()), 0);
    RecoveryStore linked(linkedFolder);
    try {
        linked.write(infoFor(victim), image({"x"}));
        ADD_FAILURE() << "written into a linked folder";
    } catch (const FileError &error) {
        EXPECT_EQ(error.what(),
                  "Unable to create folder \"" + linkedFolder + "\": Is a symbolic link");
    }
#endif
}

// A folder where nothing can be written: the copy that cannot be written says why, and the
// one written before stays. As root, the case runs as another user, for whom modes count.
TEST(RecoveryStore, AReadOnlyFolderReportsAndKeepsTheEarlierCopy)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows folders have no mode bits to take away; the file layer's tests "
                    "cover a locked and a read-only file";
#else
    QTemporaryDir dir;
    const uid_t user = geteuid() == 0 ? 65534 : 0;
    if (user != 0) {
        ASSERT_EQ(chown(dir.path().toUtf8().constData(), user, user), 0);
    }
    const std::string folder = folderIn(dir);
    const std::string said = inChild(
        [&] {
            std::string result;
            RecoveryStore store(folder);
            store.write(infoFor("/games/gtext_eng.dat"), image({"kept"}));
            chmod(folder.c_str(), 0500);
            try {
                store.write(infoFor("/games/gtext_eng.dat"), image({"lost"}));
                result += "written|";
            } catch (const FileError &error) {
                result += error.what() + "|"s;
            }
            result += store.read() ? store.read()->texts.at(0) + "|" : "no copy|";
            try {
                RecoveryStore other(folder);
                other.write(infoFor("/games/gtext_eng.dat"), image({"x"}));
                result += "written";
            } catch (const FileError &error) {
                result += error.what();
            }
            chmod(folder.c_str(), 0700);
            return result;
        },
        user);
    const QStringList parts = QString::fromStdString(said).split(QLatin1Char('|'));
    ASSERT_EQ(parts.size(), 3) << said;
    const QString prefix =
        QStringLiteral("Unable to create file \"%1/").arg(QString::fromStdString(folder));
    const QString reason = QStringLiteral(".copy\": Permission denied");
    EXPECT_TRUE(parts[0].startsWith(prefix) && parts[0].endsWith(reason)) << said;
    EXPECT_EQ(parts[1], QStringLiteral("kept"));
    // A window that has written nothing yet cannot even claim a name there.
    EXPECT_TRUE(parts[2].startsWith(prefix) && parts[2].endsWith(reason)) << said;
#endif
}

} // namespace
} // namespace mhs
