/*
 * Judges which code page a set of byte strings was written in by reading them in each candidate
 * page and costing the resulting text against language statistics. The detector's constructor
 * unpacks the statistics and precomputes tables per byte or byte pair, and detection afterwards
 * reads those tables without changing them. Evidence is gathered first, keeping the strings with
 * bytes from 0x7F up; detect() then turns each page's total cost into a negated score. Each
 * reading's characters are also hashed, so pages that give the same text share a reading number
 * and are ranked and compared as one group.
 */
#include "codepagedetector.h"

#include "codepageconverter.h"
#include "korean.h"
#include "languagestatistics.h"
#include "stringcodec.h"
#include "utf8.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <unordered_map>

namespace mhs {

namespace {

// Costs in quarter nats, the unit of the statistics. A byte or character that is not a letter
// costs as if it were that rare among the characters of a text.
constexpr int Nats = 4;
constexpr int SymbolCost = 7 * Nats;         // a sign outside ASCII: ° « ¤
constexpr int BoxCost = 16 * Nats;           // box drawing and block elements
constexpr int ControlCost = 14 * Nats;       // a control byte other than tab and line breaks
constexpr int UndefinedCost = 18 * Nats;     // a byte or pair the code page leaves undefined
// In quarter nats this is 36, against 40 for a foreign letter and 72 for an undefined byte. All
// costs are added into one total per page, so changing one shifts the ranking between pages.
constexpr int MixedScriptCost = 9 * Nats;    // once per word whose letters mix scripts
constexpr int ForeignLetterCost = 10 * Nats; // a letter outside the language's alphabet

// The bytes of strings scored at most: some thousands of strings, enough for any decision,
// and a large file then costs no more than a small one.
constexpr std::size_t ScoredBytesLimit = std::size_t(64) << 10;
// The bytes on which each one-byte page's languages are weighed.
constexpr std::size_t LanguageChoiceBytes = std::size_t(6) << 10;

// Scoring tests for Letter alone. The other two both end the current word and differ in whether
// the byte's cost is zero.
enum class Kind : std::uint8_t { Separator, Letter, Cost };

// Gives a script number that is never 0, because WordScorer uses 0 for "no letter in this word
// yet". Scripts other than the three named share number 4, so two of them in one word do not count
// as mixed. scoreDoubleByte passes a literal 1 for ASCII letters, which has to stay the number for
// Latin.
int scriptOf(UChar32 c)
{
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(c, &status);
    switch (script) {
    case USCRIPT_LATIN:
        return 1;
    case USCRIPT_CYRILLIC:
        return 2;
    case USCRIPT_GREEK:
        return 3;
    default:
        return 4;
    }
}

// The letter that the statistics count for `c`: lower case, and the Romanian letters with a
// cedilla, which the one-byte code pages hold, as those with a comma below.
UChar32 foldLetter(UChar32 c)
{
    // Lower-casing comes first so that the capitals are covered too: U+015E becomes U+015F and
    // then U+0219. The folding applies whatever the language, so an alphabet matches these letters
    // only under their comma-below code points.
    c = u_tolower(c);
    if (c == 0x015F)
        return 0x0219;
    if (c == 0x0163)
        return 0x021B;
    return c;
}

// Accepts negative values, which stand for bytes that gave no single character, and says they are
// not letters. The two ordinal signs are alphabetic to ICU but are costed here as symbols.
bool isLetter(UChar32 c)
{
    return c >= 0 && u_isalpha(c) && c != 0xAA && c != 0xBA; // not ª º
}

// What a character costs when it is not a letter; 0 for ASCII separators.
int characterCost(UChar32 c)
{
    // This test has to come before the control range: 0x1A would otherwise cost 56 instead of 72.
    // Private use characters count as undefined, since they say nothing about a language.
    if (c < 0 || c == 0xFFFD || c == 0x1A || (c >= 0xE000 && c <= 0xF8FF))
        return UndefinedCost;
    // Tab and line breaks are taken out before the control test below, which would charge them 56
    // each.
    if (c == 0x09 || c == 0x0A || c == 0x0D)
        return 0;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return ControlCost;
    if (c < 0x80)
        return 0;
    if (c >= 0x2500 && c <= 0x259F)
        return BoxCost;
    return SymbolCost;
}

// One language's letter statistics, unpacked.
struct LetterModel
{
    // Index 0 is kept free of letters. As the previous index it means the start of a word, as the
    // next one the end of a word or a letter outside the alphabet.
    std::string language;
    std::unordered_map<UChar32, int> index; // letter to 1..n
    int size = 0;                           // n + 1
    std::vector<std::uint8_t> costs;        // size x size

