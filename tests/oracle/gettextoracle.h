#pragma once

// gettext's own parser (libgettextpo), the truth that the catalogue reader is compared with,
// and the same view of the reader's result. Only the tests link the library.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mhs::oracle {

// A catalogue as a parser read it: each message as one line of text naming every field that
// gettext keeps, or the first error.
struct Reading
{
    bool refused = false;
    std::size_t errorLine = 0;
    std::string error; // gettext's text, without file and line
    std::vector<std::string> messages;
};

// What libgettextpo makes of these bytes (written to a temporary file, which it reads).
Reading readWithGettext(std::string_view bytes);
// What PoReader makes of them, fed in pieces of `pieceSize` bytes.
Reading readWithReader(std::string_view bytes, std::size_t pieceSize);

// The format names that gettext knows ("c-format", ...).
const std::vector<std::string> &formatNames();

} // namespace mhs::oracle
