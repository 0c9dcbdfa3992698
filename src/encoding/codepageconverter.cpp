#include "codepageconverter.h"

#include "codepage.h"

#include "utf8.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace mhs {

namespace {

// Bytes where ICU's table differs from the Windows code page: ICU's IBM tables lack a
// few characters or hold a neighbouring one (Greek mu for the micro sign, for example).
struct ByteCorrection
{
    int codePage;
    unsigned char byte;
    UChar32 codePoint;
};

constexpr ByteCorrection ByteCorrections[] = {
    {437, 0xE6, 0x00B5},
    {860, 0xE6, 0x00B5},
    {861, 0xE6, 0x00B5},
    {862, 0xE6, 0x00B5},
    {863, 0xE6, 0x00B5},
    {865, 0xE6, 0x00B5},
    {852, 0xAA, 0x00AC},
    {869, 0x88, 0x00B7},
    {869, 0xEF, 0x0384},
    // Windows maps the bytes that code page 720 leaves free to the C1 controls.
    {720, 0x80, 0x0080},
    {720, 0x81, 0x0081},
    {720, 0x84, 0x0084},
    {720, 0x86, 0x0086},
    {720, 0x8D, 0x008D},
    {720, 0x8E, 0x008E},
    {720, 0x8F, 0x008F},
    {720, 0x90, 0x0090},
};

// ICU's IBM PC tables (437, 850, 932 and the like) follow IBM's control order, in which the
// bytes 0x1A, 0x1C and 0x7F stand for U+001C, U+007F and U+001A. Windows maps them to
// themselves.
constexpr std::array<std::pair<char, char>, 3> IbmControls{{
    {0x1A, 0x1C},
    {0x1C, 0x7F},
    {0x7F, 0x1A},
}};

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

// A byte that ends a line or a string, or otherwise controls: no close equivalent of a
// character may be one.
bool isControlByte(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F;
}

bool isTrail(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

bool isAscii(char byte)
{
    return static_cast<unsigned char>(byte) < 0x80;
}

// Most game text is ASCII: one pass without a branch per byte tells.
bool isAsciiText(std::string_view text)
{
    unsigned char bits = 0;
    for (char c : text)
        bits |= static_cast<unsigned char>(c);
    return bits < 0x80;
}

// The character at `i`, as U8_NEXT gives it, and `i` past it; valid two- and three-byte
// forms (most letters of the code pages) decoded inline.
[[gnu::always_inline]] inline UChar32 nextCharacter(std::string_view text, int32_t &i,
                                                    int32_t length)
{
    const auto *s = reinterpret_cast<const unsigned char *>(text.data());
    const unsigned b0 = s[i];
    if (b0 >= 0xC2 && b0 < 0xE0 && i + 1 < length && (s[i + 1] & 0xC0) == 0x80) {
        const UChar32 c = static_cast<UChar32>((b0 & 0x1F) << 6 | (s[i + 1] & 0x3F));
        i += 2;
        return c;
    }
    if (b0 >= 0xE1 && b0 < 0xED && i + 2 < length && (s[i + 1] & 0xC0) == 0x80 &&
        (s[i + 2] & 0xC0) == 0x80) {
        const UChar32 c =
            static_cast<UChar32>((b0 & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F));
        i += 3;
        return c;
    }
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    return c;
}

// The only code point of a UTF-8 text, or -1 when it holds more or fewer.
UChar32 singleCodePoint(std::string_view text)
{
    int32_t i = 0;
    UChar32 c = -1;
    U8_NEXT(text.data(), i, static_cast<int32_t>(text.size()), c);
    return static_cast<std::size_t>(i) == text.size() ? c : -1;
}

// One character of a double-byte code page as UTF-8, or none where ICU must decide.
struct DecodedUnit
{
    char bytes[6] = {};
    unsigned char length = 0;
    bool inTable = false;
};
using DecodedRow = std::array<DecodedUnit, 256>;

// An encoding table entry: one byte (below 0x100) or a lead and a trail byte (lead high).
constexpr std::uint16_t NoBytes = 0xFFFF;

std::size_t controlCount(std::string_view s)
{
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return isControlByte(static_cast<unsigned char>(c)); }));
}

