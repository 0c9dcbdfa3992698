#pragma once

// Runs the built mhstrings-cli and checks its exit code, its output streams and the file it
// writes (or leaves alone): the pieces the converter's tests share.

#include "fileio.h"
#include "lineends.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace clitest {

struct CliRun
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline QString qtPath(const std::string &path)
{
    return QString::fromStdString(path);
}

// Through the program's own file layer, whose names are the bytes given (UTF-8 on Windows).
inline std::string readFile(const std::string &path)
{
    try {
        return mhs::readWholeFile(path);
    } catch (const mhs::FileError &) {
        return {};
    }
}

inline void writeFile(const std::string &path, const std::string &bytes)
{
    mhs::writeWholeFile(path, bytes);
}

inline bool exists(const std::string &path)
{
    return QFile::exists(qtPath(path));
}

// Octal escapes of every byte but the plain ASCII ones, for the shell's printf '%b'.
inline std::string escaped(const std::string &argument)
{
    std::string text;
    for (const unsigned char c : argument) {
        if (c >= 0x80 || c == '\\') {
            const char digits[] = {'\\', '0', char('0' + (c >> 6)), char('0' + ((c >> 3) & 7)),
                                   char('0' + (c & 7))};
            text.append(digits, sizeof digits);
        } else {
            text += char(c);
        }
    }
    return text;
}

// Runs the program at `program` with `arguments`, its streams caught as bytes.
inline CliRun runProgram(const std::string &program, const std::vector<std::string> &arguments,
                         const std::string & /*dir*/)
{
    QString started = qtPath(program);
    QStringList list;
    for (const std::string &argument : arguments)
        list.append(qtPath(argument));
#ifndef _WIN32
    // Qt hands arguments over as text, which cannot hold a name that is not UTF-8: such a run
    // goes through the shell, which makes each argument's bytes again from octal escapes.
    const bool allUtf8 = std::all_of(arguments.begin(), arguments.end(), [](const auto &a) {
        return QString::fromStdString(a).toStdString() == a;
    });
    if (!allUtf8) {
        list = QStringList{QStringLiteral("-c"),
                           QStringLiteral("n=$#; while [ $n -gt 0 ]; do a=$1; shift; "
                                          "set -- \"$@\" \"$(printf '%b' \"$a\")\"; "
                                          "n=$((n - 1)); done; exec \"$0\" \"$@\""),
                           started};
        for (const std::string &argument : arguments)
            list.append(QString::fromLatin1(escaped(argument)));
        started = QStringLiteral("/bin/sh");
    }
#endif
    QProcess process;
    process.start(started, list);
    CliRun run;
    if (!process.waitForStarted(-1) || !process.waitForFinished(-1))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

// Runs the converter with `arguments`, its streams caught as bytes.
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
#ifdef _WIN32
    // Windows has neither FIFOs in a folder nor /dev: NUL and a named pipe have cases of
    // their own there.
    const bool fifo = std::any_of(c.inputs.begin(), c.inputs.end(),
                                  [](const auto &input) { return input.first.back() == '|'; });
    const bool device = std::any_of(c.arguments.begin(), c.arguments.end(),
                                    [](const auto &a) { return a.rfind("/dev/", 0) == 0; });
    if (fifo || device) {
        std::cout << "[ SKIPPED  ] " << c.name << ": no FIFO or /dev on Windows\n";
        return;
    }
#endif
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
