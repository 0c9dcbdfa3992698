#include "exchangedecoding.h"

#include "utf16.h"

namespace mhs {

std::string_view unicodeText(std::string_view bytes, std::string &converted, bool unmarkedUtf16)
{
    if (bytes.size() >= 2) {
        const auto b0 = static_cast<unsigned char>(bytes[0]);
        const auto b1 = static_cast<unsigned char>(bytes[1]);
        if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) {
            converted = utf16ToUtf8(bytes.substr(2), b0 == 0xFE);
            return converted;
        }
        if (unmarkedUtf16 && (b0 != 0) != (b1 != 0)) {
            converted = utf16ToUtf8(bytes, b0 == 0);
            return converted;
        }
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return bytes.substr(3);
    return bytes;
}

} // namespace mhs