// What ICU gives a byte of IBM's control order, as Windows has it.
const std::array<char, 256> &windowsControls()
{
    static const std::array<char, 256> map = [] {
        std::array<char, 256> m{};
        for (int c = 0; c < 256; ++c)
            m[static_cast<std::size_t>(c)] = static_cast<char>(c);
        for (const auto &[byte, icuChar] : IbmControls)
            m[static_cast<unsigned char>(icuChar)] = byte;
        return m;
    }();
    return map;
}

} // namespace

struct CodePageConverter::Impl
{
    // Both empty for UTF-8 (0 and 65001): the bytes are the text.
    ConverterPtr codePage;
    ConverterPtr utf8;
    // True when bytes 0x00..0x7F stand for ASCII both ways, so ASCII passes unchanged.
    bool asciiTransparent = false;
    // ICU's table uses IBM's control order: the byte table or the decoded text puts it right.
    bool ibmControls = false;
    // A table code page without shift sequences, in which a control byte in the output can
    // only be a control of the text or a close equivalent to undo.
    bool withoutShifts = false;

    // Single-byte code pages decode through a table by byte and encode through its
    // reverse, sorted by code point; ICU is asked only for characters outside the table.
    bool singleByte = false;
    ByteTable byteTable{};
    // By code point (the Basic Multilingual Plane): the bytes, or NoBytes where ICU decides.
    std::vector<std::uint16_t> encodeTable;
    // The same table by pairs of bytes, for encodeByPairs: the two- and three-byte forms of
    // the Basic Multilingual Plane checked as U8_NEXT does. CR, LF, characters that give a
    // zero byte and anything outside the table stop the walk.
    PairTable pairs;
    PairEntry pairEntry(unsigned char before, unsigned char byte) const
    {
        const auto lead2 = [](unsigned char b) { return b >= 0xC2 && b < 0xE0; };
        const auto lead3 = [](unsigned char b) { return b >= 0xE0 && b < 0xF0; };
        if (lead2(before)) {
            const std::uint16_t bytes =
                isTrail(byte)
                    ? encodeTable[static_cast<std::size_t>((before & 0x1F) << 6 | (byte & 0x3F))]
                    : NoBytes;
            if (bytes == NoBytes)
                return makePairEntry({}, PairStopBefore);
            const char one = static_cast<char>(bytes);
            return makePairEntry(std::string_view(&one, 1));
        }
        if (lead3(before))
            return makePairEntry({}, isTrail(byte) ? PairThreeBytes : PairStopBefore);
        if (byte < 0x80) {
            const std::uint16_t bytes = asciiTransparent ? byte : encodeTable[byte];
            if (byte == '\r' || byte == '\n' || bytes == 0 || bytes == NoBytes)
                return makePairEntry({}, PairStop);
            const char one = static_cast<char>(bytes);
            return makePairEntry(std::string_view(&one, 1));
        }
        // A lead byte waits for the next; a trail without its lead or any other byte stops.
        return makePairEntry({}, lead2(byte) || lead3(byte) ? 0 : PairStop);
    }
    void setPairs(unsigned char before, unsigned char byte)
    {
        pairs[pairIndex(before, byte)] = pairEntry(before, byte);
    }

    // Double-byte code pages: the characters of single bytes, and by lead byte a row of the
    // characters of its pairs.
    bool doubleByte = false;
    std::array<DecodedUnit, 256> singles{};
    std::array<std::int16_t, 256> leadRow{};
    std::vector<DecodedRow> rows;

    // Characters whose byte storeAs gave to another: they have no equivalent.
    std::vector<UChar32> displaced;

    // The characters that the last conversion to the code page wrote as "?".
    mutable Unencodable substituted;

    // Converts the whole input with ucnv_convertEx, growing the output until it fits.
    std::string convert(UConverter *target, UConverter *source, std::string_view input) const;
    std::string encodeCodePoint(UChar32 codePoint) const;
    void buildByteTable(int number);
    void buildDoubleByteTables(const char *name);
    bool decodeDoubleByte(std::string_view bytes, std::string &out) const;
    // Writes the decoded bytes from `next` on (room for three per byte and six more); nullptr
    // when a byte or pair is not in the tables.
    char *decodeDoubleByteInto(std::string_view bytes, char *next) const;
    bool encodeDoubleByte(std::string_view text, std::string &out) const;

