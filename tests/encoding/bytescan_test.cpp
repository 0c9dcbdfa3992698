// Counting zero bytes a word at a time gives the count of a byte at a time.
#include "bytescan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace mhs {
namespace {

TEST(ByteScan, CountsZeroBytesAsOneByOne)
{
    std::mt19937 random(5);
    // Every length around a word, and past the 255 words after which the lanes are summed.
    std::vector<std::string> cases;
    for (std::size_t length = 0; length < 40; ++length)
        cases.emplace_back(length, '\0');
    cases.emplace_back(5000, '\0');
    cases.emplace_back(5000, '\x80');
    for (int n = 0; n < 200; ++n) {
        // Zeros beside 0x01 and 0x80, where a carry or a borrow would count a neighbour.
        std::string bytes(random() % 3000, '\0');
        for (char &c : bytes)
            c = "\0\x01\x80\xFF"[random() % 4];
        cases.push_back(bytes);
    }
    for (const std::string &bytes : cases) {
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(countZeroBytes(bytes),
                  static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\0')));
        // From an offset that is no multiple of eight, too.
        if (bytes.size() > 3) {
            EXPECT_EQ(countZeroBytes(std::string_view(bytes).substr(3)),
                      static_cast<std::size_t>(std::count(bytes.begin() + 3, bytes.end(), '\0')));
        }
    }
}

} // namespace
} // namespace mhs