    // The row is the previous letter and the column the next. With 26 letters size is 27, so the
    // pair (3, 5) lies at 3 * 27 + 5 = 86. No bounds are checked: both indexes must be below size.
    int cost(int previous, int next) const { return costs[std::size_t(previous * size + next)]; }
};

// Expands the compact strings of the statistics. Letters are numbered from 1 in alphabet order,
// and each cost is one char with StatisticsCodeBase added, which is taken off again here. The cost
// string has to hold size * size entries for cost() to stay within it.
LetterModel unpack(const LetterStatistics &statistics)
{
    LetterModel model;
    model.language = statistics.language;
    const std::string_view alphabet(statistics.alphabet);
    std::size_t length = 0;
    for (std::size_t pos = 0; pos < alphabet.size(); pos += length)
        model.index.emplace(codePointAt(alphabet, pos, length), int(model.index.size()) + 1);
    model.size = int(model.index.size()) + 1;
    const std::string_view costs(statistics.costs);
    model.costs.resize(costs.size());
    for (std::size_t i = 0; i < costs.size(); ++i)
        model.costs[i] = std::uint8_t(costs[i] - StatisticsCodeBase);
    return model;
}

// Scores the letters of one reading, a character at a time, in one language.
class WordScorer
{
public:
    // Keeps a reference, so the model must outlive the scorer.
    explicit WordScorer(const LetterModel &model) : m_model(model) {}

