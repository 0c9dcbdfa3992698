#pragma once

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mhs {

// The code page number of a strings data file: -1 to 65535.
inline constexpr int MinCodePage = -1;
inline constexpr int MaxCodePage = 65535;
inline constexpr int InitialCodePage = 850;
inline constexpr int RussianCodePage = -1;
inline constexpr int CentralEuropeanCodePage = 852;
inline constexpr int KoreanCodePage = 949;

// One item of the code page combo box. The last item, "Other", stands for every number
// that the others do not name; its number is not used.
struct CodePageName
{
    const char *caption;
    int number;
};

inline constexpr int OtherCodePageItem = 7;
inline constexpr std::array<CodePageName, 8> CodePageNames{{
    {"Western European", 850},
    {"Japanese", 932},
    {"Chinese", 936},
    {"Swedish", 865},
    {"Central European", 852},
    {"Korean", 949},
    {"Russian", -1},
    {"Other", 0},
}};

// The combo box item that shows a number: 0 to 6 for a named one, OtherCodePageItem otherwise.
int codePageItemForNumber(int number);
// The number that picking an item sets; nothing for "Other" or an index out of range.
std::optional<int> codePageNumberForItem(int item);

// True for 0 and 65001 (UTF-8, bytes unchanged).
bool isUtf8CodePage(int number);
// The ICU converter that stands for a Windows code page identifier, or nullptr when the
// table has none. Not used for -1, 0 and 65001.
const char *icuConverterName(int number);
// True when strings data files can be read and written with this number: -1, 0, 65001,
// the game encodings and every number whose ICU converter opens.
bool isCodePageSupported(int number);

class UnsupportedCodePageError : public std::runtime_error
{
public:
    explicit UnsupportedCodePageError(int codePage);
    int codePage() const { return m_codePage; }

private:
    int m_codePage;
};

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
