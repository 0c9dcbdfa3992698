// A catalogue read the way gettext's parser reads it, so that a file is accepted exactly when
// the gettext tools accept it and gives the same messages. The grammar, over tokens:
//
//   file       := (comment | message)*
//   message    := [previous] ["msgctxt" string+] "msgid" string+
//                 ( "msgstr" string+ | "msgid_plural" string+ form+ )
//   form       := "msgstr" "[" number "]" string+          ; numbered 0, 1, 2, ...
//   previous   := "#|" lines: ["msgctxt" string+] "msgid" string+ ["msgid_plural" string+]
//   comment    := "#" text | "#:" references | "#," flags | "#." text   (one line each)
//
// Lines are read as gettext's lexer reads them: a backslash before a line end joins two lines
// anywhere; "#~" makes the rest of the line obsolete (every token of an entry must agree);
// strings take the escapes \n \t \b \r \f \v \a \\ \" \ooo \xhh and end at their first NUL.
// After a header that names UTF-8 or ASCII, the bytes of every token but a comment must be
// of that charset. What the parser does on seeing a token is decided as gettext's LALR
// tables decide it: an entry that the next token cannot continue is completed first (and may
// be refused then), and only then is that token refused. Reading stops at the first error,
// which is the first one gettext reports.

#include "poreader.h"

#include "utf8.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <memory>

namespace mhs {

namespace {

enum class Token {
    NeedMore, // the piece ends here: the lexer resumes with the next one
    End,
    Comment,
    Msgid,
    MsgidPlural,
    Msgstr,
    Msgctxt,
    PrevMsgid,
    PrevMsgidPlural,
    PrevMsgctxt,
    String,
    PrevString,
    Number,
    Open,
    Close,
    Other, // anything else, which no state of the grammar takes
};

// How the bytes of tokens are grouped into characters and checked, from the header's charset.
enum class Decoding {
    Bytes,      // no charset yet, or one gettext does not know: each byte a character
    Utf8,       // checked as gettext's iconv checks it
    Ascii,      // likewise: every byte below 0x80
    DoubleByte, // Shift_JIS, Big5, GBK and kin: a high byte and a next byte >= 0x30 pair up
};

// One character as the lexer reads it; length 0 at the end of the file.
struct Char
{
    const char *at = nullptr;
    std::uint32_t length = 0;
};

bool is(Char c, char expected)
{
    return c.length == 1 && *c.at == expected;
}

bool isIdentifier(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$';
}

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string upper(std::string_view text)
{
    std::string result(text);
    for (char &c : result) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

// The decoding that gettext's lexer applies after a header with this text: the charset is
// what follows the first "charset=" up to a blank or line end, compared without case.
Decoding decodingFor(std::string_view header)
{
    const std::size_t at = header.find("charset=");
    if (at == std::string_view::npos)
        return Decoding::Bytes;
    std::string_view name = header.substr(at + 8);
    name = name.substr(0, name.find_first_of(" \t\n"));
    const std::string charset = upper(name);
    if (charset == "UTF-8")
        return Decoding::Utf8;
    if (charset == "ASCII" || charset == "US-ASCII" || charset == "ANSI_X3.4-1968")
        return Decoding::Ascii;
    for (const char *pairs : {"SHIFT_JIS", "BIG5", "BIG5-HKSCS", "GBK", "GB18030", "JOHAB", "CP932",
                              "CP949", "CP950"}) {
        if (charset == pairs)
            return Decoding::DoubleByte;
    }
    return Decoding::Bytes;
}

// The charset that the header's Content-Type field names, in capitals; empty when none.
std::string contentTypeCharset(std::string_view header)
{
    constexpr std::string_view field = "Content-Type:";
    for (std::size_t start = 0; start < header.size();) {
        std::size_t end = header.find('\n', start);
        if (end == std::string_view::npos)
            end = header.size();
        const std::string_view line = header.substr(start, end - start);
        if (line.substr(0, field.size()) == field) {
            std::string_view value = line.substr(field.size());
            const std::size_t at = value.find("charset=");
            if (at == std::string_view::npos)
                return {};
            value = value.substr(at + 8);
            return upper(poTrimmed(value.substr(0, value.find_first_of("; \t"))));
        }
        start = end + 1;
    }
    return {};
}

// The lead byte's sequence length as glibc's UTF-8 decoder counts it (five and six byte forms
// included, refused once complete); 0 for a byte that starts none.
unsigned utf8SequenceLength(unsigned char lead)
{
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF8)
        return 4;
    if (lead < 0xFC)
        return 5;
    if (lead < 0xFE)
        return 6;
    return 0;
}

// Where the token, or the part of an entry, that a check names was read.
struct Place
{
    std::size_t line = 0;
    bool obsolete = false;
};

// A text kept in the entry's buffer: offset and length, as the buffer may move.
struct Span
{
    std::size_t offset = 0;
    std::size_t length = 0;
};

// The keys of the entries read so far, each with the line of its msgstr: their bytes one
// after another in large blocks, found through a table of open slots. A node-based map spent
// half the time of reading a catalogue of a million entries in allocating, hashing into
// scattered nodes and freeing them. Keys are looked up a batch at a time, the slots of the
// whole batch fetched ahead: nearly every lookup of a large catalogue misses the cache, and
// one at a time each waited for its own slot (a sixth of reading a million entries).
class KeySet
{
public:
    // An entry whose key an earlier entry has: the lines of both.
    struct Duplicate
    {
        std::size_t line;      // of the later entry's msgid
        std::size_t firstLine; // of the earlier entry's msgstr
    };

