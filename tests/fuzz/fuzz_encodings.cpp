// Every encoding in both directions on single strings. The first byte picks the encoding
// (and for the generic conversion the code page), the rest is the input. Checked:
// - Russian: saving what was loaded gives back every byte string; loading what was saved
//   gives back any text of the 63 letters and the ASCII characters that are no look-alikes.
// - Central European: saving what was loaded gives back every byte string, with the Polish
//   letters moved to the game's bytes; loading what was saved gives back any text of the
//   characters that code page 852 keeps outside the game's bytes 0xEE..0xFD.
// - Korean and the generic code pages: the tables give what ICU (with the game rewrites
//   around it) gives, both ways; loading gives valid UTF-8 for any bytes, and loading
//   what was saved gives back any text of the characters that the code page keeps (those
//   that one byte sequence gives and that are saved as that sequence). Saving any UTF-8
//   text gives as many control bytes as it holds controls, and one "?" more than it holds
//   for each character listed as without an equivalent.
// - UTF-16 to UTF-8: valid UTF-8 for any bytes, the exact text for well-formed UTF-16.
// - UTF-8 (0 and 65001): bytes unchanged both ways.

#include "fuzzcheck.h"

#include "../encoding/testbytes.h"

#include "centraleuropean.h"
#include "codepage.h"
#include "codepageconverter.h"
#include "korean.h"
#include "russian.h"
#include "stringcodec.h"
#include "utf16.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

namespace {

using mhs::fuzz::bytesOf;
using mhs::fuzz::isValidUtf8;

// The generic code pages, and 852 and 949 as the conversions that the game encodings use.
constexpr std::array<int, 10> GenericCodePages = {850, 865, 437, 1251, 1252,
                                                  932, 936, 949, 852,  950};

struct CodePage
{
    explicit CodePage(int number)
        : converter(number), icu(number, mhs::CodePageConverter::DoubleByteWay::Icu)
    {
        // Single bytes, and for the double-byte code pages every lead byte with every trail.
        for (int b = 1; b < 256; ++b)
            consider(std::string(1, static_cast<char>(b)));
        for (int lead = 0x81; lead < 0xFF; ++lead) {
            for (int trail = 0x40; trail < 0xFF; ++trail)
                consider(std::string{static_cast<char>(lead), static_cast<char>(trail)});
        }
    }

    // A character that the code page keeps: one code point, not the substitute, saved back
    // as the same bytes.
    void consider(const std::string &bytes)
    {
        const std::string text = converter.toUtf8(bytes);
        std::size_t points = 0;
        for (char c : text)
            points += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (points == 1 && text != "\xEF\xBF\xBD" && converter.fromUtf8(text) == bytes)
            kept.push_back(text);
    }

