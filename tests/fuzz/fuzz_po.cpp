// Catalogues. The input is read by the catalogue reader and by gettext's own parser
// (libgettextpo), and they must agree: the same messages with every field gettext keeps, or
// the same first error. The reader is fed whole and in pieces of a size that the first byte
// picks. Allowed differences, as in the differential test:
// - a duplicate is refused with both lines: "duplicate message definition...\nfr.po:N:
//   ...this is the location of the first definition" where gettext says the first part;
// - a "domain" directive is refused;
// - inputs naming a charset that gettext decodes through iconv, other than UTF-8 and ASCII,
//   are not compared: the reader groups their bytes as gettext's lexer does without iconv.

#include "fuzzcheck.h"

#include "gettextoracle.h"

#include <cstdio>
#include <string>

namespace {

// The charsets gettext knows by name apart from UTF-8 and ASCII.
bool namesAnotherKnownCharset(std::string_view input)
{
    static const char *const known[] = {"ISO-8859-", "ISO_8859-", "KOI8-",   "CP8",
                                        "CP9",       "CP12",      "GB2312",  "EUC-",
                                        "BIG5",      "GBK",       "GB18030", "SHIFT_JIS",
                                        "JOHAB",     "TIS-620",   "VISCII",  "GEORGIAN-PS"};
    for (std::size_t at = input.find("charset="); at != std::string_view::npos;
         at = input.find("charset=", at + 1)) {
        std::string name;
        for (std::size_t i = at + 8; i < input.size() && name.size() < 16; ++i) {
            const char c = input[i];
            name += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        for (const char *prefix : known) {
            if (name.rfind(prefix, 0) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input = mhs::fuzz::bytesOf(data, size);
    if (namesAnotherKnownCharset(input))
        return 0;
    const mhs::oracle::Reading gettext = mhs::oracle::readWithGettext(input);
    const std::size_t piece = size > 0 ? 1 + data[0] % 13 : 1;
    for (const std::size_t pieceSize : {size + 1, piece}) {
        const mhs::oracle::Reading ours = mhs::oracle::readWithReader(input, pieceSize);
        if (ours.refused &&
            ours.error.find("' directive: the catalogue must hold one domain only") !=
                std::string::npos)
            return 0;
        bool same = gettext.refused == ours.refused;
        if (same && !gettext.refused) {
            same = gettext.messages == ours.messages;
        } else if (same) {
            same = gettext.errorLine == ours.errorLine &&
                   (gettext.error == "duplicate message definition"
                        ? ours.error.rfind("duplicate message definition...\n", 0) == 0
                        : gettext.error == ours.error);
        }
        if (!same) {
            std::fprintf(stderr, "gettext: %s %zu %s\nours: %s %zu %s\n",
                         gettext.refused ? "refused" : "read", gettext.errorLine,
                         gettext.error.c_str(), ours.refused ? "refused" : "read", ours.errorLine,
                         ours.error.c_str());
            for (std::size_t i = 0; i < std::max(gettext.messages.size(), ours.messages.size());
                 ++i) {
                std::fprintf(stderr, "  %s\n  %s\n",
                             i < gettext.messages.size() ? gettext.messages[i].c_str() : "-",
                             i < ours.messages.size() ? ours.messages[i].c_str() : "-");
            }
        }
        FUZZ_CHECK(same);
    }
    return 0;
}