    // A letter already looked up: its index in the alphabet (0 outside it) and its script.
    void letter(int index, int script)
    {
        // The first letter of a word fixes its script, and later letters are compared with that
        // one.
        if (m_script == 0)
            m_script = script;
        else if (script != m_script && !m_mixed) {
            // Remembering the mix keeps the charge to once per word, however often the scripts
            // alternate.
            m_mixed = true;
            m_cost += MixedScriptCost;
        }
        // A letter outside the alphabet closes the run before it as if the word ended there, and
        // the next known letter is costed as a word's first. For a, foreign, b the sum is cost(0,
        // a) + cost(a, 0) + 40 + cost(0, b). The word's script carries on across it, so mixing is
        // still noticed.
        if (index == 0) {
            if (m_previous != 0)
                m_cost += m_model.cost(m_previous, 0);
            m_cost += ForeignLetterCost;
        } else {
            m_cost += m_model.cost(m_previous, index);
        }
        m_previous = index;
    }
    void other(int cost)
    {
        // The word is closed first, so its last letter gets its end-of-word cost and the script
        // check starts afresh after the sign.
        endWord();
        m_cost += cost;
    }
    void endWord()
    {
        // With no known letter pending nothing is charged, so several separators in a row or a
        // repeated call add no cost.
        if (m_previous != 0)
            m_cost += m_model.cost(m_previous, 0);
        m_previous = 0;
        m_script = 0;
        m_mixed = false;
    }
    long total()
    {
        // Closes a word that runs to the end of the string. Without this the last letter's
        // end-of-word cost would be lost.
        endWord();
        return m_cost;
    }

private:
    const LetterModel &m_model;
    long m_cost = 0;
    int m_previous = 0;
    int m_script = 0;
    bool m_mixed = false;
};

// What one byte means in a one-byte page, worked out once so that scoring is a lookup. A letter
// leaves cost at 0, as its cost depends on the language and the letter before it; a non-letter
// leaves script at 0.
struct ByteInfo
{
    UChar32 codePoint = 0;
    Kind kind = Kind::Separator;
    std::uint8_t script = 0;
    int cost = 0;
};

// A code page that gives every byte one character: the generic ones and the game's
// Russian and Central European encodings.
struct OneBytePage
{
    int codePage = 0;
    std::array<ByteInfo, 256> bytes;
    // Runs parallel to indexes: entry i of both belongs to the same language.
    std::vector<int> languages;                         // into Impl::letters
    std::vector<std::array<std::uint8_t, 256>> indexes; // per language: the byte's letter index
};

// The cost of a pair of a double-byte code page that is not a character.
constexpr std::uint16_t InvalidPair = 0xFFFF;

// Both pair tables have 65536 entries and are filled together: where pairCosts holds InvalidPair,
// pairCharacters holds -1.
struct DoubleBytePage
{
    int codePage = 0;
    int characterModel = 0;                 // into characterStatistics()
    std::vector<std::uint16_t> pairCosts;   // by lead * 256 + trail
    std::vector<UChar32> pairCharacters;    // the same
    std::array<std::uint16_t, 256> singles; // a byte above 0x7F read alone
    std::array<UChar32, 256> singleCharacters;
};

// Where a pair lies in its character set, for characters the list of common ones lacks.
enum class Level { Symbol, Common, Rare, Extension };

// Sorts a pair by its position alone, without looking at the character. In 936, for example, B0 A1
// is Common, D8 A1 is Rare and 81 40 is Extension, because its trail byte is below A1.
Level levelOf(int codePage, int lead, int trail)
{
    const bool euc = trail >= 0xA1 && trail <= 0xFE;
    switch (codePage) {
    case 936: // GB2312 level 1 B0-D7, level 2 D8-F7, symbols A1-A9; the rest is GBK's
        if (euc && lead >= 0xB0 && lead <= 0xD7)
            return Level::Common;
        if (euc && lead >= 0xD8 && lead <= 0xF7)
            return Level::Rare;
        if (euc && lead >= 0xA1 && lead <= 0xA9)
            return Level::Symbol;
        return Level::Extension;
    case 949: // KS X 1001 Hangul B0-C8, Hanja CA-FD, symbols A1-AC; the rest is UHC's
        if (euc && lead >= 0xB0 && lead <= 0xC8)
            return Level::Common;
        if (lead == 0xCA && trail >= 0x44 && trail <= 0x5B)
            return Level::Common; // the game's own pairs for 24 syllables
        if (euc && lead >= 0xCA && lead <= 0xFD)
            return Level::Rare;
        if (euc && lead >= 0xA1 && lead <= 0xAC)
            return Level::Symbol;
        return Level::Extension;
    case 932: { // JIS X 0208: symbols and kana 81-84, level 1 889F-9872, level 2 to EAA4
        // The ranges here start and end inside a lead byte's row, so lead and trail are compared
        // as one number: 88 9F gives 0x889F and is Common, while 88 9E falls through to Extension.
        const int code = lead * 256 + trail;
        if (lead >= 0x81 && lead <= 0x84)
            return Level::Symbol;
        if (code >= 0x889F && code <= 0x9872)
            return Level::Common;
        if (code >= 0x989F && code <= 0xEAA4)
            return Level::Rare;
        return Level::Extension;
    }
    default: { // 950: Big5 common A440-C67E, less common C940-F9D5, symbols A140-A3BF
        const int code = lead * 256 + trail;
        if (code >= 0xA440 && code <= 0xC67E)
            return Level::Common;
        if (code >= 0xC940 && code <= 0xF9D5)
            return Level::Rare;
        if (code >= 0xA140 && code <= 0xA3BF)
            return Level::Symbol;
        return Level::Extension;
    }
    }
}

// What a character outside the list of common ones costs: the list's unseen share spread
// over the characters of its level.
int unseenCost(Level level, int unseen)
{
    // Adds the natural logarithm of the number of characters, in quarter nats, to the list's
    // unseen cost. That makes 28 more for Symbol, 32 for Common, 44 for Rare and 55 for Extension,
    // so a less likely level costs more.
    const auto spread = [unseen](double characters) {
        return unseen + int(std::lround(std::log(characters) * Nats));
    };
    switch (level) {
    case Level::Symbol:
        return spread(1000);
    case Level::Common:
        return spread(3000);
    case Level::Rare:
        return spread(3000 * 20);
    case Level::Extension:
        return spread(20000.0 * 50);
    }
    return UndefinedCost;
}

// The languages each one-byte page serves.
const std::map<int, std::vector<const char *>> &pageLanguages()
{
    // The keys also decide which pages the constructor builds as one-byte pages. Every language
    // named here needs letter statistics, or letterModel throws while the detector is built. When
    // two languages of a page cost the same, the one listed first is kept.
    static const std::map<int, std::vector<const char *>> languages{
        {437, {"en", "fr", "de", "es", "it", "nl", "sv"}},
        {850, {"en", "fr", "de", "es", "it", "pt", "nl", "da", "sv", "nb"}},
        {852, {"pl", "cs", "sk", "hu", "sl", "hr", "ro", "de"}},
        {865, {"da", "nb", "sv", "en"}},
        {866, {"ru", "uk", "bg"}},
        {1250, {"pl", "cs", "sk", "hu", "sl", "hr", "ro", "de"}},
        {1251, {"ru", "uk", "bg", "sr"}},
        {1252, {"en", "fr", "de", "es", "it", "pt", "nl", "da", "sv", "nb"}},
        {1253, {"el"}},
        {1254, {"tr"}},
        {1257, {"lt", "lv", "et"}},
        {RussianCodePage, {"ru"}},
    };
    return languages;
}

const std::map<int, const char *> &pageCharacterLanguage()
{
    // The tags must match the language field of characterStatistics(), where addDoubleByte looks
    // them up. The keys decide which pages are built as double-byte pages.
    static const std::map<int, const char *> languages{
        {932, "ja"}, {936, "zh-Hans"}, {949, "ko"}, {950, "zh-Hant"}};
    return languages;
}

std::uint64_t mixHash(std::uint64_t hash, UChar32 c)
{
    // The result depends on the order of the characters, so the same characters rearranged give
    // another hash. The cast through 32 bits gives -1 one fixed value. Equal texts always hash
    // alike, which is what lets detect() group pages by what they read.
    hash ^= std::uint64_t(std::uint32_t(c)) + 0x9E3779B97F4A7C15u + (hash << 6) + (hash >> 2);
    return hash;
}

bool hasNonAscii(std::string_view s)
{
    for (const char c : s) {
        // Plain char may be signed, and bytes from 0x80 up would then compare as negative and be
        // missed.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x7F)
            return true; // 0x7F too: the Russian encoding's Л
    }
    return false;
}

} // namespace

// The detector's tables. Pages refer to letters and to the character lists by index, so neither
// vector may be reordered once pages have been added.
struct CodePageDetector::Impl
{
    std::vector<LetterModel> letters;
    std::vector<OneBytePage> oneByte;
    std::vector<DoubleBytePage> doubleByte;
    std::vector<std::unordered_map<UChar32, int>> commonCharacters; // per character list
    // Index of the English model, by which double-byte pages score the ASCII words in a text.
    int english = 0;

