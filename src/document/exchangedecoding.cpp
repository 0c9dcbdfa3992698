/*
 * Works out from the leading bytes how a text is stored, then drops any mark and converts only
 * UTF-16.
 */
#include "exchangedecoding.h"

#include "utf16.h"

namespace mhs {

ExchangeEncoding exchangeEncoding(std::string_view head, bool unmarkedUtf16)
{
    if (head.size() >= 2) {
        const auto b0 = static_cast<unsigned char>(head[0]);
        const auto b1 = static_cast<unsigned char>(head[1]);
        if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF))
            return {2, true, b0 == 0xFE};
        // Exactly one zero: 41 00 gives little-endian, 00 41 big-endian; both bytes are text, so
        // the mark length is 0.
        if (unmarkedUtf16 && (b0 != 0) != (b1 != 0))
            return {0, true, b0 == 0};
    }
    if (head.substr(0, 3) == "\xEF\xBB\xBF")
        return {3, false, false};
    return {};
}

std::string_view unicodeText(std::string_view bytes, std::string &converted, bool unmarkedUtf16)
{
    const ExchangeEncoding encoding = exchangeEncoding(bytes.substr(0, 3), unmarkedUtf16);
    bytes.remove_prefix(encoding.markLength);
    if (!encoding.utf16)
        return bytes;
    // The result now views `converted`, not `bytes`, so the caller must keep that string alive and
    // unchanged.
    converted = utf16ToUtf8(bytes, encoding.bigEndian);
    return converted;
}

} // namespace mhs
