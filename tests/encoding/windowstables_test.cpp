// Checks every single-byte code page of the ICU table against the Windows tables.
#include "codepage.h"
#include "codepageconverter.h"

#include "testbytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace mhs {
namespace {

using test::toHex;
using test::utf8;

struct WindowsTable
{
    int number = 0;
    // By byte: the code point, or -1 where Windows leaves the byte undefined.
    std::vector<long> codePoints;
};

bool isPrivateUse(const std::string &text)
{
    return text.size() == 3 && text >= utf8(0xE000) && text <= utf8(0xF8FF);
}

std::vector<WindowsTable> readWindowsTables()
{
    std::vector<WindowsTable> tables;
    std::ifstream file(WINDOWS_CODE_PAGES_FILE);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        WindowsTable table;
        std::string cells;
        fields >> table.number >> cells;
        for (std::size_t i = 0; i + 4 <= cells.size(); i += 4) {
            const std::string cell = cells.substr(i, 4);
            table.codePoints.push_back(cell == "----" ? -1 : std::stol(cell, nullptr, 16));
        }
        tables.push_back(table);
    }
    return tables;
}

TEST(WindowsTables, EverySingleByteCodePageDecodesAndEncodesAsWindows)
{
    const std::vector<WindowsTable> tables = readWindowsTables();
    ASSERT_EQ(tables.size(), 45u) << WINDOWS_CODE_PAGES_FILE;
    for (const WindowsTable &table : tables) {
        SCOPED_TRACE(table.number);
        ASSERT_EQ(table.codePoints.size(), 256u);
        const CodePageConverter converter(table.number);

        std::map<long, int> bytesOfCodePoint;
        for (long c : table.codePoints)
            ++bytesOfCodePoint[c];

        std::string allBytes;
        std::string allText;
        for (int byte = 0; byte < 256; ++byte) {
            SCOPED_TRACE(byte);
            const std::string one(1, static_cast<char>(byte));
            const std::string text = converter.toUtf8(one);
            const long c = table.codePoints[static_cast<std::size_t>(byte)];
            if (c < 0) {
                // Windows decodes such a byte to the code point of the same number, to a
                // private use character, or to a substitute.
                EXPECT_TRUE(text == "\uFFFD" || text == utf8(static_cast<char32_t>(byte)) ||
                            isPrivateUse(text))
                    << toHex(text);
            } else {
                EXPECT_EQ(text, utf8(static_cast<char32_t>(c)));
                if (bytesOfCodePoint[c] == 1) {
                    EXPECT_EQ(converter.fromUtf8(text), one);
                }
            }
            allBytes += one;
            allText += text;
        }
        // A whole string goes the same way as its bytes one by one.
        EXPECT_EQ(converter.toUtf8(allBytes), allText);
    }
}

} // namespace
} // namespace mhs
