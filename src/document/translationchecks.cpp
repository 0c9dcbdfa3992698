/*
 * Compares a translated string with its reference by bytes and returns the differences as a set of
 * problem bits. checkTable() sends each row through checkRow(), which settles the rows that one
 * table lacks and hands the others to check(). One scanner, forEachDirective(), splits a text into
 * printf directives and the runs between them; it serves both the placeholder comparison and the
 * search for words. The const methods write to the checker's shared scratch buffers, so a buffer's
 * content is good only until the next encoding call.
 */
#include "translationchecks.h"

#include "codepage.h"
#include "russian.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace mhs {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isFlag(char c)
{
    return c == '-' || c == '+' || c == '#' || c == '0';
}

bool isConversion(char c)
{
    // strchr also finds the terminating zero of its list, so a zero byte in the text has to be
    // ruled out first.
    return c != '\0' && std::strchr("diouxXeEfFgGaAcspn", c) != nullptr;
}

enum class DirectiveKind { None, Percent, Plain, Positional };

// A kind of None goes with length 0; otherwise the length counts from the '%' through the
// conversion letter.
struct Directive
{
    DirectiveKind kind = DirectiveKind::None;
    std::size_t length = 0;
};

// The directive that begins at `s[start]`, a '%', after the grammar in the header.
Directive directiveAt(std::string_view s, std::size_t start)
{
    const std::size_t n = s.size();
    std::size_t i = start + 1;
    if (i < n && s[i] == '%')
        return {DirectiveKind::Percent, 2};
    bool positional = false;
    // Digits here are a position or a width, and only the byte after them tells. In "%2$s" the '$'
    // moves i on to the 's'; in "%25d" i stays on the '2' and the digits are read again as the
    // width.
    if (i < n && s[i] >= '1' && s[i] <= '9') {
        std::size_t k = i;
        while (k < n && isDigit(s[k]))
            ++k;
        if (k < n && s[k] == '$') {
            positional = true;
            i = k + 1;
        }
    }
    // A width or a precision: '*' or digits (none at all too).
    const auto skipCount = [&] {
        if (i < n && s[i] == '*') {
            ++i;
            return;
        }
        while (i < n && isDigit(s[i]))
            ++i;
    };
    // Flags go before the width because '0' is one of them: in "%05d" the zero is taken here and
    // the width is 5.
    while (i < n && isFlag(s[i]))
        ++i;
    skipCount();
    if (i < n && s[i] == '.') {
        ++i;
        skipCount();
    }
    // Only the same letter doubles: "%lld" passes, while "%hld" stops at the 'l', which is no
    // conversion, and gives None.
    if (i < n && (s[i] == 'h' || s[i] == 'l')) {
        const char length = s[i++];
        if (i < n && s[i] == length)
            ++i;
    }
    // i is on the conversion letter, so the length includes it: "%5.2f" at start 0 ends with i = 4
    // and length 5.
    if (i < n && isConversion(s[i]))
        return {positional ? DirectiveKind::Positional : DirectiveKind::Plain, i + 1 - start};
    return {};
}

// Calls `f(kind, directive bytes)` for each directive of `s`, and `plain(from, to)` for each
// run of bytes between them.
template <typename OnDirective, typename OnPlain>
void forEachDirective(std::string_view s, OnDirective f, OnPlain plain)
{
    // Start of the run not yet handed to `plain`; it moves only past a real directive, so a '%'
    // that begins none stays within its run.
    std::size_t from = 0;
    std::size_t i = 0;
    while ((i = s.find('%', i)) != std::string_view::npos) {
        const Directive d = directiveAt(s, i);
        if (d.kind == DirectiveKind::None) {
            // Steps over the '%' alone, since a directive may begin within the bytes just tried:
            // "%5%d" fails at 0, and "%d" is then found at 2.
            ++i;
            continue;
        }
        plain(from, i);
        f(d.kind, s.substr(i, d.length));
        i += d.length;
        from = i;
    }
    // The rest after the last directive, or the whole text if it has none; the run may be empty.
    plain(from, s.size());
}