    int letterModel(const std::string &language) const
    {
        // Throws rather than returning a marker: a page whose language has no statistics stops the
        // detector from being built.
        for (std::size_t i = 0; i < letters.size(); ++i) {
            if (letters[i].language == language)
                return int(i);
        }
        throw std::logic_error("no letter statistics for " + language);
    }

    void addOneByte(int codePage)
    {
        // Needs a page for which StringCodec has a byte table, as the pointer is dereferenced at
        // once.
        const StringCodec codec(codePage);
        const ByteTable &table = *codec.byteTable();
        OneBytePage page;
        page.codePage = codePage;
        for (int b = 0; b < 256; ++b) {
            const Utf8Char &character = table[std::size_t(b)];
            const std::string_view text(character.bytes, character.length);
            std::size_t length = 0;
            UChar32 c = codePointAt(text, 0, length);
            // A byte that decodes to more than one character has no single code point. It becomes
            // -1, which is not a letter and gets the undefined cost.
            if (length != text.size())
                c = -1;
            ByteInfo &info = page.bytes[std::size_t(b)];
            info.codePoint = c;
            if (isLetter(c)) {
                info.kind = Kind::Letter;
                info.script = std::uint8_t(scriptOf(c));
            } else {
                info.cost = characterCost(c);
                info.kind = info.cost == 0 ? Kind::Separator : Kind::Cost;
            }
        }
        for (const char *language : pageLanguages().at(codePage)) {
            const int model = letterModel(language);
            page.languages.push_back(model);
            // Starts at all zeros, so a letter missing from the language's alphabet keeps index 0
            // and is charged as a foreign letter when scored.
            std::array<std::uint8_t, 256> index{};
            for (int b = 0; b < 256; ++b) {
                const ByteInfo &info = page.bytes[std::size_t(b)];
                if (info.kind != Kind::Letter)
                    continue;
                const auto found =
                    letters[std::size_t(model)].index.find(foldLetter(info.codePoint));
                // The index is stored in one byte, so an alphabet may have at most 255 letters.
                if (found != letters[std::size_t(model)].index.end())
                    index[std::size_t(b)] = std::uint8_t(found->second);
            }
            page.indexes.push_back(index);
        }
        oneByte.push_back(std::move(page));
    }

