#pragma once

#include <string>

namespace mhs {

// A text written with LF line ends, as a tool that writes CR LF gives it.
inline std::string crlf(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace mhs
