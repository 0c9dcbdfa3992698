// Find and replace on any bytes. The input is split at its first two zero bytes into the
// text, the find text and the replacement (the first byte of the rest picks the letter
// case). Checked against a plain byte search where the letter case matters: whether a text
// matches, and what replacing every occurrence from left to right gives. Ignoring the letter
// case: in valid UTF-8 everything that matches exactly also matches, a text without a match
// comes back unchanged, and replacing an ASCII-only find text in ASCII-only text gives what
// the plain search gives on both sides made upper case. Finding in a table and Replace all
// agree with the single-text operations.

#include "fuzzcheck.h"

#include "findreplace.h"
#include "stringtable.h"

#include <algorithm>

namespace {

std::string plainReplace(std::string_view text, std::string_view find, std::string_view with)
{
    std::string out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t hit = text.find(find, pos);
        if (hit == std::string_view::npos)
            break;
        out.append(text.substr(pos, hit - pos));
        out.append(with);
        pos = hit + find.size();
    }
    out.append(text.substr(pos));
    return out;
}

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string asciiUpper(std::string_view text)
{
    std::string out(text);
    for (char &c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input = mhs::fuzz::bytesOf(data, size);
    const std::size_t firstZero = input.find('\0');
    if (firstZero == std::string_view::npos)
        return 0;
    const std::size_t secondZero = input.find('\0', firstZero + 1);
    if (secondZero == std::string_view::npos || secondZero + 1 >= input.size())
        return 0;
    const std::string_view text = input.substr(0, firstZero);
    const std::string_view find = input.substr(firstZero + 1, secondZero - firstZero - 1);
    const bool ignoreCase = input[secondZero + 1] & 1;
    const std::string_view with = input.substr(secondZero + 2);

    if (find.empty()) {
        FUZZ_CHECK(!mhs::textMatches(text, find, true) && !mhs::textMatches(text, find, false));
        FUZZ_CHECK(mhs::replaceOccurrences(text, find, with, !ignoreCase) == text);
        return 0;
    }
    const bool exact = text.find(find) != std::string_view::npos;
    FUZZ_CHECK(mhs::textMatches(text, find, true) == exact);
    FUZZ_CHECK(mhs::replaceOccurrences(text, find, with, true) == plainReplace(text, find, with));

    // An exact match of valid UTF-8 in valid UTF-8 covers whole characters, so it is also a
    // match ignoring case; a byte match inside a character is none (the find text "\xC3"
    // does not match "\xC3\x9E").
    const bool anyCase = mhs::textMatches(text, find, false);
    if (mhs::fuzz::isValidUtf8(text) && mhs::fuzz::isValidUtf8(find))
        FUZZ_CHECK(anyCase || !exact);
    const std::string replaced = mhs::replaceOccurrences(text, find, with, false);
    if (!anyCase)
        FUZZ_CHECK(replaced == text);
    if (isAscii(text) && isAscii(find) && isAscii(with)) {
        FUZZ_CHECK(anyCase == (asciiUpper(text).find(asciiUpper(find)) != std::string::npos));
        FUZZ_CHECK(asciiUpper(replaced) ==
                   asciiUpper(plainReplace(asciiUpper(text), asciiUpper(find), with)));
    }

    // The table operations agree with the single-text ones.
    const mhs::StringTable table(std::vector<std::string>{std::string(with), std::string(text)});
    const std::optional<std::size_t> found =
        mhs::findString(table, std::nullopt, true, find, !ignoreCase);
    const bool inWith = mhs::textMatches(with, find, !ignoreCase);
    const bool inText = mhs::textMatches(text, find, !ignoreCase);
    FUZZ_CHECK(found.has_value() == (inWith || inText));
    if (found)
        FUZZ_CHECK(*found == (inWith ? 0u : 1u));
    const std::vector<mhs::StringChange> changes =
        mhs::replaceInTable(table, find, with, !ignoreCase);
    for (const mhs::StringChange &change : changes) {
        FUZZ_CHECK(change.index < 2);
        FUZZ_CHECK(change.text ==
                   mhs::replaceOccurrences(table.text(change.index), find, with, !ignoreCase));
    }
    return 0;
}
