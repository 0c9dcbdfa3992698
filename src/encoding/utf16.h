#pragma once

#include <string>
#include <string_view>

namespace mhs {

// UTF-16 bytes (without byte order mark) to UTF-8. Unpaired surrogates become U+FFFD;
// an odd last byte becomes U+FFFD too.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian);

} // namespace mhs
