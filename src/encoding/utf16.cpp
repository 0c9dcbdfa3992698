#include "utf16.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <memory>
#include <vector>

namespace mhs {

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    if (bytes.empty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(
        ucnv_open(bigEndian ? "UTF-16BE" : "UTF-16LE", &status), &ucnv_close);
    if (U_FAILURE(status))
        return {};
    // ICU's converter pairs the bytes and the surrogates; an unpaired surrogate, and half a
    // unit at the end, become U+FFFD (its substitute, not a dropped unit).
    std::vector<UChar> utf16(bytes.size() / 2 + 2);
    const int32_t units =
        ucnv_toUChars(converter.get(), utf16.data(), static_cast<int32_t>(utf16.size()),
                      bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status))
        return {};
    std::string text(static_cast<std::size_t>(units) * 3, '\0');
    int32_t length = 0;
    u_strToUTF8WithSub(text.data(), static_cast<int32_t>(text.size()), &length, utf16.data(), units,
                       0xFFFD, nullptr, &status);
    text.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return text;
}

} // namespace mhs
