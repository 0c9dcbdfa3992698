#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mhs {

// The characters of a text that an encoding has no equivalent for, in text order; each was
// written as "?". A piece that is not UTF-8 counts as U+FFFD.
using Unencodable = std::vector<char32_t>;

// The generic conversion between a Windows code page and UTF-8. Never fails on content:
// undecodable bytes become U+FFFD, unrepresentable characters a close equivalent or "?".
// A close equivalent is never a control byte (0x00..0x1F, 0x7F): it would end a line or a
// string when read back, so such a character has no equivalent.
// Construction throws UnsupportedCodePageError for a number no converter supports.
class CodePageConverter
{
public:
    explicit CodePageConverter(int codePage);
    ~CodePageConverter();
    CodePageConverter(CodePageConverter &&) noexcept;
    CodePageConverter &operator=(CodePageConverter &&) noexcept;

    int codePage() const { return m_codePage; }
    std::string toUtf8(std::string_view bytes) const;
    std::string fromUtf8(std::string_view text) const;
    // The same, appending to `out`, for writers that build one buffer. With `unencodable`,
    // every character written as "?" is appended there.
    void appendUtf8(std::string_view bytes, std::string &out) const;
    void appendEncoded(std::string_view text, std::string &out,
                       Unencodable *unencodable = nullptr) const;

private:
    struct Impl;
    int m_codePage;
    std::unique_ptr<Impl> d;
};

} // namespace mhs