    // Notes a key with the line of its entry's msgid and that of its msgstr. Returns the first
    // duplicate among the keys noted so far once a batch is full; check() finds one in a
    // batch not yet full.
    std::optional<Duplicate> add(std::string_view key, std::size_t line, std::size_t msgstrLine)
    {
        const auto hash = static_cast<std::uint32_t>(std::hash<std::string_view>()(key));
        m_pending[m_pendingCount++] = {store(key), key.size(), hash, line, msgstrLine};
        if (m_pendingCount < Batch)
            return std::nullopt;
        return check();
    }

    // The first duplicate among the keys noted so far, in the order noted.
    std::optional<Duplicate> check()
    {
        const std::size_t count = m_pendingCount;
        m_pendingCount = 0;
        if (2 * (m_keys.size() + count) > m_slots.size())
            grow(m_keys.size() + count);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = 0; i < count; ++i)
            __builtin_prefetch(&m_slots[m_pending[i].hash & mask]);
        for (std::size_t i = 0; i < count; ++i) {
            const Pending &key = m_pending[i];
            if (const std::optional<std::size_t> first = insert(key, mask))
                return Duplicate{key.line, *first};
        }
        return std::nullopt;
    }

private:
    struct Key
    {
        const char *bytes;
        std::size_t length;
        std::size_t line;
    };
    struct Pending
    {
        const char *bytes;
        std::size_t length;
        std::uint32_t hash;
        std::size_t line;
        std::size_t msgstrLine;
    };
    static constexpr std::size_t BlockSize = std::size_t(1) << 20;
    static constexpr std::size_t Batch = 16;

    // The line stored with an equal key, or nothing after storing this one.
    std::optional<std::size_t> insert(const Pending &key, std::size_t mask)
    {
        std::size_t at = key.hash & mask;
        // A slot holds the key's hash beside its number: only an equal hash fetches a key.
        for (; m_slots[at] != 0; at = (at + 1) & mask) {
            if (static_cast<std::uint32_t>(m_slots[at] >> 32) != key.hash)
                continue;
            const Key &known = m_keys[static_cast<std::uint32_t>(m_slots[at]) - 1];
            if (known.length == key.length && std::memcmp(known.bytes, key.bytes, key.length) == 0)
                return known.line;
        }
        m_keys.push_back({key.bytes, key.length, key.msgstrLine});
        m_slots[at] = std::uint64_t(key.hash) << 32 | m_keys.size();
        return std::nullopt;
    }

    const char *store(std::string_view key)
    {
        if (key.size() > BlockSize / 4) {
            m_large.push_back(std::make_unique<char[]>(key.size()));
            std::memcpy(m_large.back().get(), key.data(), key.size());
            return m_large.back().get();
        }
        if (m_blocks.empty() || m_used + key.size() > BlockSize) {
            m_blocks.push_back(std::make_unique<char[]>(BlockSize));
            m_used = 0;
        }
        char *at = m_blocks.back().get() + m_used;
        std::memcpy(at, key.data(), key.size());
        m_used += key.size();
        return at;
    }

    // Room for `keys` keys with half the slots free.
    void grow(std::size_t keys)
    {
        std::size_t size = std::max<std::size_t>(1024, m_slots.size());
        while (2 * keys > size)
            size *= 2;
        std::vector<std::uint64_t> slots(size, 0);
        const std::size_t mask = slots.size() - 1;
        for (const std::uint64_t slot : m_slots) {
            if (slot == 0)
                continue;
            std::size_t at = (slot >> 32) & mask;
            while (slots[at] != 0)
                at = (at + 1) & mask;
            slots[at] = slot;
        }
        m_slots = std::move(slots);
    }

    Pending m_pending[Batch];
    std::size_t m_pendingCount = 0;
    std::vector<Key> m_keys;
    std::vector<std::uint64_t> m_slots;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::vector<std::unique_ptr<char[]>> m_large;
    std::size_t m_used = 0;
};

} // namespace

std::string_view poTrimmed(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n\f\v";
    const std::size_t start = text.find_first_not_of(blanks);
    if (start == std::string_view::npos)
        return {};
    return text.substr(start, text.find_last_not_of(blanks) - start + 1);
}

struct PoReader::Impl
{
    enum class State {
        Top,
        AfterMsgctxt,     // msgctxt . string
        ContextList,      // msgctxt string+ . (string | msgid)
        AfterMsgid,       // msgid . string
        MsgidList,        // msgid string+ .
        AfterMsgstr,      // msgstr . (string | "[")
        MsgstrList,       // msgstr string+ .
        AfterMsgidPlural, // msgid_plural . string
        PluralList,       // msgid_plural string+ .
        AfterPlural,      // msgid_plural string+ . msgstr[
        FormKeyword,      // msgstr . "["
        FormOpen,         // msgstr [ . number
        FormNumber,       // msgstr [ number . ]
        FormClose,        // msgstr [ number ] . string
        FormList,         // msgstr [ number ] string+ .
        Forms,            // form+ .
        AfterPrevMsgctxt,
        PrevContextList,
        AfterPrevMsgid,
        PrevMsgidList,
        AfterPrevPlural,
        PrevPluralList,
        AfterPrevious, // previous . (msgctxt | msgid)
    };

    std::string name;
    std::function<void(const std::string &)> charsetSink;
    std::function<void(const PoMessage &)> messageSink;

