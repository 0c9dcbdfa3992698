// Feeds every file of the folders named on the command line to a fuzz target, so that the
// corpus is checked by every test run with the normal compiler. A failed check aborts.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

int main(int argc, char **argv)
{
    std::size_t inputs = 0;
    for (int i = 1; i < argc; ++i) {
        std::vector<std::filesystem::path> files;
        for (const auto &entry : std::filesystem::directory_iterator(argv[i])) {
            if (entry.is_regular_file())
                files.push_back(entry.path());
        }
        for (const std::filesystem::path &file : files) {
            std::ifstream stream(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(stream)),
                                    std::istreambuf_iterator<char>());
            if (!stream.eof() && stream.fail()) {
                std::cerr << "cannot read " << file << '\n';
                return 1;
            }
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.data()),
                                   bytes.size());
            ++inputs;
        }
    }
    // An empty or missing corpus would make the test pass without checking anything.
    if (inputs == 0) {
        std::cerr << "no inputs found\n";
        return 1;
    }
    std::cout << inputs << " inputs replayed\n";
    return 0;
}
