#pragma once

// Runs the built mhstrings-cli and checks its exit code, its output streams and the file it
// writes (or leaves alone): the pieces the converter's tests share.

#include "lineends.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char **environ;

namespace clitest {

struct CliRun
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string readFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

inline void writeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline bool exists(const std::string &path)
{
    return QFile::exists(QString::fromStdString(path));
}

// Runs the program at `program` with `arguments`, its streams caught in files of `dir`.
inline CliRun runProgram(const std::string &program, const std::vector<std::string> &arguments,
                         const std::string &dir)
{
    const std::string outPath = dir + "/.stdout";
    const std::string errPath = dir + "/.stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> all{program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    CliRun run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    return run;
}

// Runs the converter with `arguments`, its streams caught in files of `dir`.
inline CliRun runCli(const std::vector<std::string> &arguments, const std::string &dir)
{
    return runProgram(MHS_CLI_PATH, arguments, dir);
}

// "{dir}" in a case stands for its temporary directory.
inline std::string expand(std::string text, const std::string &dir)
{
    for (std::size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}"))
        text.replace(at, 5, dir);
    return text;
}

struct Case
{
    const char *name;
    std::vector<std::pair<std::string, std::string>> inputs; // files made before the run
    std::vector<std::string> arguments;
    int exitCode;
    std::string out;
    std::string err;
    // The file OUTPUT: the bytes it must hold afterwards, or nothing when the run must leave
    // it as it was (absent, or "old" when `outputExisted`).
    std::string output = {};
    std::optional<std::string> outputBytes = {};
    bool outputExisted = false;
};

inline void check(const Case &c)
{
    SCOPED_TRACE(c.name);
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const std::string dir = temporary.path().toStdString();
    // A name ending in "/" is a directory, one ending in "|" a FIFO (without the "|").
    for (const auto &[name, bytes] : c.inputs) {
        if (name.back() == '/')
            ASSERT_TRUE(QDir(temporary.path()).mkdir(QString::fromStdString(name)));
        else if (name.back() == '|')
            ASSERT_EQ(mkfifo((dir + "/" + name.substr(0, name.size() - 1)).c_str(), 0600), 0);
        else
            writeFile(dir + "/" + name, bytes);
    }
    const std::string output = c.output.empty() ? std::string() : dir + "/" + c.output;
    if (c.outputExisted)
        writeFile(output, "old");

    std::vector<std::string> arguments;
    for (const std::string &argument : c.arguments)
        arguments.push_back(expand(argument, dir));
    const CliRun run = runCli(arguments, dir);

    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.out, expand(c.out, dir));
    EXPECT_EQ(run.err, expand(c.err, dir));
    if (output.empty())
        return;
    if (c.outputBytes)
        EXPECT_EQ(readFile(output), *c.outputBytes);
    else if (c.outputExisted)
        EXPECT_EQ(readFile(output), "old");
    else
        EXPECT_FALSE(exists(output));
}

} // namespace clitest