    // The lexer: the bytes of the current run (whole lines), and gettext's lexer state.
    const char *pos = nullptr;
    const char *end = nullptr;
    bool atEnd = false;
    const char *lineStart = nullptr;
    std::size_t line = 1;
    bool obsolete = false;
    bool previous = false;
    bool signalInvalid = true; // false inside comments, where gettext reports no bad bytes
    Decoding decoding = Decoding::Bytes;
    Char pushback[2];
    int pushed = 0;
    long number = 0;
    std::string word;
    std::string comment;
    std::string scratch;
    std::string *target = &scratch; // where the next string token's bytes go
    bool targetIsPrevious = false;  // whether it takes a "#|" string or a plain one

    // Pieces: the part after the last complete line, kept for the next piece.
    std::string carry;
    bool finished = false;

    // The parser.
    State state = State::Top;
    unsigned long pluralCounter = 0; // gettext's, reset by msgid_plural only
    Place contextKeyword, contextList, intro, msgidList, msgstrKeyword, msgstrList;
    Place pluralKeyword, pluralList, formKeyword, formOpen, formNumber, formClose, formList;
    Place firstForm, prevContextKeyword, prevContextList, prevIntro, prevMsgidList;
    Place prevPluralKeyword, prevPluralList;
    long formIndex = 0;
    int formCount = 0; // the numbered forms of the entry so far
    bool hasContext = false, hasPlural = false, hasPrevious = false, hasPrevContext = false,
         hasPrevPlural = false, pluralWithoutMsgidPlural = false;
    std::string context, msgid, msgidPlural, msgstr, prevContext, prevMsgid, prevMsgidPlural;

    // The comments since the last entry.
    std::string commentText;
    struct ReferenceSpan
    {
        Span file;
        std::size_t line;
    };
    std::vector<ReferenceSpan> references;
    std::vector<Span> flags, comments, extracted;
    bool fuzzy = false;

    // The keys seen (context, EOT, msgid; the msgid alone without a context) with the line
    // of their msgstr, for the duplicates.
    mutable KeySet keys; // looked up before any error is reported
    std::string key;

    std::string charset;
    bool checkingUtf8 = true;
    std::optional<std::size_t> nonUtf8Line;

    PoMessage view;

    // An error at `at`; a duplicate among the keys not yet looked up lies before it and is
    // the error gettext reports first.
    [[noreturn]] void fail(std::size_t at, const std::string &text) const
    {
        if (const std::optional<KeySet::Duplicate> duplicate = keys.check())
            failDuplicate(*duplicate);
        throw PoSyntaxError(name + ":" + std::to_string(at) + ": " + text);
    }

    [[noreturn]] void failDuplicate(const KeySet::Duplicate &duplicate) const
    {
        throw PoSyntaxError(name + ":" + std::to_string(duplicate.line) +
                            ": duplicate message definition...\n" + name + ":" +
                            std::to_string(duplicate.firstLine) +
                            ": ...this is the location of the first definition");
    }

    // --- the lexer ---

