#pragma once

#include "poformat.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace mhs {

// A catalogue read a piece at a time, accepted and refused as gettext's parser accepts and
// refuses it: the same messages, and for a refused file gettext's first error with its line.
// Only the current entry and the keys seen so far (for the duplicates) are kept.
class PoReader
{
public:
    // `name` stands for the file in messages. `charset` gets the charset that a header entry
    // names (in capitals, empty when none) before that header is handed over, and an empty
    // text before a first message that is not a header; `message` gets each message in the
    // file's order, header and obsolete ones included.
    PoReader(std::string name, std::function<void(const std::string &charset)> charset,
             std::function<void(const PoMessage &)> message);
    ~PoReader();
    PoReader(const PoReader &) = delete;
    PoReader &operator=(const PoReader &) = delete;

    // The next bytes of the file. Throws PoSyntaxError at the first error gettext reports
    // (a few messages after a duplicate may have been handed over by then); the reader is of
    // no further use then.
    void feed(std::string_view piece);
    // The end of the file. Throws PoSyntaxError as feed().
    void finish();

    // The charset that the last header named (in capitals), empty when none did.
    const std::string &charset() const;
    // The line of the first byte that is not UTF-8, counted over the whole file unless a
    // header named a charset (gettext checks the bytes then, as that charset says).
    std::optional<std::size_t> firstNonUtf8Line() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The text without the blanks (space, tab, line ends, form feed) at either end.
std::string_view poTrimmed(std::string_view text);

} // namespace mhs