    mhs::CodePageConverter converter;
    mhs::CodePageConverter icu;
    std::vector<std::string> kept;
};

const CodePage &codePage(int number)
{
    static std::map<int, std::unique_ptr<CodePage>> cache;
    std::unique_ptr<CodePage> &entry = cache[number];
    if (!entry)
        entry = std::make_unique<CodePage>(number);
    return *entry;
}

// A text of characters drawn from `alphabet`, two input bytes choosing each one.
std::string textFrom(std::string_view input, const std::vector<std::string> &alphabet)
{
    std::string text;
    for (std::size_t i = 0; i + 1 < input.size(); i += 2) {
        const std::size_t pick =
            static_cast<unsigned char>(input[i]) << 8 | static_cast<unsigned char>(input[i + 1]);
        text += alphabet[pick % alphabet.size()];
    }
    return text;
}

void checkRussian(std::string_view input)
{
    // Loading then saving gives back every byte, unless bytes outside the table formed a
    // character that the game cannot hold: saving says so.
    mhs::Unencodable lost;
    const std::string saved = mhs::utf8ToRussian(mhs::russianToUtf8(input), &lost);
    FUZZ_CHECK(!lost.empty() || saved == input);
    for (const char32_t c : lost)
        FUZZ_CHECK(!mhs::russianHolds(c) && c != U'\uFFFD');

    static const std::vector<std::string> alphabet = [] {
        std::vector<std::string> kept;
        const std::string_view lookAlikes = "ABCEHKMOPTXabceopxy\x7F";
        for (int c = 1; c < 0x80; ++c) {
            if (lookAlikes.find(static_cast<char>(c)) == std::string_view::npos)
                kept.emplace_back(1, static_cast<char>(c));
        }
        for (int b = 0x80; b < 0x100; ++b) {
            const std::string letter = mhs::russianToUtf8(std::string(1, static_cast<char>(b)));
            if (letter.size() == 2)
                kept.push_back(letter);
        }
        for (char c : lookAlikes)
            kept.push_back(mhs::russianToUtf8(std::string(1, c)));
        FUZZ_CHECK(kept.size() == 0x7F - 20 + 63);
        return kept;
    }();
    const std::string text = textFrom(input, alphabet);
    FUZZ_CHECK(mhs::russianToUtf8(mhs::utf8ToRussian(text)) == text);
    // Any text at all: the saved bytes hold no zero unless the text did.
    FUZZ_CHECK((mhs::utf8ToRussian(input).find('\0') == std::string::npos) ==
               (input.find('\0') == std::string_view::npos));
}

// The game encodings' converters, and 949 by ICU alone, with which the rewrites around it
// are the reference for the tables.
const mhs::CodePageConverter &centralEuropean()
{
    static const mhs::CodePageConverter converter = mhs::centralEuropeanConverter();
    return converter;
}
const mhs::CodePageConverter &korean()
{
    static const mhs::CodePageConverter converter = mhs::koreanConverter();
    return converter;
}

void checkCentralEuropean(std::string_view input)
{
    struct
    {
        const mhs::CodePageConverter &converter;
    } const cp852{centralEuropean()};
    constexpr unsigned char OwnBytes[16] = {0xA5, 0xA4, 0x86, 0x8F, 0xA9, 0xA8, 0x88, 0x9D,
                                            0xE4, 0xE3, 0x98, 0x97, 0xAB, 0x8D, 0xBE, 0xBD};
    std::string saved(input);
    for (char &c : saved) {
        for (int i = 0; i < 16; ++i) {
            if (static_cast<unsigned char>(c) == OwnBytes[i]) {
                c = static_cast<char>(0xEE + i);
                break;
            }
        }
    }
    const std::string loaded = mhs::centralEuropeanToUtf8(input, cp852.converter);
    FUZZ_CHECK(isValidUtf8(loaded));
    FUZZ_CHECK(mhs::utf8ToCentralEuropean(loaded, cp852.converter) == saved);

    static const std::vector<std::string> alphabet = [&cp852] {
        std::vector<std::string> kept;
        for (int b = 1; b < 256; ++b) {
            if (b < 0xEE || b > 0xFD)
                kept.push_back(cp852.converter.toUtf8(std::string(1, static_cast<char>(b))));
        }
        return kept;
    }();
    const std::string text = textFrom(input, alphabet);
    FUZZ_CHECK(mhs::centralEuropeanToUtf8(mhs::utf8ToCentralEuropean(text, cp852.converter),
                                          cp852.converter) == text);
    mhs::utf8ToCentralEuropean(input, cp852.converter); // any bytes as text: no crash
}

void checkKorean(std::string_view input)
{
    const CodePage &cp949 = codePage(949);
    static const mhs::CodePageConverter icu(949, mhs::CodePageConverter::DoubleByteWay::Icu);
    const std::string loaded = mhs::koreanToUtf8(input, korean());
    FUZZ_CHECK(isValidUtf8(loaded));
    FUZZ_CHECK(loaded == mhs::koreanToUtf8(input, icu));
    const std::string text = textFrom(input, cp949.kept);
    const std::string game = mhs::utf8ToKorean(text, korean());
    FUZZ_CHECK(game == mhs::utf8ToKorean(text, icu));
    FUZZ_CHECK(mhs::koreanToUtf8(game, korean()) == text);
    mhs::Unencodable fromTables;
    mhs::Unencodable fromIcu;
    FUZZ_CHECK(mhs::utf8ToKorean(input, korean(), &fromTables) ==
               mhs::utf8ToKorean(input, icu, &fromIcu));
    FUZZ_CHECK(fromTables == fromIcu);
}

void checkGeneric(int number, std::string_view input)
{
    const CodePage &page = codePage(number);
    FUZZ_CHECK(isValidUtf8(page.converter.toUtf8(input)));
    // The double-byte tables give what ICU gives, string by string.
    const mhs::CodePageConverter &icu = page.icu;
    FUZZ_CHECK(page.converter.toUtf8(input) == icu.toUtf8(input));
    mhs::Unencodable fromTables;
    mhs::Unencodable fromIcu;
    std::string viaTables;
    std::string viaIcu;
    page.converter.appendEncoded(input, viaTables, &fromTables);
    icu.appendEncoded(input, viaIcu, &fromIcu);
    FUZZ_CHECK(viaTables == viaIcu && fromTables == fromIcu);
    const std::string text = textFrom(input, page.kept);
    FUZZ_CHECK(page.converter.toUtf8(page.converter.fromUtf8(text)) == text);
    // Any bytes as text: no crash, and no zero byte unless the text held U+0000.
    FUZZ_CHECK((page.converter.fromUtf8(input).find('\0') == std::string::npos) ==
                   (input.find('\0') == std::string_view::npos) ||
               !isValidUtf8(input));
    if (isValidUtf8(input)) {
        std::string saved;
        mhs::Unencodable missing;
        page.converter.appendEncoded(input, saved, &missing);
        FUZZ_CHECK(saved == page.converter.fromUtf8(input));
        const auto count = [](std::string_view s, auto predicate) {
            return std::count_if(s.begin(), s.end(),
                                 [&](char c) { return predicate(static_cast<unsigned char>(c)); });
        };
        const auto isControl = [](unsigned char b) { return b < 0x20 || b == 0x7F; };
        const auto isQuestionMark = [](unsigned char b) { return b == '?'; };
        FUZZ_CHECK(count(saved, isControl) == count(input, isControl));
        FUZZ_CHECK(count(saved, isQuestionMark) ==
                   count(input, isQuestionMark) + static_cast<std::ptrdiff_t>(missing.size()));
    }
}

void checkUtf16(std::string_view input, bool bigEndian)
{
    FUZZ_CHECK(isValidUtf8(mhs::utf16ToUtf8(input, bigEndian)));

    // Well-formed UTF-16 from code points that three input bytes choose.
    std::string utf16;
    std::string expected;
    for (std::size_t i = 0; i + 2 < input.size(); i += 3) {
        std::uint32_t c = (static_cast<unsigned char>(input[i]) << 16 |
                           static_cast<unsigned char>(input[i + 1]) << 8 |
                           static_cast<unsigned char>(input[i + 2])) %
                          0x110000;
        if (c >= 0xD800 && c <= 0xDFFF)
            c -= 0x800;
        expected += mhs::test::utf8(c);
        auto unit = [&utf16, bigEndian](std::uint32_t u) {
            const char high = static_cast<char>(u >> 8);
            const char low = static_cast<char>(u & 0xFF);
            utf16 += bigEndian ? high : low;
            utf16 += bigEndian ? low : high;
        };
        if (c < 0x10000) {
            unit(c);
        } else {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    FUZZ_CHECK(mhs::utf16ToUtf8(utf16, bigEndian) == expected);
}

void checkUtf8(int number, std::string_view input)
{
    static const mhs::StringCodec utf8(65001);
    static const mhs::StringCodec systemDefault(0);
    const mhs::StringCodec &codec = number == 0 ? systemDefault : utf8;
    FUZZ_CHECK(codec.decode(input) == input);
    FUZZ_CHECK(codec.encode(input) == input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view input = bytesOf(data + 1, size - 1);
    const unsigned choice = data[0];
    switch (choice % 7) {
    case 0:
        checkRussian(input);
        break;
    case 1:
        checkCentralEuropean(input);
        break;
    case 2:
        checkKorean(input);
        break;
    case 3:
        checkGeneric(GenericCodePages[(choice / 7) % GenericCodePages.size()], input);
        break;
    case 4:
        checkUtf16(input, choice & 8);
        break;
    case 5:
        checkUtf8(choice & 8 ? 0 : 65001, input);
        break;
    case 6: {
        // The codec that a strings data file uses for the game encodings: the same results.
        static const mhs::StringCodec russian(-1);
        static const mhs::StringCodec centralEuropeanCodec(852);
        static const mhs::StringCodec koreanCodec(949);
        FUZZ_CHECK(russian.decode(input) == mhs::russianToUtf8(input));
        FUZZ_CHECK(centralEuropeanCodec.encode(input) ==
                   mhs::utf8ToCentralEuropean(input, centralEuropean()));
        FUZZ_CHECK(koreanCodec.decode(input) == mhs::koreanToUtf8(input, korean()));
        break;
    }
    }
    return 0;
}