    std::uint32_t utf8Length()
    {
        const auto *p = reinterpret_cast<const unsigned char *>(pos);
        const std::size_t available = static_cast<std::size_t>(end - pos);
        const unsigned length = utf8SequenceLength(p[0]);
        if (length == 0)
            return invalidSequence(1);
        for (unsigned i = 1; i < length; ++i) {
            if (i == available) {
                if (signalInvalid)
                    fail(line, "incomplete multibyte sequence at end of file");
                return static_cast<std::uint32_t>(available);
            }
            if (p[i] == '\n') {
                if (signalInvalid)
                    fail(line, "incomplete multibyte sequence at end of line");
                return i;
            }
            if ((p[i] & 0xC0) != 0x80)
                return invalidSequence(1);
        }
        std::uint32_t code = 0;
        if (length == 2) {
            code = (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu);
        } else if (length == 3) {
            code = (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
            if (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))
                return invalidSequence(1);
        } else if (length == 4) {
            code =
                (p[0] & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
            if (code < 0x10000 || code > 0x10FFFF)
                return invalidSequence(code < 0x10000 ? 1 : 4);
        } else {
            return invalidSequence(1);
        }
        return length;
    }

    std::uint32_t invalidSequence(std::uint32_t length)
    {
        if (signalInvalid)
            fail(line, "invalid multibyte sequence");
        return length;
    }

    // gettext's mbfile_getc.
    Char getChar()
    {
        if (pushed > 0)
            return pushback[--pushed];
        if (pos == end)
            return {};
        const auto lead = static_cast<unsigned char>(*pos);
        std::uint32_t length = 1;
        if (lead >= 0x80) {
            switch (decoding) {
            case Decoding::Bytes:
                break;
            case Decoding::Ascii:
                invalidSequence(1);
                break;
            case Decoding::DoubleByte:
                if (pos + 1 < end && static_cast<unsigned char>(pos[1]) >= 0x30)
                    length = 2;
                break;
            case Decoding::Utf8:
                length = utf8Length();
                break;
            }
        }
        const Char c{pos, length};
        pos += length;
        return c;
    }

    void newLine(const char *after)
    {
        ++line;
        lineStart = after;
    }

    // gettext's lex_getc: a backslash before a line end joins the lines.
    Char get()
    {
        for (;;) {
            const Char c = getChar();
            if (c.length == 0)
                return c;
            if (is(c, '\n')) {
                newLine(c.at + 1);
                return c;
            }
            if (!is(c, '\\'))
                return c;
            const Char next = getChar();
            if (next.length == 0)
                return c;
            if (!is(next, '\n')) {
                pushback[pushed++] = next;
                return c;
            }
            newLine(next.at + 1);
        }
    }

    void unget(Char c)
    {
        if (c.length == 0)
            return;
        if (is(c, '\n'))
            --line;
        pushback[pushed++] = c;
    }

    // Whether the byte is taken as it stands inside a string, without looking further.
    bool plainInString(unsigned char c) const
    {
        if (c == '"' || c == '\\' || c == '\n')
            return false;
        return c < 0x80 || decoding == Decoding::Bytes;
    }

    Token next()
    {
        for (;;) {
            if (pushed == 0 && pos == end && !atEnd)
                return Token::NeedMore;
            const Char c = get();
            if (c.length == 0)
                return Token::End;
            if (c.length != 1)
                return Token::Other;
            switch (*c.at) {
            case '\n':
                obsolete = false;
                previous = false;
                continue;
            case ' ':
            case '\t':
            case '\r':
            case '\f':
            case '\v':
                continue;
            case '#': {
                const Char after = get();
                if (is(after, '~')) {
                    obsolete = true;
                    const Char bar = get();
                    if (is(bar, '|'))
                        previous = true;
                    else
                        unget(bar);
                    continue;
                }
                if (is(after, '|')) {
                    previous = true;
                    continue;
                }
                readComment(after);
                obsolete = false;
                return Token::Comment;
            }
            case '"':
                readString();
                return previous ? Token::PrevString : Token::String;
            case '[':
                return Token::Open;
            case ']':
                return Token::Close;
            default:
                break;
            }
            if (*c.at >= '0' && *c.at <= '9')
                return readNumber(*c.at);
            if (isIdentifier(*c.at))
                return readKeyword(c);
            return Token::Other;
        }
    }

    void readComment(Char c)
    {
        comment.clear();
        signalInvalid = false;
        while (c.length != 0 && !is(c, '\n')) {
            comment.append(c.at, c.length);
            if (pushed == 0 && decoding != Decoding::DoubleByte) {
                // Up to the line end or a backslash, which may join the next line.
                const auto *lineEnd = static_cast<const char *>(
                    std::memchr(pos, '\n', static_cast<std::size_t>(end - pos)));
                const char *stop = lineEnd ? lineEnd : end;
                const auto *backslash = static_cast<const char *>(
                    std::memchr(pos, '\\', static_cast<std::size_t>(stop - pos)));
                if (backslash)
                    stop = backslash;
                comment.append(pos, static_cast<std::size_t>(stop - pos));
                pos = stop;
            }
            c = get();
        }
        signalInvalid = true;
        comment.resize(std::strlen(comment.c_str()));
    }

    void readString()
    {
        // A string that the state does not take is refused right after; it is kept nowhere.
        std::string &out = previous == targetIsPrevious ? *target : scratch;
        if (&out == &scratch)
            scratch.clear();
        const std::size_t start = out.size();
        for (;;) {
            if (pushed == 0) {
                const char *from = pos;
                while (pos != end) {
                    const auto byte = static_cast<unsigned char>(*pos);
                    if (plainInString(byte))
                        ++pos;
                    else if (byte >= 0x80 && decoding == Decoding::Utf8)
                        pos += utf8Length(); // refuses what is not UTF-8, as getChar does
                    else
                        break;
                }
                out.append(from, static_cast<std::size_t>(pos - from));
            }
            const Char c = get();
            if (c.length == 0)
                fail(line, "end-of-file within string");
            if (is(c, '\n'))
                fail(line, "end-of-line within string");
            if (is(c, '"'))
                break;
            if (is(c, '\\'))
                out.push_back(static_cast<char>(controlSequence()));
            else
                out.append(c.at, c.length);
        }
        // The string ends at its first NUL, as a C string does.
        const auto nul = out.find('\0', start);
        if (nul != std::string::npos)
            out.resize(nul);
        if (out.find('\x04', start) != std::string::npos)
            fail(line, "context separator <EOT> within string");
    }

    unsigned controlSequence()
    {
        Char c = get();
        if (c.length == 1) {
            switch (*c.at) {
            case 'n':
                return '\n';
            case 't':
                return '\t';
            case 'b':
                return '\b';
            case 'r':
                return '\r';
            case 'f':
                return '\f';
            case 'v':
                return '\v';
            case 'a':
                return '\a';
            case '\\':
            case '"':
                return static_cast<unsigned char>(*c.at);
            default:
                break;
            }
            if (isOctal(*c.at)) {
                unsigned value = 0;
                for (int digits = 1;; ++digits) {
                    value = value * 8 + static_cast<unsigned>(*c.at - '0');
                    if (digits == 3)
                        break;
                    c = get();
                    if (c.length == 1 && isOctal(*c.at))
                        continue;
                    unget(c);
                    break;
                }
                return value & 0xFF;
            }
            if (*c.at == 'x') {
                c = get();
                if (c.length == 1 && hexValue(*c.at) >= 0) {
                    unsigned value = 0;
                    for (;;) {
                        value = value * 16 + static_cast<unsigned>(hexValue(*c.at));
                        c = get();
                        if (c.length == 1 && hexValue(*c.at) >= 0)
                            continue;
                        unget(c);
                        break;
                    }
                    return value & 0xFF;
                }
            }
        }
        unget(c);
        fail(line, "invalid control sequence");
    }

    Token readNumber(char first)
    {
        number = first - '0';
        for (;;) {
            const Char c = get();
            if (c.length == 1 && *c.at >= '0' && *c.at <= '9') {
                const int digit = *c.at - '0';
                // atol stops growing at the largest long.
                number = number > (LONG_MAX - digit) / 10 ? LONG_MAX : number * 10 + digit;
                continue;
            }
            unget(c);
            return Token::Number;
        }
    }

    Token readKeyword(Char first)
    {
        const std::size_t startLine = line;
        const char *startLineStart = lineStart;
        word.assign(first.at, 1);
        for (;;) {
            const Char c = get();
            if (c.length == 1 && isIdentifier(*c.at)) {
                word.push_back(*c.at);
                continue;
            }
            unget(c);
            break;
        }
        if (!previous) {
            if (word == "msgid")
                return Token::Msgid;
            if (word == "msgid_plural")
                return Token::MsgidPlural;
            if (word == "msgstr")
                return Token::Msgstr;
            if (word == "msgctxt")
                return Token::Msgctxt;
            if (word == "domain") {
                // gettext would put the entries after it out of the catalogue's reach.
                const char *stop = static_cast<const char *>(std::memchr(
                    startLineStart, '\n', static_cast<std::size_t>(end - startLineStart)));
                std::string_view text(
                    startLineStart, static_cast<std::size_t>((stop ? stop : end) - startLineStart));
                // The message is a C string too.
                text = text.substr(0, text.find('\0'));
                fail(startLine, "'" + std::string(poTrimmed(text)) +
                                    "' directive: the catalogue must hold one domain only");
            }
        } else {
            if (word == "msgid")
                return Token::PrevMsgid;
            if (word == "msgid_plural")
                return Token::PrevMsgidPlural;
            if (word == "msgctxt")
                return Token::PrevMsgctxt;
        }
        fail(line, "keyword \"" + word + "\" unknown");
    }

    // --- the parser ---

    void check(const Place &first, const Place &second) const
    {
        if (first.obsolete != second.obsolete)
            fail(second.line, "inconsistent use of #~");
    }

    Place here() const { return {line, obsolete}; }

    [[noreturn]] void syntaxError() const { fail(line, "syntax error"); }

    // Where the next string token's bytes go in each state.
    std::string *targetFor(State s)
    {
        switch (s) {
        case State::AfterMsgctxt:
        case State::ContextList:
            return &context;
        case State::AfterMsgid:
        case State::MsgidList:
            return &msgid;
        case State::AfterMsgstr:
        case State::MsgstrList:
        case State::FormClose:
        case State::FormList:
            return &msgstr;
        case State::AfterMsgidPlural:
        case State::PluralList:
            return &msgidPlural;
        case State::AfterPrevMsgctxt:
        case State::PrevContextList:
            return &prevContext;
        case State::AfterPrevMsgid:
        case State::PrevMsgidList:
            return &prevMsgid;
        case State::AfterPrevPlural:
        case State::PrevPluralList:
            return &prevMsgidPlural;
        default:
            return &scratch;
        }
    }

    static bool takesPrevious(State s)
    {
        return s == State::AfterPrevMsgctxt || s == State::PrevContextList ||
               s == State::AfterPrevMsgid || s == State::PrevMsgidList ||
               s == State::AfterPrevPlural || s == State::PrevPluralList;
    }

    void startMessage()
    {
        hasContext = hasPlural = hasPrevious = hasPrevContext = hasPrevPlural = false;
        pluralWithoutMsgidPlural = false;
        formCount = 0;
        context.clear();
        msgid.clear();
        msgidPlural.clear();
        msgstr.clear();
        prevContext.clear();
        prevMsgid.clear();
        prevMsgidPlural.clear();
    }

    // The msgid keyword, after an optional msgctxt and previous fields.
    void msgidKeyword(const Place &keyword)
    {
        if (hasContext) {
            check(contextKeyword, contextList);
            check(contextKeyword, keyword);
        }
        intro = keyword;
        if (hasPrevious)
            check(prevIntro, keyword);
        state = State::AfterMsgid;
    }

    // A numbered form is complete.
    void completeForm()
    {
        check(formKeyword, formOpen);
        check(formKeyword, formNumber);
        check(formKeyword, formClose);
        check(formKeyword, formList);
        if (formIndex < 0 || static_cast<unsigned long>(formIndex) != pluralCounter)
            fail(formKeyword.line, pluralCounter == 0 ? "first plural form has nonzero index"
                                                      : "plural form has wrong index");
        ++pluralCounter;
        msgstr.push_back('\0');
        if (formCount++ > 0)
            check(firstForm, formKeyword);
        else
            firstForm = formKeyword;
        state = State::Forms;
    }

    void handle(Token token)
    {
        const Place at = here();
        for (;;) {
            switch (state) {
            case State::Top:
                switch (token) {
                case Token::End:
                    return;
                case Token::Comment:
                    dispatchComment();
                    return;
                case Token::Msgid:
                    startMessage();
                    msgidKeyword(at);
                    return;
                case Token::Msgctxt:
                    startMessage();
                    hasContext = true;
                    contextKeyword = at;
                    state = State::AfterMsgctxt;
                    return;
                case Token::PrevMsgid:
                    startMessage();
                    hasPrevious = true;
                    prevIntro = at;
                    state = State::AfterPrevMsgid;
                    return;
                case Token::PrevMsgctxt:
                    startMessage();
                    hasPrevious = hasPrevContext = true;
                    prevContextKeyword = at;
                    state = State::AfterPrevMsgctxt;
                    return;
                default:
                    syntaxError();
                }
                return;
            case State::AfterMsgctxt:
                if (token != Token::String)
                    syntaxError();
                contextList = at;
                state = State::ContextList;
                return;
            case State::ContextList:
                if (token == Token::String) {
                    check(contextList, at);
                    return;
                }
                if (token != Token::Msgid)
                    syntaxError();
                msgidKeyword(at);
                return;
            case State::AfterMsgid:
                if (token != Token::String)
                    syntaxError();
                msgidList = at;
                state = State::MsgidList;
                return;
            case State::MsgidList:
                if (token == Token::String) {
                    check(msgidList, at);
                    return;
                }
                if (token == Token::Msgstr) {
                    msgstrKeyword = at;
                    state = State::AfterMsgstr;
                    return;
                }
                if (token == Token::MsgidPlural) {
                    pluralKeyword = at;
                    state = State::AfterMsgidPlural;
                    return;
                }
                check(intro, msgidList);
                fail(intro.line, "missing 'msgstr' section");
            case State::AfterMsgstr:
                if (token == Token::String) {
                    msgstrList = at;
                    state = State::MsgstrList;
                    return;
                }
                if (token != Token::Open)
                    syntaxError();
                // Numbered forms without msgid_plural, refused once they are complete.
                pluralWithoutMsgidPlural = true;
                formKeyword = msgstrKeyword;
                formOpen = at;
                state = State::FormOpen;
                return;
            case State::MsgstrList:
                if (token == Token::String) {
                    check(msgstrList, at);
                    return;
                }
                check(intro, msgidList);
                check(intro, msgstrKeyword);
                check(intro, msgstrList);
                complete(msgstrKeyword.line);
                state = State::Top;
                continue;
            case State::AfterMsgidPlural:
                if (token != Token::String)
                    syntaxError();
                pluralList = at;
                state = State::PluralList;
                return;
            case State::PluralList:
                if (token == Token::String) {
                    check(pluralList, at);
                    return;
                }
                check(pluralKeyword, pluralList);
                pluralCounter = 0;
                hasPlural = true;
                state = State::AfterPlural;
                continue;
            case State::AfterPlural:
                if (token == Token::Msgstr) {
                    formKeyword = at;
                    state = State::FormKeyword;
                    return;
                }
                check(intro, msgidList);
                check(intro, pluralKeyword);
                fail(intro.line, "missing 'msgstr[]' section");
            case State::FormKeyword:
                if (token != Token::Open)
                    syntaxError();
                formOpen = at;
                state = State::FormOpen;
                return;
            case State::FormOpen:
                if (token != Token::Number)
                    syntaxError();
                formNumber = at;
                formIndex = number;
                state = State::FormNumber;
                return;
            case State::FormNumber:
                if (token != Token::Close)
                    syntaxError();
                formClose = at;
                state = State::FormClose;
                return;
            case State::FormClose:
                if (token != Token::String)
                    syntaxError();
                formList = at;
                state = State::FormList;
                return;
            case State::FormList:
                if (token == Token::String) {
                    check(formList, at);
                    return;
                }
                completeForm();
                continue;
            case State::Forms:
                if (token == Token::Msgstr) {
                    formKeyword = at;
                    state = State::FormKeyword;
                    return;
                }
                check(intro, msgidList);
                if (pluralWithoutMsgidPlural) {
                    check(intro, firstForm);
                    fail(intro.line, "missing 'msgid_plural' section");
                }
                check(intro, pluralKeyword);
                check(intro, firstForm);
                complete(firstForm.line);
                state = State::Top;
                continue;
            case State::AfterPrevMsgctxt:
                if (token != Token::PrevString)
                    syntaxError();
                prevContextList = at;
                state = State::PrevContextList;
                return;
            case State::PrevContextList:
                if (token == Token::PrevString) {
                    check(prevContextList, at);
                    return;
                }
                if (token != Token::PrevMsgid)
                    syntaxError();
                check(prevContextKeyword, prevContextList);
                check(prevContextKeyword, at);
                prevIntro = at;
                state = State::AfterPrevMsgid;
                return;
            case State::AfterPrevMsgid:
                if (token != Token::PrevString)
                    syntaxError();
                prevMsgidList = at;
                state = State::PrevMsgidList;
                return;
            case State::PrevMsgidList:
                if (token == Token::PrevString) {
                    check(prevMsgidList, at);
                    return;
                }
                if (token == Token::PrevMsgidPlural) {
                    prevPluralKeyword = at;
                    state = State::AfterPrevPlural;
                    return;
                }
                check(prevIntro, prevMsgidList);
                state = State::AfterPrevious;
                continue;
            case State::AfterPrevPlural:
                if (token != Token::PrevString)
                    syntaxError();
                prevPluralList = at;
                state = State::PrevPluralList;
                return;
            case State::PrevPluralList:
                if (token == Token::PrevString) {
                    check(prevPluralList, at);
                    return;
                }
                check(prevPluralKeyword, prevPluralList);
                check(prevIntro, prevMsgidList);
                check(prevIntro, prevPluralKeyword);
                hasPrevPlural = true;
                state = State::AfterPrevious;
                continue;
            case State::AfterPrevious:
                if (token == Token::Msgid) {
                    msgidKeyword(at);
                    return;
                }
                if (token != Token::Msgctxt)
                    syntaxError();
                hasContext = true;
                contextKeyword = at;
                state = State::AfterMsgctxt;
                return;
            }
        }
    }
    // --- comments ---

    Span keep(std::string_view text)
    {
        const Span span{commentText.size(), text.size()};
        commentText.append(text);
        return span;
    }

    void dispatchComment()
    {
        const std::string_view text = comment;
        if (!text.empty() && text[0] == '.') {
            std::string_view rest = text.substr(1);
            if (!rest.empty() && rest[0] == ' ')
                rest.remove_prefix(1);
            extracted.push_back(keep(rest));
        } else if (!text.empty() && text[0] == ':') {
            parseReferences(text.substr(1));
        } else if (!text.empty() && (text[0] == ',' || text[0] == '!')) {
            parseFlags(text.substr(1));
        } else if (!parseSolarisReference(text)) {
            std::string_view rest = text;
            if (!rest.empty() && rest[0] == ' ')
                rest.remove_prefix(1);
            comments.push_back(keep(rest));
        }
    }

    // gettext keeps a reference once however often an entry names it.
    void addReference(std::string_view file, std::size_t at)
    {
        for (const ReferenceSpan &known : references) {
            if (known.line == at && span(known.file) == file)
                return;
        }
        references.push_back({keep(file), at});
    }

    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // "file:line" or "file: line" or "file : line" or "file", as many as the line holds.
    void parseReferences(std::string_view text)
    {
        const char *s = text.data();
        const char *const stop = text.data() + text.size();
        const auto at = [&](const char *p) { return p < stop ? *p : '\0'; };
        while (s < stop) {
            while (s < stop && isBlank(*s))
                ++s;
            if (s == stop)
                break;
            const char *fileStart = s;
            do
                ++s;
            while (s < stop && !isBlank(*s));
            const char *fileEnd = s;
            // A colon and a number after blanks.
            {
                const char *p = s;
                while (p < stop && isBlank(*p))
                    ++p;
                if (at(p) == ':') {
                    ++p;
                    while (p < stop && isBlank(*p))
                        ++p;
                    if (isDigit(at(p))) {
                        std::size_t n = 0;
                        do
                            n = n * 10 + static_cast<std::size_t>(*p++ - '0');
                        while (isDigit(at(p)));
                        if (p == stop || isBlank(*p)) {
                            addReference({fileStart, static_cast<std::size_t>(fileEnd - fileStart)},
                                         n);
                            s = p;
                            continue;
                        }
                    }
                }
            }
            // A name ending in a colon, then blanks and a number.
            if (s[-1] == ':') {
                const char *p = s;
                while (p < stop && isBlank(*p))
                    ++p;
                if (isDigit(at(p))) {
                    std::size_t n = 0;
                    do
                        n = n * 10 + static_cast<std::size_t>(*p++ - '0');
                    while (isDigit(at(p)));
                    if (p == stop || isBlank(*p)) {
                        addReference({fileStart, static_cast<std::size_t>(s - 1 - fileStart)}, n);
                        s = p;
                        continue;
                    }
                }
            }
            // "name:number" in one word.
            {
                const char *p = s;
                while (p > fileStart) {
                    --p;
                    if (!isDigit(*p)) {
                        ++p;
                        break;
                    }
                }
                if (p < s && p > fileStart + 1 && p[-1] == ':') {
                    std::size_t n = 0;
                    for (const char *q = p; q < s; ++q)
                        n = n * 10 + static_cast<std::size_t>(*q - '0');
                    addReference({fileStart, static_cast<std::size_t>(p - 1 - fileStart)}, n);
                    continue;
                }
            }
            addReference({fileStart, static_cast<std::size_t>(fileEnd - fileStart)},
                         PoMessage::NoLine);
        }
    }

    // "# File: name, line: number", an older form of a reference.
    bool parseSolarisReference(std::string_view text)
    {
        const auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
        if (!(at(0) == ' ' && (at(1) == 'F' || at(1) == 'f') && at(2) == 'i' && at(3) == 'l' &&
              at(4) == 'e' && at(5) == ':'))
            return false;
        std::size_t start = 6;
        while (at(start) == ' ' || at(start) == '\t')
            ++start;
        for (std::size_t stringEnd = start; stringEnd < text.size(); ++stringEnd) {
            std::size_t p = stringEnd;
            while (at(p) == ' ' || at(p) == '\t')
                ++p;
            if (at(p) != ',')
                continue;
            ++p;
            while (at(p) == ' ' || at(p) == '\t')
                ++p;
            if (!(at(p) == 'l' && at(p + 1) == 'i' && at(p + 2) == 'n' && at(p + 3) == 'e'))
                continue;
            p += 4;
            while (at(p) == ' ' || at(p) == '\t')
                ++p;
            if (at(p) != ':')
                continue;
            ++p;
            if (!isDigit(at(p)))
                continue;
            std::size_t n = 0;
            do
                n = n * 10 + static_cast<std::size_t>(at(p++) - '0');
            while (isDigit(at(p)));
            while (at(p) == ' ' || at(p) == '\t' || at(p) == '\n')
                ++p;
            if (p == text.size()) {
                addReference(text.substr(start, stringEnd - start), n);
                return true;
            }
        }
        return false;
    }

    // Each "#," line says all the flags of the entry: gettext forgets those of an earlier one.
    void parseFlags(std::string_view text)
    {
        constexpr std::string_view separators = "\n \t\r\f\v,";
        flags.clear();
        fuzzy = false;
        bool rangeValue = false;
        std::size_t p = 0;
        while (p < text.size()) {
            while (p < text.size() && separators.find(text[p]) != std::string_view::npos)
                ++p;
            const std::size_t start = p;
            while (p < text.size() && separators.find(text[p]) == std::string_view::npos)
                ++p;
            if (p == start)
                continue;
            const std::string_view flag = text.substr(start, p - start);
            flags.push_back(keep(flag));
            // The word after "range:" is its value, whatever it says.
            if (!rangeValue && flag == "fuzzy")
                fuzzy = true;
            rangeValue = !rangeValue && flag == "range:";
        }
    }

    // --- a complete entry ---

    std::string_view span(Span s) const { return {commentText.data() + s.offset, s.length}; }

    void complete(std::size_t msgstrLine)
    {
        if (!hasContext && msgid.empty() && !intro.obsolete) {
            // The header: its charset rules the bytes from here on.
            const std::string_view header(msgstr.c_str());
            decoding = decodingFor(header);
            charset = contentTypeCharset(header);
            if (!charset.empty() && charset != "CHARSET") {
                checkingUtf8 = false;
                nonUtf8Line.reset();
            }
            if (charsetSink)
                charsetSink(charset);
        }

        key.clear();
        if (hasContext) {
            key = context;
            key.push_back('\x04');
        }
        key.append(msgid);
        if (const std::optional<KeySet::Duplicate> duplicate =
                keys.add(key, intro.line, msgstrLine))
            failDuplicate(*duplicate);

        PoMessage &m = view;
        m.context = hasContext ? std::optional<std::string_view>(context) : std::nullopt;
        m.msgid = msgid;
        m.plural = hasPlural;
        m.msgidPlural = hasPlural ? std::optional<std::string_view>(msgidPlural) : std::nullopt;
        m.forms.clear();
        if (hasPlural) {
            for (std::size_t start = 0; start < msgstr.size();) {
                const std::size_t stop = msgstr.find('\0', start);
                m.forms.emplace_back(msgstr.data() + start, stop - start);
                start = stop + 1;
            }
        } else {
            m.forms.emplace_back(msgstr);
        }
        m.msgstr = m.forms.empty() ? std::string_view() : m.forms.front();
        m.fuzzy = fuzzy;
        m.obsolete = intro.obsolete;
        m.references.clear();
        for (const ReferenceSpan &reference : references)
            m.references.push_back({span(reference.file), reference.line});
        const auto views = [&](const std::vector<Span> &spans, std::vector<std::string_view> &out) {
            out.clear();
            for (const Span &s : spans)
                out.push_back(span(s));
        };
        views(flags, m.flags);
        views(comments, m.comments);
        views(extracted, m.extractedComments);
        m.previousContext =
            hasPrevContext ? std::optional<std::string_view>(prevContext) : std::nullopt;
        m.previousMsgid = hasPrevious ? std::optional<std::string_view>(prevMsgid) : std::nullopt;
        m.previousMsgidPlural =
            hasPrevPlural ? std::optional<std::string_view>(prevMsgidPlural) : std::nullopt;
        m.line = intro.line;
        messageSink(m);

        commentText.clear();
        references.clear();
        flags.clear();
        comments.clear();
        extracted.clear();
        fuzzy = false;
    }

    // --- pieces ---

    void checkUtf8(std::string_view bytes)
    {
        if (!checkingUtf8 || nonUtf8Line || isValidUtf8(bytes))
            return;
        std::size_t at = 0;
        std::size_t length = 0;
        while (codePointAt(bytes, at, length) >= 0)
            at += length;
        nonUtf8Line = line + static_cast<std::size_t>(std::count(
                                 bytes.begin(), bytes.begin() + static_cast<long>(at), '\n'));
    }

    // Lexes and parses whole lines (or the rest of the file, at its end).
    void run(std::string_view bytes, bool last)
    {
        checkUtf8(bytes);
        pos = bytes.data();
        end = bytes.data() + bytes.size();
        lineStart = pos;
        atEnd = last;
        for (;;) {
            target = targetFor(state);
            targetIsPrevious = takesPrevious(state);
            const Token token = next();
            if (token == Token::NeedMore)
                return;
            handle(token);
            if (token == Token::End)
                return;
        }
    }

    // The end of the last whole line in `bytes`: after a line end that no backslash joins
    // to the next line; `before` is the byte before `bytes`.
    static std::size_t lastLineEnd(std::string_view bytes, char before)
    {
        for (std::size_t at = bytes.size(); at > 0; --at) {
            if (bytes[at - 1] != '\n')
                continue;
            const char previousByte = at >= 2 ? bytes[at - 2] : before;
            if (previousByte != '\\')
                return at;
        }
        return 0;
    }

    static std::size_t firstLineEnd(std::string_view bytes, char before)
    {
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            at = bytes.find('\n', at);
            if (at == std::string_view::npos)
                return 0;
            const char previousByte = at >= 1 ? bytes[at - 1] : before;
            if (previousByte != '\\')
                return at + 1;
        }
        return 0;
    }

