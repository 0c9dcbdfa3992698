#pragma once

#include "bytetable.h"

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
//
// Single-byte code pages convert through a table by byte and its reverse. Double-byte code
// pages (932, 936, 949, 950 and the like) do the same with a table by lead and trail byte,
// built from ICU's own conversion of every pair: a string that holds a sequence outside the
// tables (an invalid or unassigned one, a character without a round trip) goes to ICU whole.
class CodePageConverter
{
public:
    // Tables, or ICU for every string of a double-byte code page: the reference that the
    // tables are tested against.
    enum class DoubleByteWay { Tables, Icu };

    explicit CodePageConverter(int codePage, DoubleByteWay way = DoubleByteWay::Tables);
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

    // For the game encodings, which store some characters under other bytes: reads `bytes`
    // (one byte, or a lead and a trail byte of a double-byte code page) as `c`, and writes
    // `c` as `bytes`, in the tables. The character that a single byte stood for before has
    // no equivalent then: it would read back as `c`. Throws std::logic_error where the code
    // page has no table for them.
    void storeAs(char32_t c, std::string_view bytes);
    // Through the tables alone: false, with `out` unchanged, where a string needs ICU. A
    // single-byte code page always decodes through its table; encoding through the tables
    // alone is for double-byte code pages.
    bool appendUtf8ByTable(std::string_view bytes, std::string &out) const;
    bool appendEncodedByTable(std::string_view text, std::string &out) const;
    // A single-byte code page's decoding table (what appendUtf8 gives each byte), or nullptr.
    const ByteTable *byteTable() const;
    // For a single-byte code page: the encoding table by pairs of bytes (CR, LF, characters
    // that give a zero byte and those outside the table stop), or nullptr.
    const PairTable *pairTable() const;
    // encodeByPairs by `walk` (made from this table or from one made from it), the
    // characters of three bytes written through the table too.
    std::size_t encodeByPairs(const PairWalk &walk, std::string_view text, char *&out) const;

private:
    struct Impl;
    int m_codePage;
    std::unique_ptr<Impl> d;
};

} // namespace mhs
