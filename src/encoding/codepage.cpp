#include "codepage.h"

#include <unicode/ucnv.h>

#include <string>

namespace mhs {

int codePageItemForNumber(int number)
{
    for (int item = 0; item < OtherCodePageItem; ++item) {
        if (CodePageNames[item].number == number)
            return item;
    }
    return OtherCodePageItem;
}

std::optional<int> codePageNumberForItem(int item)
{
    if (item < 0 || item >= OtherCodePageItem)
        return std::nullopt;
    return CodePageNames[item].number;
}

bool isUtf8CodePage(int number)
{
    return number == 0 || number == 65001;
}

namespace {

struct IcuName
{
    int number;
    const char *name;
};

// Windows code page identifiers and the ICU tables that hold the same mapping. ICU's own
// "cpNNN" aliases are not used: several of them name an IBM table that differs from the
// Windows one. UTF-16 and UTF-32 are left out on purpose: their zero bytes would end the
// strings of a strings data file, and HZ (52936) because it starts every string with a shift.
constexpr IcuName IcuNames[] = {
    // DOS (OEM) code pages
    {437, "ibm-437_P100-1995"},
    {720, "ibm-720_P100-1997"},
    {737, "ibm-737_P100-1997"},
    {775, "ibm-775_P100-1996"},
    {850, "ibm-850_P100-1995"},
    {852, "ibm-852_P100-1995"},
    {855, "ibm-855_P100-1995"},
    {857, "ibm-857_P100-1995"},
    {858, "ibm-858_P100-1997"},
    {860, "ibm-860_P100-1995"},
    {861, "ibm-861_P100-1995"},
    {862, "ibm-862_P100-1995"},
    {863, "ibm-863_P100-1995"},
    {865, "ibm-865_P100-1995"},
    {866, "ibm-866_P100-1995"},
    {869, "ibm-869_P100-1995"},
    // Windows code pages
    {874, "windows-874-2000"},
    {932, "ibm-943_P15A-2003"},
    {936, "windows-936-2000"},
    {949, "windows-949-2000"},
    {950, "windows-950-2000"},
    {1250, "ibm-5346_P100-1998"},
    {1251, "ibm-5347_P100-1998"},
    {1252, "ibm-5348_P100-1997"},
    {1253, "ibm-5349_P100-1998"},
    {1254, "ibm-5350_P100-1998"},
    {1255, "ibm-9447_P100-2002"},
    {1256, "ibm-9448_X100-2005"},
    {1257, "ibm-9449_P100-2002"},
    {1258, "ibm-5354_P100-1998"},
    // Macintosh
    {10000, "macos-0_2-10.2"},
    {10006, "macos-6_2-10.4"},
    {10007, "macos-7_3-10.2"},
    {10029, "macos-29-10.2"},
    {10081, "macos-35-10.2"},
    // Others
    {20127, "US-ASCII"},
    {20866, "ibm-878_P100-1996"},
    {21866, "ibm-1168_P100-2002"},
    {28591, "ISO-8859-1"},
    {28592, "ibm-912_P100-1995"},
    {28593, "ibm-913_P100-2000"},
    {28594, "ibm-914_P100-1995"},
    {28595, "ibm-915_P100-1995"},
    {28596, "ibm-1089_P100-1995"},
    {28597, "ibm-9005_X110-2007"},
    {28598, "ibm-5012_P100-1999"},
    {28599, "ibm-920_P100-1995"},
    {28603, "ibm-921_P100-1995"},
    {28605, "ibm-923_P100-1998"},
    {50220, "ISO_2022,locale=ja,version=0"},
    {50225, "ISO_2022,locale=ko,version=0"},
    {51932, "ibm-33722_P12A_P12A-2009_U2"},
    {51949, "ibm-970_P110_P110-2006_U2"},
    {54936, "GB18030"},
    {65000, "UTF-7"},
};

} // namespace

const char *icuConverterName(int number)
{
    for (const IcuName &entry : IcuNames) {
        if (entry.number == number)
            return entry.name;
    }
    return nullptr;
}

bool isCodePageSupported(int number)
{
    if (number == RussianCodePage || isUtf8CodePage(number))
        return true;
    const char *name = icuConverterName(number);
    if (!name)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(name, &status);
    ucnv_close(converter);
    return U_SUCCESS(status);
}

UnsupportedCodePageError::UnsupportedCodePageError(int codePage)
    : std::runtime_error("Code page " + std::to_string(codePage) + " is not supported"),
      m_codePage(codePage)
{
}

} // namespace mhs