    void decode(std::string_view bytes, std::string &out) const;
    // Writes every character of `text` through the encoding table; one outside it (or a
    // piece that is not UTF-8, as -1) goes to missing(c, next), which writes what stands for
    // it, or returns false to give up with `out` unchanged. No character takes more bytes
    // in the code page than in UTF-8.
    template <typename Missing>
    bool encodeByTable(std::string_view text, std::string &out, Missing missing) const
    {
        const std::size_t start = out.size();
        out.resize(start + text.size());
        char *next = out.data() + start;
        const auto length = static_cast<int32_t>(text.size());
        int32_t i = 0;
        while (i < length) {
            if (asciiTransparent && isAscii(text[static_cast<std::size_t>(i)])) {
                // ASCII eight bytes at a time where it runs on.
                std::uint64_t word = 0;
                while (i + 8 <= length &&
                       (std::memcpy(&word, text.data() + i, 8), word & 0x8080808080808080u) == 0) {
                    std::memcpy(next, &word, 8);
                    next += 8;
                    i += 8;
                }
                while (i < length && isAscii(text[static_cast<std::size_t>(i)]))
                    *next++ = text[static_cast<std::size_t>(i++)];
                continue;
            }
            const UChar32 c = nextCharacter(text, i, length);
            const std::uint16_t bytes =
                c >= 0 && c < 0x10000 ? encodeTable[static_cast<std::size_t>(c)] : NoBytes;
            if (bytes == NoBytes) {
                if (!missing(c, next)) {
                    out.resize(start);
                    return false;
                }
                continue;
            }
            if (bytes >= 0x100)
                *next++ = static_cast<char>(bytes >> 8);
            *next++ = static_cast<char>(bytes & 0xFF);
        }
        out.resize(static_cast<std::size_t>(next - out.data()));
        return true;
    }
    void encodeSingleByte(std::string_view text, std::string &out, Unencodable *unencodable) const;
    std::string encodeMultiByte(std::string_view text, Unencodable *unencodable) const;
    std::string convertToCodePage(std::string_view text, Unencodable *unencodable) const;
};

namespace {

// Writes "?" for a character without an equivalent and notes it in the list that `context`
// points to. ICU's own substitution would drop default-ignorable characters (the soft
// hyphen) without a trace, where the single-byte code pages write "?".
void recordAndSubstitute(const void *context, UConverterFromUnicodeArgs *args, const UChar *,
                         int32_t, UChar32 codePoint, UConverterCallbackReason reason,
                         UErrorCode *status)
{
    if (reason != UCNV_UNASSIGNED && reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR)
        return;
    static_cast<Unencodable *>(const_cast<void *>(context))
        ->push_back(static_cast<char32_t>(codePoint));
    *status = U_ZERO_ERROR;
    ucnv_cbFromUWriteSub(args, 0, status);
}

} // namespace

std::string CodePageConverter::Impl::convert(UConverter *target, UConverter *source,
                                             std::string_view input) const
{
    // Game strings are short: convert on the stack and return a string of the exact size.
    std::array<char, 1024> small;
    std::string large;
    std::size_t capacity = input.size() * 3 + 16;
    for (;;) {
        char *begin = small.data();
        std::size_t size = small.size();
        if (capacity > size) {
            large.resize(capacity);
            begin = large.data();
            size = capacity;
        }
        char *out = begin;
        const char *in = input.data();
        substituted.clear();
        UErrorCode status = U_ZERO_ERROR;
        ucnv_convertEx(target, source, &out, begin + size, &in, input.data() + input.size(),
                       nullptr, nullptr, nullptr, nullptr, true, true, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            capacity = size * 2;
            continue;
        }
        // Other failures cannot come from content: the callbacks substitute what is invalid.
        if (U_FAILURE(status))
            return std::string();
        return std::string(begin, out);
    }
}