    void feed(std::string_view piece)
    {
        while (!piece.empty()) {
            if (carry.empty()) {
                const std::size_t whole = lastLineEnd(piece, '\0');
                run(piece.substr(0, whole), false);
                carry.assign(piece.substr(whole));
                return;
            }
            const std::size_t first = firstLineEnd(piece, carry.back());
            if (first == 0) {
                carry.append(piece);
                return;
            }
            carry.append(piece.substr(0, first));
            run(carry, false);
            carry.clear();
            piece.remove_prefix(first);
        }
    }
};

PoReader::PoReader(std::string name, std::function<void(const std::string &)> charset,
                   std::function<void(const PoMessage &)> message)
    : d(std::make_unique<Impl>())
{
    d->name = std::move(name);
    d->charsetSink = std::move(charset);
    d->messageSink = std::move(message);
}

PoReader::~PoReader() = default;

void PoReader::feed(std::string_view piece)
{
    d->feed(piece);
}

void PoReader::finish()
{
    if (d->finished)
        return;
    d->finished = true;
    const std::string rest = std::move(d->carry);
    d->carry.clear();
    d->run(rest, true);
    if (const std::optional<KeySet::Duplicate> duplicate = d->keys.check())
        d->failDuplicate(*duplicate);
}

const std::string &PoReader::charset() const
{
    return d->charset;
}

std::optional<std::size_t> PoReader::firstNonUtf8Line() const
{
    return d->nonUtf8Line;
}

} // namespace mhs