    void addDoubleByte(int codePage)
    {
        const std::vector<CharacterStatistics> &statistics = characterStatistics();
        DoubleBytePage page;
        page.codePage = codePage;
        const std::string language = pageCharacterLanguage().at(codePage);
        for (std::size_t i = 0; i < statistics.size(); ++i) {
            if (statistics[i].language == language)
                page.characterModel = int(i);
        }
        const CharacterStatistics &model = statistics[std::size_t(page.characterModel)];
        const std::unordered_map<UChar32, int> &common =
            commonCharacters[std::size_t(page.characterModel)];

        const CodePageConverter converter =
            codePage == KoreanCodePage ? koreanConverter() : CodePageConverter(codePage);
        // Returns -1 unless the bytes decode to exactly one character other than U+FFFD. In 932
        // the bytes A1 41 decode to a half-width sign and an A, four bytes of UTF-8 where the
        // first character takes three, so they are not a pair.
        const auto decodeOne = [&converter](std::string_view bytes) -> UChar32 {
            const std::string text = converter.toUtf8(bytes);
            std::size_t size = 0;
            const UChar32 c = text.empty() ? -1 : codePointAt(text, 0, size);
            return size == text.size() && c != 0xFFFD ? c : -1;
        };
        // Every pair starts as invalid, and the loops below fill in those that decode. Pairs with
        // a lead or trail byte outside the loops' ranges therefore stay invalid.
        page.pairCosts.assign(65536, InvalidPair);
        page.pairCharacters.assign(65536, -1);
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                const char bytes[2] = {char(lead), char(trail)};
                const UChar32 c = decodeOne(std::string_view(bytes, 2));
                // A private use character leaves its pair invalid, so the scorer falls back to
                // reading the lead byte alone.
                if (c < 0 || (c >= 0xE000 && c <= 0xF8FF))
                    continue;
                const auto found = common.find(c);
                const std::size_t at = std::size_t(lead * 256 + trail);
                // A character in the common list takes its own cost from there. Any other is
                // estimated from where its pair lies in the character set.
                page.pairCosts[at] =
                    std::uint16_t(found != common.end() ? found->second
                                                        : unseenCost(levelOf(codePage, lead, trail),
                                                                     model.unseenCost));
                page.pairCharacters[at] = c;
            }
        }
        // The entries below 0x80 are filled as well, but scoreDoubleByte handles ASCII before it
        // looks here.
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const UChar32 c = b >= 0x80 ? decodeOne(std::string_view(&byte, 1)) : b;
            page.singleCharacters[std::size_t(b)] = c;
            // A character of its own byte (half-width katakana, the euro sign) is rare in
            // these games' texts.
            page.singles[std::size_t(b)] = std::uint16_t(c < 0 ? UndefinedCost : 10 * Nats);
        }
        doubleByte.push_back(std::move(page));
    }

    // The cost of one string read by a one-byte page in one of its languages; with `hash`,
    // the reading's characters are mixed into it.
    long scoreOneByte(const OneBytePage &page, std::size_t language, std::string_view s,
                      std::uint64_t *hash) const
    {
        // The scorer lives for one string, so letters at the end of one string and the start of
        // the next are never costed as a pair.
        WordScorer scorer(letters[std::size_t(page.languages[language])]);
        const std::array<std::uint8_t, 256> &index = page.indexes[language];
        for (const char c : s) {
            const auto b = static_cast<unsigned char>(c);
            const ByteInfo &info = page.bytes[b];
            // The text does not depend on the language, so a caller trying several languages
            // passes `hash` for one of them; otherwise the same characters would be mixed in
            // repeatedly.
            if (hash)
                *hash = mixHash(*hash, info.codePoint);
            if (info.kind == Kind::Letter)
                scorer.letter(index[b], info.script);
            else
                scorer.other(info.cost);
        }
        return scorer.total();
    }

    long scoreDoubleByte(const DoubleBytePage &page, std::string_view s, std::uint64_t &hash) const
    {
        // ASCII letters are scored as English words, all other characters by the page's pair
        // costs. Both use the same units, so the total can be set against that of a one-byte page.
        const LetterModel &model = letters[std::size_t(english)];
        WordScorer scorer(model);
        const auto *p = reinterpret_cast<const unsigned char *>(s.data());
        const std::size_t n = s.size();
        for (std::size_t i = 0; i < n;) {
            const unsigned char b = p[i];
            if (b < 0x80) {
                const UChar32 c = b;
                hash = mixHash(hash, c);
                if (isLetter(c)) {
                    const auto found = model.index.find(foldLetter(c));
                    scorer.letter(found == model.index.end() ? 0 : found->second, 1);
                } else {
                    scorer.other(characterCost(c));
                }
                ++i;
                continue;
            }
            // A pair is tried first, and the byte is read alone if it is the last one or the pair
            // is invalid. Then only one byte is consumed, so in an invalid pair with an A as
            // trail, the A is still scored as a letter.
            if (i + 1 < n) {
                const std::size_t at = std::size_t(b) * 256 + p[i + 1];
                if (page.pairCosts[at] != InvalidPair) {
                    hash = mixHash(hash, page.pairCharacters[at]);
                    // Going through other() closes a Latin word that touches the character, so the
                    // two are not charged as mixed scripts.
                    scorer.other(page.pairCosts[at]);
                    i += 2;
                    continue;
                }
            }
            hash = mixHash(hash, page.singleCharacters[b]);
            scorer.other(page.singles[b]);
            ++i;
        }
        return scorer.total();
    }

    // UTF-8: every letter language and every character list is tried, the best kept.
    struct Utf8Scores
    {
        std::vector<long> letters;    // per letter model: letters and signs
        std::vector<long> characters; // per character list: the characters of those scripts
    };

    void scoreUtf8(std::string_view s, Utf8Scores &scores, std::uint64_t &hash,
                   const std::vector<std::unordered_map<UChar32, int>> &common) const
    {
        // Decoded once up front, because the text is walked again for each letter model and each
        // character list.
        std::vector<UChar32> text;
        std::size_t length = 0;
        for (std::size_t pos = 0; pos < s.size(); pos += length)
            text.push_back(codePointAt(s, pos, length));
        for (const UChar32 c : text)
            hash = mixHash(hash, c);
        // Decides which of the two totals a character belongs to. CJK punctuation and the
        // full-width and half-width forms are included by range, since their script alone would
        // not place them there.
        const auto isIdeographic = [](UChar32 c) {
            UErrorCode status = U_ZERO_ERROR;
            const int script = c < 0 ? 0 : int(uscript_getScript(c, &status));
            return script == USCRIPT_HAN || script == USCRIPT_HANGUL ||
                   script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA ||
                   (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
        };
        for (std::size_t m = 0; m < letters.size(); ++m) {
            WordScorer scorer(letters[m]);
            for (const UChar32 c : text) {
                // Costs nothing here, as the character lists charge for it below; it still
                // separates the Latin words on either side.
                if (isIdeographic(c))
                    scorer.endWord();
                else if (isLetter(c)) {
                    const auto found = letters[m].index.find(foldLetter(c));
                    scorer.letter(found == letters[m].index.end() ? 0 : found->second, scriptOf(c));
                } else
                    scorer.other(characterCost(c));
            }
            scores.letters[m] += scorer.total();
        }
        const std::vector<CharacterStatistics> &statistics = characterStatistics();
        for (std::size_t m = 0; m < common.size(); ++m) {
            for (const UChar32 c : text) {
                if (!isIdeographic(c))
                    continue;
                const auto found = common[m].find(c);
                // UTF-8 has no lead and trail byte to take a level from, so every character
                // missing from the list is costed as Rare.
                scores.characters[m] += found != common[m].end()
                                            ? found->second
                                            : unseenCost(Level::Rare, statistics[m].unseenCost);
            }
        }
    }

    static std::vector<std::unordered_map<UChar32, int>> unpackCommonCharacters()
    {
        // One map per entry of characterStatistics(), in the same order, so that one index serves
        // both.
        std::vector<std::unordered_map<UChar32, int>> lists;
        for (const CharacterStatistics &model : characterStatistics()) {
            std::unordered_map<UChar32, int> common;
            const std::string_view characters(model.characters);
            std::size_t length = 0;
            int rank = 0;
            // pos counts bytes while rank counts characters: after two characters of three bytes
            // each, pos is 6 and rank is 2, and costs[2] belongs to the third.
            for (std::size_t pos = 0; pos < characters.size(); pos += length, ++rank)
                common.emplace(codePointAt(characters, pos, length),
                               model.costs[rank] - StatisticsCodeBase);
            lists.push_back(std::move(common));
        }
        return lists;
    }
};