std::string CodePageConverter::Impl::encodeCodePoint(UChar32 codePoint) const
{
    UChar units[U16_MAX_LENGTH];
    int32_t length = 0;
    U16_APPEND_UNSAFE(units, length, codePoint);
    char bytes[32];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t size =
        ucnv_fromUChars(codePage.get(), bytes, sizeof bytes, units, length, &status);
    // The callers judge the one character by its bytes: what the callback noted would only
    // pile up, four bytes for every such character of a conversion.
    substituted.clear();
    if (U_FAILURE(status))
        return "?";
    return std::string(bytes, static_cast<std::size_t>(size));
}

void CodePageConverter::Impl::buildByteTable(int number)
{
    std::array<bool, 256> corrected{};
    std::vector<std::pair<UChar32, char>> reverseEntries;
    for (int byte = 0; byte < 256; ++byte) {
        const char one = static_cast<char>(byte);
        std::string text = convert(utf8.get(), codePage.get(), std::string_view(&one, 1));
        for (const ByteCorrection &correction : ByteCorrections) {
            if (correction.codePage == number && correction.byte == byte) {
                text.clear();
                appendCodePoint(correction.codePoint, text);
                corrected[static_cast<std::size_t>(byte)] = true;
            }
        }
        if (text.size() > sizeof Utf8Char::bytes)
            return; // not a table of one character per byte
        Utf8Char &c = byteTable[static_cast<std::size_t>(byte)];
        c.length = static_cast<unsigned char>(text.size());
        text.copy(c.bytes, text.size());
    }
    if (ibmControls) {
        for (const auto &[byte, icuChar] : IbmControls) {
            byteTable[static_cast<unsigned char>(byte)] = Utf8Char{{byte}, 1};
            corrected[static_cast<unsigned char>(byte)] = true;
        }
    }
    for (int byte = 0; byte < 256; ++byte) {
        const Utf8Char &c = byteTable[static_cast<std::size_t>(byte)];
        const UChar32 codePoint = singleCodePoint(std::string_view(c.bytes, c.length));
        if (codePoint < 0 || codePoint == 0xFFFD)
            continue;
        // Where several bytes decode to one character, ICU's choice for encoding wins.
        const char b = static_cast<char>(byte);
        if (isControlByte(static_cast<unsigned char>(byte)) && codePoint != byte)
            continue; // a symbol that IBM's tables put at a control's place
        if (corrected[static_cast<std::size_t>(byte)] ||
            encodeCodePoint(codePoint) == std::string_view(&b, 1))
            reverseEntries.emplace_back(codePoint, b);
    }
    encodeTable.assign(0x10000, NoBytes);
    // The first byte of a character wins, as the sorted search it replaces chose.
    for (auto entry = reverseEntries.rbegin(); entry != reverseEntries.rend(); ++entry) {
        if (entry->first < 0x10000)
            encodeTable[static_cast<std::size_t>(entry->first)] =
                static_cast<unsigned char>(entry->second);
    }
    pairs.resize(0x10000);
    for (unsigned before = 0; before < 256; ++before) {
        for (unsigned byte = 0; byte < 256; ++byte)
            setPairs(static_cast<unsigned char>(before), static_cast<unsigned char>(byte));
    }
    singleByte = true;
}

