#include "utf16.h"

#include <unicode/ustring.h>

#include <vector>

namespace mhs {

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    const std::size_t units = bytes.size() / 2;
    // Half a unit at the end is undecodable like any other: U+FFFD, not dropped.
    const bool oddByte = bytes.size() % 2 != 0;
    std::vector<UChar> utf16(units + (oddByte ? 1 : 0), 0xFFFD);
    for (std::size_t i = 0; i < units; ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        utf16[i] = static_cast<UChar>(bigEndian ? first << 8 | second : second << 8 | first);
    }
    std::string text(utf16.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    // Unpaired surrogates become U+FFFD.
    u_strToUTF8WithSub(text.data(), static_cast<int32_t>(text.size()), &length, utf16.data(),
                       static_cast<int32_t>(utf16.size()), 0xFFFD, nullptr, &status);
    text.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return text;
}

} // namespace mhs
