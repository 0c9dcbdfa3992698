#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace mhs {

// The generic conversion between a Windows code page and UTF-8. Never fails on content:
// undecodable bytes become U+FFFD, unrepresentable characters a close equivalent or "?".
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
    // The same, appending to `out`, for writers that build one buffer.
    void appendUtf8(std::string_view bytes, std::string &out) const;
    void appendEncoded(std::string_view text, std::string &out) const;

private:
    struct Impl;
    int m_codePage;
    std::unique_ptr<Impl> d;
};

} // namespace mhs