// The directives of one text, grouped by how they compare. The views point into the text given to
// collect(), so they may be read only while that text lives.
struct Directives
{
    std::vector<std::string_view> plain;
    std::vector<std::string_view> positional;
    std::size_t percents = 0;

    void collect(std::string_view s)
    {
        plain.clear();
        positional.clear();
        percents = 0;
        forEachDirective(
            s,
            [this](DirectiveKind kind, std::string_view d) {
                if (kind == DirectiveKind::Percent)
                    ++percents;
                else if (kind == DirectiveKind::Plain)
                    plain.push_back(d);
                else
                    positional.push_back(d);
            },
            [](std::size_t, std::size_t) {});
        // With both sides sorted, comparing the vectors compares multisets: "%2$s %1$s" matches
        // "%1$s %2$s". The plain ones stay in text order, which counts for them.
        std::sort(positional.begin(), positional.end());
    }
};

bool contains(std::string_view s, char c)
{
    return s.find(c) != std::string_view::npos;
}

// By find, a memchr, which outruns a loop over the bytes since line breaks are rare.
std::size_t count(std::string_view s, char c)
{
    std::size_t n = 0;
    for (std::size_t i = s.find(c); i != std::string_view::npos; i = s.find(c, i + 1))
        ++n;
    return n;
}

bool placeholdersDiffer(std::string_view text, std::string_view reference)
{
    if (!contains(text, '%') && !contains(reference, '%'))
        return false;
    // Kept per thread so that a pass over a table allocates only while these grow.
    thread_local Directives a;
    // A second object, as both sides must be held at once. Between calls the two keep views of old
    // texts, which collect() clears before anything reads them.
    thread_local Directives b;
    a.collect(text);
    b.collect(reference);
    return a.percents != b.percents || a.plain != b.plain || a.positional != b.positional;
}

enum class BreakKind { None, Lf, CrLf, Cr };

// The next line break of `s` at or after `pos`; moves `pos` past it.
BreakKind nextBreak(std::string_view s, std::size_t &pos)
{
    for (; pos < s.size(); ++pos) {
        if (s[pos] == '\n') {
            ++pos;
            return BreakKind::Lf;
        }
        if (s[pos] == '\r') {
            ++pos;
            // Looks one byte ahead so that CR LF is one break; "\n\r" in contrast gives an Lf and
            // then a Cr.
            if (pos < s.size() && s[pos] == '\n') {
                ++pos;
                return BreakKind::CrLf;
            }
            return BreakKind::Cr;
        }
    }
    return BreakKind::None;
}

bool isBreak(char c)
{
    return c == '\n' || c == '\r';
}

bool lineBreaksDiffer(std::string_view text, std::string_view reference)
{
    const auto startsWithBreak = [](std::string_view s) {
        return !s.empty() && isBreak(s.front());
    };
    const auto endsWithBreak = [](std::string_view s) { return !s.empty() && isBreak(s.back()); };
    // The ends are compared apart, since neither the number nor the kinds show where a break is:
    // "\nA" and "A\n" hold one LF each.
    if (startsWithBreak(text) != startsWithBreak(reference) ||
        endsWithBreak(text) != endsWithBreak(reference))
        return true;
    // Without a CR, every break is an LF and only their number is left to compare.
    if (!contains(text, '\r') && !contains(reference, '\r'))
        return count(text, '\n') != count(reference, '\n');
    std::size_t a = 0;
    std::size_t b = 0;
    for (;;) {
        const BreakKind ka = nextBreak(text, a);
        // Both texts advance one break a round. If one runs out first, its None meets a real kind
        // and they differ; None on both sides means that all breaks matched.
        if (ka != nextBreak(reference, b))
            return true;
        if (ka == BreakKind::None)
            return false;
    }
}

constexpr char NoBreakSpace[] = "\xC2\xA0";

std::string_view leadingBlanks(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ' ' || s[i] == '\t')
            ++i;
        else if (s.substr(i, 2) == NoBreakSpace)
            i += 2;
        else
            break;
    }
    return s.substr(0, i);
}