void CodePageConverter::Impl::buildDoubleByteTables(const char *name)
{
    // A converter of its own that stops at whatever ICU would replace: such sequences stay
    // out of the tables, and strings that hold them go to ICU whole.
    const ConverterPtr probe = openConverter(name);
    if (!probe)
        return;
    ucnv_setFallback(probe.get(), true);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(probe.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        return;
    // ICU's output for `bytes` alone, if it converts them whole, without a substitute.
    const auto decodeAlone = [&](const char *bytes, std::size_t size, bool flush,
                                 std::size_t maxLength, DecodedUnit &unit) {
        ucnv_resetToUnicode(probe.get());
        UChar units[8];
        UChar *target = units;
        const char *source = bytes;
        UErrorCode error = U_ZERO_ERROR;
        ucnv_toUnicode(probe.get(), &target, units + 8, &source, bytes + size, nullptr, flush,
                       &error);
        const auto count = static_cast<int32_t>(target - units);
        if (U_FAILURE(error) || source != bytes + size)
            return false;
        std::string text;
        for (int32_t i = 0; i < count;) {
            UChar32 c = 0;
            U16_NEXT(units, i, count, c);
            if (c == 0xFFFD || U_IS_SURROGATE(c))
                return false;
            appendCodePoint(c, text);
        }
        if (text.empty() || text.size() > maxLength)
            return false;
        if (ibmControls) {
            for (char &c : text)
                c = windowsControls()[static_cast<unsigned char>(c)];
        }
        unit.length = static_cast<unsigned char>(text.size());
        text.copy(unit.bytes, text.size());
        unit.inTable = true;
        return true;
    };

    leadRow.fill(-1);
    for (int byte = 0; byte < 256; ++byte) {
        const char one = static_cast<char>(byte);
        DecodedUnit unit;
        // A lead byte converts to nothing yet, waiting for its trail.
        if (decodeAlone(&one, 1, true, 3, unit)) {
            singles[static_cast<std::size_t>(byte)] = unit;
            continue;
        }
        ucnv_resetToUnicode(probe.get());
        UChar units[8];
        UChar *target = units;
        const char *source = &one;
        UErrorCode error = U_ZERO_ERROR;
        ucnv_toUnicode(probe.get(), &target, units + 8, &source, &one + 1, nullptr, false, &error);
        if (U_FAILURE(error) || target != units)
            continue; // a byte that ICU replaces
        leadRow[static_cast<std::size_t>(byte)] = static_cast<std::int16_t>(rows.size());
        DecodedRow &row = rows.emplace_back();
        for (int trail = 0; trail < 256; ++trail) {
            const char pair[2] = {one, static_cast<char>(trail)};
            decodeAlone(pair, 2, true, 6, row[static_cast<std::size_t>(trail)]);
        }
    }

    // A character is written through the table only where ICU writes it as the bytes it
    // was read from, and where those hold no control byte (which would refuse it).
    encodeTable.assign(0x10000, NoBytes);
    const auto consider = [&](const DecodedUnit &unit, std::uint16_t bytes, std::string_view raw) {
        if (!unit.inTable || controlCount(raw) != 0)
            return;
        const UChar32 c = singleCodePoint(std::string_view(unit.bytes, unit.length));
        if (c < 0x80 || c >= 0x10000 || encodeTable[static_cast<std::size_t>(c)] != NoBytes)
            return;
        if (encodeCodePoint(c) == raw)
            encodeTable[static_cast<std::size_t>(c)] = bytes;
    };
    for (int byte = 0x80; byte < 256; ++byte) {
        const char one = static_cast<char>(byte);
        if (leadRow[static_cast<std::size_t>(byte)] < 0)
            consider(singles[static_cast<std::size_t>(byte)], static_cast<std::uint16_t>(byte),
                     std::string_view(&one, 1));
        else {
            const DecodedRow &row =
                rows[static_cast<std::size_t>(leadRow[static_cast<std::size_t>(byte)])];
            for (int trail = 0; trail < 256; ++trail) {
                const char pair[2] = {one, static_cast<char>(trail)};
                consider(row[static_cast<std::size_t>(trail)],
                         static_cast<std::uint16_t>(byte << 8 | trail), std::string_view(pair, 2));
            }
        }
    }
    substituted.clear();
    doubleByte = true;
}

char *CodePageConverter::Impl::decodeDoubleByteInto(std::string_view bytes, char *next) const
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const unsigned char *const end = p + bytes.size();
    while (p < end) {
        if (*p < 0x80 && asciiTransparent) {
            *next++ = static_cast<char>(*p++);
            continue;
        }
        const std::int16_t row = leadRow[*p];
        const DecodedUnit *unit = nullptr;
        if (row < 0) {
            unit = &singles[*p];
            ++p;
        } else if (p + 1 < end) {
            unit = &rows[static_cast<std::size_t>(row)][p[1]];
            p += 2;
        }
        if (!unit || !unit->inTable)
            return nullptr;
        std::memcpy(next, unit->bytes, sizeof unit->bytes);
        next += unit->length;
    }
    return next;
}

