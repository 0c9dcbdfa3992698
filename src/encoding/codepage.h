#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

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

} // namespace mhs
