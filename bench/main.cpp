// mhstrings-bench: the format benchmarks (Google Benchmark flags), or
//   mhstrings-bench generate [--russian | --central-european | --korean | --japanese |
//                             --chinese] [--strings=N] [--repeat=PERCENT] [--seed=S] OUT.dat
// which writes the deterministic strings data file that bench/compare.sh times the tools on.

#include "generator.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// Returns false without touching `value` if the argument does not start with `name`, so the caller
// can try its next option. After a match the rest must be a whole number: "--strings=500" gives
// 500, while "--strings=" and "--strings=5k" end the program with status 2.
bool numberOption(const char *argument, const char *name, unsigned long long &value)
{
    const std::size_t length = std::strlen(name);
    if (std::strncmp(argument, name, length) != 0)
        return false;
    char *end = nullptr;
    value = std::strtoull(argument + length, &end, 10);
    if (end == argument + length || *end != '\0') {
        std::cerr << "mhstrings-bench: bad number in " << argument << '\n';
        std::exit(2);
    }
    return true;
}

int generate(int argc, char **argv)
{
    mhs::bench::GeneratorOptions options;
    const char *output = nullptr;
    // Starts behind the program name and "generate". When options repeat, the last one counts.
    for (int i = 2; i < argc; ++i) {
        unsigned long long value = 0;
        if (std::strcmp(argv[i], "--russian") == 0)
            options.kind = mhs::bench::TextKind::Russian;
        else if (std::strcmp(argv[i], "--central-european") == 0)
            options.kind = mhs::bench::TextKind::CentralEuropean;
        else if (std::strcmp(argv[i], "--korean") == 0)
            options.kind = mhs::bench::TextKind::Korean;
        else if (std::strcmp(argv[i], "--japanese") == 0)
            options.kind = mhs::bench::TextKind::Japanese;
        else if (std::strcmp(argv[i], "--chinese") == 0)
            options.kind = mhs::bench::TextKind::Chinese;
        else if (numberOption(argv[i], "--strings=", value))
            options.strings = value;
        else if (numberOption(argv[i], "--repeat=", value) && value <= 100)
            options.repeatPercent = static_cast<unsigned>(value);
        else if (numberOption(argv[i], "--seed=", value))
            options.seed = value;
        else if (argv[i][0] != '-' && !output)
            output = argv[i];
        else {
            // A second output path ends up here, and so does --repeat=150: its number parses, but
            // the limit of 100 fails and no later branch takes it.
            std::cerr << "mhstrings-bench: unexpected argument " << argv[i] << '\n';
            return 2;
        }
    }
    if (!output) {
        std::cerr << "mhstrings-bench generate: OUT.dat missing\n";
        return 2;
    }
    const std::string image = mhs::bench::datImage(mhs::bench::generateStrings(options));
    // Binary mode keeps the bytes as they are on every platform.
    std::ofstream file(output, std::ios::binary);
    file.write(image.data(), static_cast<std::streamsize>(image.size()));
    // Closing flushes the buffer, so the test below also catches a write that fails only then, as
    // well as a file that could not be opened.
    file.close();
    if (!file) {
        std::cerr << "mhstrings-bench: cannot write " << output << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Checked before the library sees the arguments, because it would report the options of
    // generate as unrecognized.
    if (argc > 1 && std::strcmp(argv[1], "generate") == 0)
        return generate(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize() has taken its own flags out of argv; whatever is left besides the program name
    // is an error.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