CodePageDetector::CodePageDetector() : d(std::make_unique<Impl>())
{
    // The letter models and character lists have to be complete before any page is added, because
    // addOneByte looks its languages up in the first and addDoubleByte reads its costs from the
    // second.
    for (const LetterStatistics &statistics : letterStatistics())
        d->letters.push_back(unpack(statistics));
    d->english = d->letterModel("en");
    d->commonCharacters = Impl::unpackCommonCharacters();
    for (const int codePage : codePages()) {
        // 65001 is in neither map and gets no table; detect() scores it separately.
        if (pageLanguages().count(codePage))
            d->addOneByte(codePage);
        else if (pageCharacterLanguage().count(codePage))
            d->addDoubleByte(codePage);
    }
}

CodePageDetector::~CodePageDetector() = default;

const CodePageDetector &CodePageDetector::instance()
{
    // Built on the first call and shared from then on, as unpacking the statistics and decoding
    // every pair is far too much work per detection. The language makes this initialisation safe
    // between threads.
    static const CodePageDetector detector;
    return detector;
}

const std::vector<int> &CodePageDetector::codePages()
{
    // The game's default first: between readings that give the same text and score the
    // same, the earlier one is named.
    static const std::vector<int> pages{850,  1252, 437,  865, 852, 1250, 1251, 866,  -1,
                                        1253, 1254, 1257, 932, 936, 949,  950,  65001};
    return pages;
}

void CodePageEvidence::add(std::string_view string)
{
    // Counted before the ASCII test, so a kept string's number is its position among all strings
    // added, not among the kept ones.
    const std::size_t number = m_strings++;
    if (!hasNonAscii(string))
        return;
    ++m_nonAscii;
    // Runs even after the limit on kept bytes is reached: one invalid string anywhere rules UTF-8
    // out.
    if (m_validUtf8 && !isValidUtf8(string))
        m_validUtf8 = false;
    // The limit is tested before the string is added, so the last one may run over it: with 65000
    // bytes kept, a string of 2000 still goes in whole. The first string with such bytes is always
    // kept.
    if (m_keptBytes < ScoredBytesLimit) {
        m_kept.push_back({number, std::string(string)});
        m_keptBytes += string.size();
    }
}