bool CodePageConverter::Impl::decodeDoubleByte(std::string_view bytes, std::string &out) const
{
    // A byte gives at most three UTF-8 bytes, a pair six; each unit copies six. A short string
    // is decoded on the stack: making room for that in `out` for each string fills it with
    // zeros first, a quarter of the time of reading a large file.
    constexpr std::size_t ShortString = 512;
    if (bytes.size() <= ShortString) {
        char buffer[ShortString * 3 + sizeof DecodedUnit::bytes];
        const char *const end = decodeDoubleByteInto(bytes, buffer);
        if (!end)
            return false;
        out.append(buffer, static_cast<std::size_t>(end - buffer));
        return true;
    }
    const std::size_t start = out.size();
    out.resize(start + bytes.size() * 3 + sizeof DecodedUnit::bytes);
    const char *const end = decodeDoubleByteInto(bytes, out.data() + start);
    out.resize(end ? static_cast<std::size_t>(end - out.data()) : start);
    return end != nullptr;
}

bool CodePageConverter::Impl::encodeDoubleByte(std::string_view text, std::string &out) const
{
    return encodeByTable(text, out, [](UChar32, char *&) { return false; });
}

void CodePageConverter::Impl::decode(std::string_view bytes, std::string &out) const
{
    if (singleByte) {
        if (asciiTransparent && isAsciiText(bytes)) {
            out += bytes;
            return;
        }
        // Two passes: the exact length first, so that a string of its own keeps no spare
        // capacity.
        std::size_t length = 0;
        for (char byte : bytes)
            length += byteTable[static_cast<unsigned char>(byte)].length;
        const std::size_t start = out.size();
        out.resize(start + length + sizeof Utf8Char::bytes);
        char *next = out.data() + start;
        for (char byte : bytes) {
            const Utf8Char &c = byteTable[static_cast<unsigned char>(byte)];
            std::memcpy(next, c.bytes, sizeof c.bytes);
            next += c.length;
        }
        out.resize(start + length);
        return;
    }
    if (doubleByte && decodeDoubleByte(bytes, out))
        return;
    std::string text = convert(utf8.get(), codePage.get(), bytes);
    if (ibmControls) {
        for (char &c : text)
            c = windowsControls()[static_cast<unsigned char>(c)];
    }
    out += text;
}

void CodePageConverter::Impl::encodeSingleByte(std::string_view text, std::string &out,
                                               Unencodable *unencodable) const
{
    encodeByTable(text, out, [&](UChar32 c, char *&next) {
        if (c < 0) {
            *next++ = '?'; // not UTF-8
            if (unencodable)
                unencodable->push_back(0xFFFD);
            return true;
        }
        // A single-byte code page gives one byte for any character: a close equivalent, or
        // "?" for none. A character displaced by a game's letter has none.
        const bool isDisplaced =
            std::find(displaced.begin(), displaced.end(), c) != displaced.end();
        const std::string fallback = isDisplaced ? std::string("?") : encodeCodePoint(c);
        const auto equivalent = static_cast<unsigned char>(fallback.empty() ? '?' : fallback[0]);
        if (equivalent == '?' || isControlByte(equivalent)) {
            *next++ = '?';
            if (unencodable)
                unencodable->push_back(static_cast<char32_t>(c));
        } else {
            *next++ = static_cast<char>(equivalent);
        }
        return true;
    });
}

