#include "codepage.h"

#include <unicode/ucnv.h>

#include <array>
#include <string>

namespace mhs {

namespace {

struct ConverterCloser
{
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr openConverter(const char *name)
{
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open(name, &status));
    if (U_FAILURE(status))
        return nullptr;
    return converter;
}

bool isAscii(unsigned char byte)
{
    return byte < 0x80;
}

// The UTF-8 form of one byte of a single-byte code page.
struct Utf8Char
{
    unsigned char length = 0;
    char bytes[7] = {};
};

} // namespace

struct CodePageConverter::Impl
{
    // Empty for UTF-8 (0 and 65001): the bytes are the text.
    ConverterPtr codePage;
    ConverterPtr utf8;
    // Filled for single-byte code pages, whose bytes decode one by one.
    bool hasByteTable = false;
    std::array<Utf8Char, 256> byteTable{};
    // True when bytes 0x00..0x7F stand for ASCII both ways, so ASCII text passes unchanged.
    bool asciiTransparent = false;

    // Converts the whole input with ucnv_convertEx, growing the output until it fits.
    std::string convert(UConverter *target, UConverter *source, std::string_view input,
                        std::size_t capacity) const;
    std::string decode(std::string_view bytes) const;
    std::string encode(std::string_view text) const;
};

std::string CodePageConverter::Impl::convert(UConverter *target, UConverter *source,
                                             std::string_view input, std::size_t capacity) const
{
    std::string output;
    for (;;) {
        output.resize(capacity);
        char *out = output.data();
        const char *in = input.data();
        UErrorCode status = U_ZERO_ERROR;
        ucnv_convertEx(target, source, &out, output.data() + output.size(), &in,
                       input.data() + input.size(), nullptr, nullptr, nullptr, nullptr, true, true,
                       &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            capacity *= 2;
            continue;
        }
        // Other failures cannot come from content: the callbacks substitute what is invalid.
        output.resize(U_SUCCESS(status) ? static_cast<std::size_t>(out - output.data()) : 0);
        return output;
    }
}

std::string CodePageConverter::Impl::decode(std::string_view bytes) const
{
    if (!codePage)
        return std::string(bytes);
    if (hasByteTable) {
        std::string text;
        text.reserve(bytes.size() * 2);
        for (char byte : bytes) {
            const Utf8Char &c = byteTable[static_cast<unsigned char>(byte)];
            text.append(c.bytes, c.length);
        }
        return text;
    }
    return convert(utf8.get(), codePage.get(), bytes, bytes.size() * 3 + 16);
}

std::string CodePageConverter::Impl::encode(std::string_view text) const
{
    if (!codePage)
        return std::string(text);
    std::size_t asciiPrefix = 0;
    if (asciiTransparent) {
        while (asciiPrefix < text.size() && isAscii(static_cast<unsigned char>(text[asciiPrefix])))
            ++asciiPrefix;
        if (asciiPrefix == text.size())
            return std::string(text);
    }
    std::string bytes(text.substr(0, asciiPrefix));
    std::string_view rest = text.substr(asciiPrefix);
    bytes += convert(codePage.get(), utf8.get(), rest, rest.size() * 2 + 16);
    return bytes;
}

CodePageConverter::CodePageConverter(int codePage) : m_codePage(codePage), d(new Impl)
{
    if (isUtf8CodePage(codePage))
        return;
    const char *name = icuConverterName(codePage);
    if (name)
        d->codePage = openConverter(name);
    d->utf8 = openConverter("UTF-8");
    if (!d->codePage || !d->utf8)
        throw UnsupportedCodePageError(codePage);

    UErrorCode status = U_ZERO_ERROR;
    // The default character is "?" in every code page (ICU's IBM tables use 0x1A or 0x7F).
    ucnv_setSubstChars(d->codePage.get(), "?", 1, &status);
    // Use the tables' close equivalents for characters without an exact mapping.
    ucnv_setFallback(d->codePage.get(), true);

    if (ucnv_getMaxCharSize(d->codePage.get()) == 1) {
        d->hasByteTable = true;
        for (int byte = 0; byte < 256; ++byte) {
            const char one = static_cast<char>(byte);
            std::string utf8 =
                d->convert(d->utf8.get(), d->codePage.get(), std::string_view(&one, 1), 16);
            Utf8Char &c = d->byteTable[static_cast<std::size_t>(byte)];
            if (utf8.size() > sizeof c.bytes) {
                d->hasByteTable = false;
                break;
            }
            c.length = static_cast<unsigned char>(utf8.size());
            utf8.copy(c.bytes, utf8.size());
        }
    }

    std::string ascii;
    for (int c = 0; c < 0x80; ++c)
        ascii += static_cast<char>(c);
    d->asciiTransparent = d->convert(d->codePage.get(), d->utf8.get(), ascii, 512) == ascii &&
                          d->convert(d->utf8.get(), d->codePage.get(), ascii, 512) == ascii;
}

CodePageConverter::~CodePageConverter() = default;
CodePageConverter::CodePageConverter(CodePageConverter &&) noexcept = default;
CodePageConverter &CodePageConverter::operator=(CodePageConverter &&) noexcept = default;

std::string CodePageConverter::toUtf8(std::string_view bytes) const
{
    return d->decode(bytes);
}

std::string CodePageConverter::fromUtf8(std::string_view text) const
{
    return d->encode(text);
}

} // namespace mhs