void CodePageEvidence::addStringsData(std::string_view bytes)
{
    std::size_t start = 0;
    while (start < bytes.size()) {
        // Without a further zero byte find() gives npos, and min() turns that into the end of the
        // data, so an unterminated last string is taken too. "AB\0\0C" gives "AB", an empty string
        // and "C"; the empty one uses up a number.
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        add(bytes.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<StringReadings> readingDifferences(const CodePageEvidence &evidence,
                                               const std::vector<int> &codePages, std::size_t count)
{
    // One codec per page in the caller's order, which is also the order of the readings in each
    // result.
    std::vector<StringCodec> codecs(codePages.begin(), codePages.end());
    std::vector<StringReadings> differences;
    if (codecs.size() < 2)
        return differences;
    for (const CodePageEvidence::String &string : evidence.kept()) {
        if (differences.size() == count)
            break;
        std::string first = codecs[0].decode(string.bytes);
        std::string second = codecs[1].decode(string.bytes);
        // The first two pages alone decide whether a string is listed. Further pages add their
        // readings to it but never cause a string to appear.
        if (first == second)
            continue;
        StringReadings readings{string.number, {std::move(first), std::move(second)}};
        for (std::size_t i = 2; i < codecs.size(); ++i)
            readings.readings.push_back(codecs[i].decode(string.bytes));
        differences.push_back(std::move(readings));
    }
    return differences;
}

CodePageDetection CodePageDetector::detectStringsData(std::string_view bytes, int preferred) const
{
    CodePageEvidence evidence;
    evidence.addStringsData(bytes);
    return detect(evidence, preferred);
}

CodePageDetection CodePageDetector::detect(const std::vector<std::string_view> &strings,
                                           int preferred) const
{
    CodePageEvidence evidence;
    for (const std::string_view string : strings)
        evidence.add(string);
    return detect(evidence, preferred);
}

CodePageDetection CodePageDetector::detect(const CodePageEvidence &evidence, int preferred) const
{
    CodePageDetection detection;
    std::vector<std::string_view> scored;
    // These are views into the evidence's own copies, so the evidence must stay alive and
    // unchanged until detect() returns.
    for (const CodePageEvidence::String &string : evidence.kept())
        scored.push_back(string.bytes);
    const bool utf8 = evidence.validUtf8();
    detection.nonAsciiStrings = evidence.nonAsciiStrings();
    detection.scoredStrings = scored.size();
    // Nothing kept means that no string had a byte from 0x7F up. Every page would be judged on
    // nothing, so the candidates are left empty.
    if (scored.empty()) {
        detection.asciiOnly = true;
        return detection;
    }

    struct Result
    {
        CodePageCandidate candidate;
        std::uint64_t hash = 0;
    };
    std::vector<Result> results;
    // A one-byte page's languages are weighed on the first strings; the rest is scored in
    // the best of them alone, which is the one that wins in all but the closest files.
    std::size_t prefix = 0;
    // Takes whole strings until 6144 bytes are reached, including the one that crosses the mark.
    // With less text than that, prefix covers all strings and the second scoring loop has nothing
    // to do.
    for (std::size_t bytes = 0; prefix < scored.size() && bytes < LanguageChoiceBytes; ++prefix)
        bytes += scored[prefix].size();
    for (const OneBytePage &page : d->oneByte) {
        long best = 0;
        std::size_t bestLanguage = 0;
        std::uint64_t hash = 0;
        for (std::size_t language = 0; language < page.languages.size(); ++language) {
            long cost = 0;
            // Hashing with the first language alone covers the prefix once. The loop over the
            // remaining strings continues the same hash, so it ends up covering every string in
            // order.
            for (std::size_t i = 0; i < prefix; ++i)
                cost += d->scoreOneByte(page, language, scored[i], language == 0 ? &hash : nullptr);
            if (language == 0 || cost < best) {
                best = cost;
                bestLanguage = language;
            }
        }
        for (std::size_t i = prefix; i < scored.size(); ++i)
            best += d->scoreOneByte(page, bestLanguage, scored[i], &hash);
        Result result;
        result.candidate.codePage = page.codePage;
        // Costs become scores in nats by dividing by 4 and changing the sign: a cost of 50 is a
        // score of -12.5, and the highest score is the best.
        result.candidate.score = -double(best) / Nats;
        result.candidate.language = d->letters[std::size_t(page.languages[bestLanguage])].language;
        result.hash = hash;
        results.push_back(result);
    }
    for (const DoubleBytePage &page : d->doubleByte) {
        long cost = 0;
        std::uint64_t hash = 0;
        for (const std::string_view s : scored)
            cost += d->scoreDoubleByte(page, s, hash);
        Result result;
        result.candidate.codePage = page.codePage;
        result.candidate.score = -double(cost) / Nats;
        result.candidate.language =
            characterStatistics()[std::size_t(page.characterModel)].language;
        result.hash = hash;
        results.push_back(result);
    }
    if (utf8) {
        const auto &common = d->commonCharacters;
        Impl::Utf8Scores scores{std::vector<long>(d->letters.size()),
                                std::vector<long>(common.size())};
        std::uint64_t hash = 0;
        for (const std::string_view s : scored)
            d->scoreUtf8(s, scores, hash, common);
        // The letter part and the character part are minimised separately, and the score is the
        // sum of both minimums. A text without ideographic characters leaves every list at 0, and
        // then the letter model names the language.
        const auto bestLetters = std::min_element(scores.letters.begin(), scores.letters.end());
        const auto bestCharacters =
            std::min_element(scores.characters.begin(), scores.characters.end());
        Result result;
        result.candidate.codePage = 65001;
        result.candidate.score = -double(*bestLetters + *bestCharacters) / Nats;
        // The language of the larger share of the text.
        result.candidate.language =
            *bestCharacters != 0
                ? characterStatistics()[std::size_t(bestCharacters - scores.characters.begin())]
                      .language
                : d->letters[std::size_t(bestLetters - scores.letters.begin())].language;
        result.hash = hash;
        results.push_back(result);
    }

    // Readings by their text; the better score first, and within one text the preferred
    // page, then the first of codePages().
    std::map<std::uint64_t, int> readings;
    // emplace() keeps an entry that is already there, so each new hash gets the next number and a
    // repeated one its old number: hashes A, B, A become readings 0, 1, 0.
    for (Result &result : results)
        result.candidate.reading =
            readings.emplace(result.hash, int(readings.size())).first->second;
    // A reading is worth the best score of any page that produces it, so a page with ill-fitting
    // languages does not pull down the text it shares with a better one.
    std::map<int, double> readingScore;
    for (const Result &result : results) {
        auto [at, added] = readingScore.emplace(result.candidate.reading, result.candidate.score);
        if (!added)
            at->second = std::max(at->second, result.candidate.score);
    }
    // A page that is not in the list sorts after all those that are.
    const auto order = [](int codePage) {
        const std::vector<int> &pages = codePages();
        return std::find(pages.begin(), pages.end(), codePage) - pages.begin();
    };
    std::stable_sort(results.begin(), results.end(), [&](const Result &a, const Result &b) {
        const double sa = readingScore[a.candidate.reading];
        const double sb = readingScore[b.candidate.reading];
        if (sa != sb)
            return sa > sb;
        // Breaking ties between readings by number keeps the pages of one reading next to each
        // other even when two readings score the same. The margin loop below relies on that.
        if (a.candidate.reading != b.candidate.reading)
            return a.candidate.reading < b.candidate.reading;
        // The preference is looked at only within one reading, so it can change which page is
        // named for a text but not lift a worse text above a better one.
        const bool pa = a.candidate.codePage == preferred;
        const bool pb = b.candidate.codePage == preferred;
        if (pa != pb)
            return pa;
        if (a.candidate.score != b.candidate.score)
            return a.candidate.score > b.candidate.score;
        return order(a.candidate.codePage) < order(b.candidate.codePage);
    });
    for (std::size_t i = 0; i < results.size(); ++i) {
        CodePageCandidate &candidate = results[i].candidate;
        for (std::size_t j = i + 1; j < results.size(); ++j) {
            if (results[j].candidate.reading != candidate.reading) {
                // As readings are contiguous, the first later candidate with another number opens
                // the next reading. A reading at -100 followed by a candidate at -112.5 has a
                // margin of 12.5. Candidates of the last reading have nothing to compare with and
                // keep the margin's initial value.
                candidate.margin = readingScore[candidate.reading] - results[j].candidate.score;
                break;
            }
        }
        detection.candidates.push_back(candidate);
    }
    return detection;
}

bool CodePageDetection::readsAsTop(int codePage) const
{
    if (!top())
        return false;
    // Compares reading numbers, not pages, so a page ranked below the top still counts if it gives
    // the same text. A page that was not a candidate gives false.
    for (const CodePageCandidate &candidate : candidates) {
        if (candidate.codePage == codePage)
            return candidate.reading == top()->reading;
    }
    return false;
}

const CodePageCandidate *CodePageDetection::runnerUp() const
{
    // Skips the pages that read the same text as the winner. With no candidates the loop does not
    // run, so top() is not dereferenced. The pointer refers into `candidates` and lasts only as
    // long as that vector is unchanged.
    for (const CodePageCandidate &candidate : candidates) {
        if (candidate.reading != top()->reading)
            return &candidate;
    }
    return nullptr;
}

namespace {

struct PageName
{
    int codePage;
    const char *name;
    const char *number; // as the label shows it
};

// Names may repeat, as for 852 and 1250, so only the number tells such pages apart in a label. 0
// is shown the same way as 65001.
constexpr PageName PageNames[] = {
    {437, "English", "DOS 437"},
    {850, "Western European", "850"},
    {852, "Central European", "852"},
    {865, "Swedish", "865"},
    {866, "Cyrillic", "DOS 866"},
    {1250, "Central European", "Windows 1250"},
    {1251, "Cyrillic", "Windows 1251"},
    {1252, "Western European", "Windows 1252"},
    {1253, "Greek", "Windows 1253"},
    {1254, "Turkish", "Windows 1254"},
    {1257, "Baltic", "Windows 1257"},
    {932, "Japanese", "932"},
    {936, "Chinese", "936"},
    {949, "Korean", "949"},
    {950, "Traditional Chinese", "950"},
    {-1, "Russian", "-1"},
    {65001, "Unicode", "UTF-8"},
    {0, "Unicode", "UTF-8"},
};

// Gives nullptr for a page without an entry, from which the functions below build a label out of
// the number.
const PageName *pageName(int codePage)
{
    for (const PageName &name : PageNames) {
        if (name.codePage == codePage)
            return &name;
    }
    return nullptr;
}

} // namespace

std::string codePageName(int codePage)
{
    const PageName *name = pageName(codePage);
    return name ? name->name : "Code page " + std::to_string(codePage);
}

std::string codePageNumberLabel(int codePage)
{
    const PageName *name = pageName(codePage);
    return name ? name->number : std::to_string(codePage);
}

std::string codePageLabel(int codePage)
{
    // Without this case an unlisted page would show its number twice, as in "Code page 1255
    // (1255)". A listed one reads, for example, "English (DOS 437)".
    if (!pageName(codePage))
        return codePageName(codePage);
    return codePageName(codePage) + " (" + codePageNumberLabel(codePage) + ")";
}

} // namespace mhs
