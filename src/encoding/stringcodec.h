#pragma once

#include "codepage.h"
#include "codepageconverter.h"

#include <optional>
#include <string>
#include <string_view>

namespace mhs {

// The conversion that a code page number selects for the strings of a strings data file:
// -1 Russian, 852 Central European, 949 Korean, 0 and 65001 UTF-8 unchanged, any other
// number the generic conversion. Built once per load or save; construction throws
// UnsupportedCodePageError before any string is converted.
class StringCodec
{
public:
    explicit StringCodec(int codePage);

    int codePage() const { return m_codePage; }
    // One non-empty game string (without terminator) to UTF-8.
    std::string decode(std::string_view bytes) const;
    // One cell text to game bytes, without terminator. An empty text gives no bytes.
    std::string encode(std::string_view text) const;
    // The same two, appending to `out`, for writers that build one buffer. With
    // `unencodable`, every character written as "?" is appended there: for a code page what
    // it has no equivalent for, for the Russian encoding what is neither ASCII nor one of its
    // letters (UTF-8 keeps every byte: it has none).
    void appendDecoded(std::string_view bytes, std::string &out) const;
    void appendEncoded(std::string_view text, std::string &out,
                       Unencodable *unencodable = nullptr) const;

    // Whether two texts are the same to the game: for the Russian encoding equal with its
    // twenty look-alike letters taken as the ASCII bytes they save as ("Мurkhоld" is
    // "Murkhold"); no other encoding has such pairs, so for them equal.
    bool lookAlikes() const { return m_codePage == RussianCodePage; }
    bool sameToGame(std::string_view a, std::string_view b) const;

    // For encodings that decode byte by byte (single-byte code pages, the Russian and the
    // Central European encodings, UTF-8): what appendDecoded gives each byte; else nullptr.
    const ByteTable *byteTable() const;

    // For encodings that give every character one byte or keep its bytes (single-byte code
    // pages, the Russian and the Central European encodings, UTF-8): appendEncoded by pairs
    // of bytes (see encodeByPairs). CR, LF, characters that give a zero byte and those that
    // need more than a table (one without an equivalent, a piece that is not UTF-8) stop.
    // Else nullptr.
    const PairTable *pairTable() const;
    // encodeByPairs by `walk`, made from this codec's table or from one made from it.
    std::size_t encodeByPairs(const PairWalk &walk, std::string_view text, char *&out) const;

private:
    int m_codePage;
    std::optional<CodePageConverter> m_converter; // empty for -1, 0 and 65001
};

} // namespace mhs