std::string CodePageConverter::Impl::convertToCodePage(std::string_view text,
                                                       Unencodable *unencodable) const
{
    std::string bytes = convert(codePage.get(), utf8.get(), text);
    const auto controls = controlCount;
    if (withoutShifts && controls(bytes) != controls(text)) {
        // A close equivalent that is a control byte: the text again, one character at a time.
        bytes.clear();
        substituted.clear();
        Unencodable missing;
        const auto length = static_cast<int32_t>(text.size());
        int32_t i = 0;
        while (i < length) {
            const int32_t start = i;
            UChar32 c = 0;
            U8_NEXT(text.data(), i, length, c);
            const std::string_view one =
                text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
            std::string encoded = convert(codePage.get(), utf8.get(), one);
            if (controls(encoded) != controls(one)) {
                encoded = "?";
                substituted.assign(1, static_cast<char32_t>(c));
            }
            bytes += encoded;
            missing.insert(missing.end(), substituted.begin(), substituted.end());
        }
        substituted = std::move(missing);
    }
    if (unencodable)
        unencodable->insert(unencodable->end(), substituted.begin(), substituted.end());
    return bytes;
}

std::string CodePageConverter::Impl::encodeMultiByte(std::string_view text,
                                                     Unencodable *unencodable) const
{
    if (asciiTransparent && isAsciiText(text))
        return std::string(text);
    // ICU would move the controls of IBM's order: ASCII runs then pass unchanged and ICU
    // converts the runs between them.
    const bool hasIbmControl =
        ibmControls && std::any_of(IbmControls.begin(), IbmControls.end(), [&](const auto &c) {
            return text.find(c.first) != std::string_view::npos;
        });
    if (!hasIbmControl)
        return convertToCodePage(text, unencodable);
    std::string bytes;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        const bool ascii = isAscii(text[i]);
        while (i < text.size() && isAscii(text[i]) == ascii)
            ++i;
        const std::string_view run = text.substr(start, i - start);
        if (ascii)
            bytes += run;
        else
            bytes += convertToCodePage(run, unencodable);
    }
    return bytes;
}

CodePageConverter::CodePageConverter(int codePage, DoubleByteWay way)
    : m_codePage(codePage), d(new Impl)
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
    ucnv_setFromUCallBack(d->codePage.get(), recordAndSubstitute, &d->substituted, nullptr, nullptr,
                          &status);

    std::string ascii;
    for (int c = 0; c < 0x80; ++c)
        ascii += static_cast<char>(c);
    std::string decoded = d->convert(d->utf8.get(), d->codePage.get(), ascii);
    std::string expected = ascii;
    for (const auto &[byte, icuChar] : IbmControls)
        expected[static_cast<std::size_t>(byte)] = icuChar;
    d->ibmControls = decoded == expected;
    d->asciiTransparent =
        d->ibmControls ||
        (decoded == ascii && d->convert(d->codePage.get(), d->utf8.get(), ascii) == ascii);

    const UConverterType type = ucnv_getType(d->codePage.get());
    d->withoutShifts = type == UCNV_SBCS || type == UCNV_DBCS || type == UCNV_MBCS;
    if (ucnv_getMaxCharSize(d->codePage.get()) == 1)
        d->buildByteTable(codePage);
    else if (way == DoubleByteWay::Tables && d->withoutShifts &&
             ucnv_getMaxCharSize(d->codePage.get()) == 2)
        d->buildDoubleByteTables(name);
}

CodePageConverter::~CodePageConverter() = default;
CodePageConverter::CodePageConverter(CodePageConverter &&) noexcept = default;
CodePageConverter &CodePageConverter::operator=(CodePageConverter &&) noexcept = default;

std::string CodePageConverter::toUtf8(std::string_view bytes) const
{
    std::string text;
    appendUtf8(bytes, text);
    return text;
}

std::string CodePageConverter::fromUtf8(std::string_view text) const
{
    std::string bytes;
    appendEncoded(text, bytes);
    return bytes;
}

void CodePageConverter::appendUtf8(std::string_view bytes, std::string &out) const
{
    if (!d->codePage)
        out += bytes;
    else
        d->decode(bytes, out);
}

void CodePageConverter::appendEncoded(std::string_view text, std::string &out,
                                      Unencodable *unencodable) const
{
    if (!d->codePage)
        out += text;
    else if (d->singleByte)
        d->encodeSingleByte(text, out, unencodable);
    else if (!d->doubleByte || !d->encodeDoubleByte(text, out))
        out += d->encodeMultiByte(text, unencodable);
}