std::string_view trailingBlanks(std::string_view s)
{
    std::size_t i = s.size();
    while (i > 0) {
        // Reading backwards by bytes cannot split a character of valid UTF-8: a space or a tab is
        // never part of a longer one, and 0xC2 only begins one.
        if (s[i - 1] == ' ' || s[i - 1] == '\t')
            --i;
        else if (i >= 2 && s.substr(i - 2, 2) == NoBreakSpace)
            i -= 2;
        else
            break;
    }
    return s.substr(i);
}

// A text of blanks alone is both its own leading and its own trailing run, so it is compared
// whole.
bool blanksDiffer(std::string_view text, std::string_view reference)
{
    return leadingBlanks(text) != leadingBlanks(reference) ||
           trailingBlanks(text) != trailingBlanks(reference);
}

// At least two letters outside the directives; bytes that are not UTF-8 are no letters.
bool hasWords(std::string_view s)
{
    // Adds up over all runs, so "a%db" has two letters, while "%s" has none. Counting stops at
    // two, as more would not change the answer.
    int letters = 0;
    forEachDirective(
        s, [](DirectiveKind, std::string_view) {},
        [&](std::size_t from, std::size_t to) {
            // U8_NEXT takes int32_t offsets; a longer cell is not text anyone reads.
            const auto end = static_cast<std::int32_t>(std::min<std::size_t>(to, INT32_MAX));
            auto i = static_cast<std::int32_t>(std::min<std::size_t>(from, INT32_MAX));
            const auto *bytes = reinterpret_cast<const std::uint8_t *>(s.data());
            // U8_NEXT moves i on by itself and sets c negative for an ill-formed sequence, so the
            // loop also advances through invalid bytes.
            while (i < end && letters < 2) {
                UChar32 c = 0;
                U8_NEXT(bytes, i, end, c);
                if (c >= 0 && u_isUAlphabetic(c))
                    ++letters;
            }
        });
    return letters >= 2;
}

} // namespace

const char *translationProblemText(TranslationProblem problem)
{
    switch (problem) {
    case TranslationProblem::Placeholders:
        return "The placeholders differ from the reference.";
    case TranslationProblem::LineBreaks:
        return "The line breaks differ from the reference.";
    case TranslationProblem::Blanks:
        return "The blanks at the start or end differ from the reference.";
    case TranslationProblem::Empty:
        return "The text is empty where the reference is not.";
    case TranslationProblem::Untranslated:
        return "The text is the same as the reference: likely not translated.";
    case TranslationProblem::TooLong:
        return "The text takes more than twice the bytes of the reference.";
    case TranslationProblem::SourceChanged:
        return "The source changed: the translation was made for its old text.";
    case TranslationProblem::Unencodable:
        return "The code page cannot hold some characters of the text: the game shows others.";
    }
    // Reached only by a value that is none of the enumerators, such as several bits cast to one
    // problem.
    return "";
}

std::string translationProblemsText(TranslationProblems problems)
{
    std::string text;
    for (const TranslationProblem problem : AllTranslationProblems) {
        if (!problems.has(problem))
            continue;
        // The separator goes before every line but the first, so the result has no line break at
        // its end.
        if (!text.empty())
            text += '\n';
        text += translationProblemText(problem);
    }
    return text;
}

std::size_t savedByteLength(const StringCodec &codec, std::string_view text)
{
    std::string scratch;
    return savedByteLength(codec, text, scratch);
}

std::size_t savedByteLength(const StringCodec &codec, std::string_view text, std::string &scratch)
{
    // The encoder appends, so bytes left from an earlier text would be counted too.
    scratch.clear();
    codec.appendEncoded(text, scratch);
    return scratch.size();
}

// With the byte budget off, both of its codecs are built for code page 0 and the pages in the
// options are not tried, so an unsupported one raises no error here. The look-alike comparison
// depends on the text's code page alone, whatever checks are on.
TranslationChecks::TranslationChecks(const TranslationCheckOptions &options)
    : m_options(options), m_lookAlikes(options.textCodePage == RussianCodePage),
      m_textCodec(options.byteBudget ? options.textCodePage : 0),
      m_referenceCodec(options.byteBudget ? options.referenceCodePage : 0)
{
    // UTF-8 holds every character.
    if (options.unencodable && !isUtf8CodePage(options.textCodePage))
        m_codePageCodec.emplace(options.textCodePage);
}