void CodePageConverter::storeAs(char32_t c, std::string_view bytes)
{
    std::string text;
    appendCodePoint(static_cast<UChar32>(c), text);
    const auto first = static_cast<unsigned char>(bytes.empty() ? 0 : bytes[0]);
    if (d->singleByte && bytes.size() == 1 && c < 0x10000) {
        Utf8Char &entry = d->byteTable[first];
        // The character the code page keeps at that byte would read back as `c`: it is no
        // longer held there.
        const UChar32 displaced = singleCodePoint(std::string_view(entry.bytes, entry.length));
        if (displaced >= 0 && displaced < 0x10000 && displaced != static_cast<UChar32>(c) &&
            d->encodeTable[static_cast<std::size_t>(displaced)] == first) {
            d->encodeTable[static_cast<std::size_t>(displaced)] = NoBytes;
            d->displaced.push_back(displaced);
            std::string old;
            appendCodePoint(displaced, old);
            if (displaced < 0x80) {
                for (unsigned before = 0; before < 256; ++before)
                    d->setPairs(static_cast<unsigned char>(before),
                                static_cast<unsigned char>(displaced));
            } else if (displaced < 0x800) {
                d->setPairs(static_cast<unsigned char>(old[0]), static_cast<unsigned char>(old[1]));
            }
        }
        entry = Utf8Char{};
        entry.length = static_cast<unsigned char>(text.size());
        text.copy(entry.bytes, text.size());
        d->encodeTable[static_cast<std::size_t>(c)] = first;
        if (c < 0x80) {
            for (unsigned before = 0; before < 256; ++before)
                d->setPairs(static_cast<unsigned char>(before), static_cast<unsigned char>(c));
        } else if (c < 0x800) {
            d->setPairs(static_cast<unsigned char>(text[0]), static_cast<unsigned char>(text[1]));
        }
        return;
    }
    if (d->doubleByte && bytes.size() == 2 && d->leadRow[first] >= 0 && c < 0x10000) {
        const auto trail = static_cast<unsigned char>(bytes[1]);
        DecodedUnit &unit = d->rows[static_cast<std::size_t>(d->leadRow[first])][trail];
        unit = DecodedUnit{};
        unit.length = static_cast<unsigned char>(text.size());
        text.copy(unit.bytes, text.size());
        unit.inTable = true;
        d->encodeTable[static_cast<std::size_t>(c)] =
            static_cast<std::uint16_t>(first << 8 | trail);
        return;
    }
    throw std::logic_error("code page " + std::to_string(m_codePage) +
                           " has no table entry for the bytes given");
}

const ByteTable *CodePageConverter::byteTable() const
{
    return d->singleByte ? &d->byteTable : nullptr;
}

bool CodePageConverter::appendUtf8ByTable(std::string_view bytes, std::string &out) const
{
    if (d->singleByte) {
        d->decode(bytes, out);
        return true;
    }
    return d->doubleByte && d->decodeDoubleByte(bytes, out);
}

bool CodePageConverter::appendEncodedByTable(std::string_view text, std::string &out) const
{
    return d->doubleByte && d->encodeDoubleByte(text, out);
}

const PairTable *CodePageConverter::pairTable() const
{
    return d->singleByte ? &d->pairs : nullptr;
}

std::size_t CodePageConverter::encodeByPairs(const PairWalk &walk, std::string_view text,
                                             char *&out) const
{
    const auto *s = reinterpret_cast<const unsigned char *>(text.data());
    return mhs::encodeByPairs(walk, text, out, [&](std::size_t &i, char *&next) {
        // The lead byte before `i`: the rest checked as U8_NEXT does.
        if (i + 1 >= text.size() || !isTrail(s[i + 1]))
            return false;
        const auto c =
            static_cast<UChar32>((s[i - 1] & 0x0F) << 12 | (s[i] & 0x3F) << 6 | (s[i + 1] & 0x3F));
        if (c < 0x800 || U_IS_SURROGATE(c) ||
            d->encodeTable[static_cast<std::size_t>(c)] == NoBytes)
            return false;
        *next++ = static_cast<char>(d->encodeTable[static_cast<std::size_t>(c)]);
        ++i;
        return true;
    });
}

} // namespace mhs