bool TranslationChecks::holdsUnencodable(std::string_view text) const
{
    // An absent codec means that the check is off or that the code page is UTF-8.
    if (!m_codePageCodec)
        return false;
    m_scratch.clear();
    m_unencodable.clear();
    m_codePageCodec->appendEncoded(text, m_scratch, &m_unencodable);
    return !m_unencodable.empty();
}

TranslationProblems TranslationChecks::check(std::string_view text,
                                             std::string_view reference) const
{
    // An empty text ends here, or it would also be marked for each directive, break and blank of
    // its reference.
    if (text.empty())
        return reference.empty() ? TranslationProblems() : TranslationProblem::Empty;
    TranslationProblems problems;
    // Comes before the comparison so that it applies to untranslated texts too.
    if (holdsUnencodable(text))
        problems |= TranslationProblem::Unencodable;
    if (m_lookAlikes ? russianSameToGame(text, reference) : text == reference) {
        // Equal texts need no further comparison with each other; the only question left is
        // whether the reference has anything to translate.
        if (hasWords(reference))
            problems |= TranslationProblem::Untranslated;
    } else {
        // A conversion letter may be a look-alike ("%с" is "%c"); line breaks and blanks
        // hold no letter.
        const bool differ = m_lookAlikes && (contains(text, '%') || contains(reference, '%'))
                                ? placeholdersDiffer(russianLookAlikesAsAscii(text),
                                                     russianLookAlikesAsAscii(reference))
                                : placeholdersDiffer(text, reference);
        if (differ)
            problems |= TranslationProblem::Placeholders;
        if (lineBreaksDiffer(text, reference))
            problems |= TranslationProblem::LineBreaks;
        if (blanksDiffer(text, reference))
            problems |= TranslationProblem::Blanks;
    }
    if (m_options.byteBudget && !reference.empty()) {
        // The budget is kept as a number because the next call overwrites m_scratch. A reference
        // of 10 bytes allows 20: a text of 20 passes, one of 21 is marked.
        const std::size_t budget = 2 * savedByteLength(m_referenceCodec, reference, m_scratch);
        if (savedByteLength(m_textCodec, text, m_scratch) > budget)
            problems |= TranslationProblem::TooLong;
    }
    return problems;
}

bool TranslationChecks::isTranslation(std::string_view text, std::string_view reference) const
{
    return !text.empty() &&
           !(m_lookAlikes ? russianSameToGame(text, reference) : text == reference);
}

std::size_t TranslationChecks::translations(const StringTable &texts, const StringTable &reference,
                                            std::vector<bool> &translated) const
{
    // Sized for the longer table, so numbers that `texts` lacks stay false.
    translated.assign(std::max(texts.size(), reference.size()), false);
    std::size_t count = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Past the end of the reference an empty text stands in, so any text there that is not
        // empty counts as translated.
        const bool is = isTranslation(
            texts[i], i < reference.size() ? std::string_view(reference[i]) : std::string_view());
        translated[i] = is;
        count += is;
    }
    return count;
}

std::vector<TranslationProblems> TranslationChecks::checkTable(const StringTable &texts,
                                                               const StringTable &reference) const
{
    std::vector<TranslationProblems> problems(std::max(texts.size(), reference.size()));
    // Rows past the reference can only be marked by the code page check; without it they keep
    // their default, no problems. With 5 texts and 3 references, 5 results come back and 3 rows
    // are checked, or all 5 with the codec.
    const std::size_t checked = m_codePageCodec ? problems.size() : reference.size();
    for (std::size_t i = 0; i < checked; ++i)
        problems[i] = checkRow(texts, reference, i);
    return problems;
}

TranslationProblems TranslationChecks::checkRow(const StringTable &texts,
                                                const StringTable &reference,
                                                std::size_t number) const
{
    if (number >= reference.size()) {
        // The number may lie past both tables, hence the second bound; such a row has no problems.
        if (number < texts.size() && holdsUnencodable(texts[number]))
            return TranslationProblem::Unencodable;
        return {};
    }
    return check(number < texts.size() ? std::string_view(texts[number]) : std::string_view(),
                 reference[number]);
}

} // namespace mhs
