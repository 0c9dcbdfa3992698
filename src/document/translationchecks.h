#pragma once

#include "stringcodec.h"
#include "stringtable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mhs {

// What a translated string can get wrong against its reference text (the same string in the
// source language). The values are bits of a TranslationProblems set.
enum class TranslationProblem : std::uint8_t {
    // The printf directives differ. A directive is, in bytes:
    //   '%' '%'
    //   '%' [position '$'] flag* [width] ['.' precision] [length] conversion
    //   position := [1-9][0-9]*        flag := '-' | '+' | '#' | '0'
    //   width := [1-9][0-9]* | '*'     precision := [0-9]* | '*'
    //   length := 'hh' | 'h' | 'l' | 'll'
    //   conversion := 'd' | 'i' | 'o' | 'u' | 'x' | 'X' | 'e' | 'E' | 'f' | 'F' | 'g' | 'G'
    //                 | 'a' | 'A' | 'c' | 's' | 'p' | 'n'
    // A blank is no flag, so the "50 % de" of French prose is no directive; a '%' that
    // starts none is plain text. Directives compare by their exact bytes ("%5.2f" is not
    // "%f"), in three groups: the plain ones in the same order, since they take the
    // arguments in turn; the positional ones ("%2$s") as a multiset, since they name their
    // argument and may move; "%%" by count. A plain directive turned positional differs:
    // the game's printf need not know positions where its own strings use none.
    Placeholders = 1 << 0,
    // The line breaks differ: their number, their kinds in order (LF, CR LF counted as one
    // break, a lone CR), or whether the text begins with one or ends with one.
    LineBreaks = 1 << 1,
    // The blanks (space, tab, no-break space) before the first other character or after
    // the last differ, compared as exact runs of bytes.
    Blanks = 1 << 2,
    // The text is empty and the reference is not. The other checks are then skipped.
    Empty = 1 << 3,
    // The text is byte for byte the reference, and the reference has at least two letters
    // outside its directives: a single letter, a number or a lone placeholder stays the
    // same in every language. Under the Russian encoding, "byte for byte" is as saved: the
    // look-alike letters are the ASCII bytes they save as.
    Untranslated = 1 << 4,
    // The text saves to more than twice the bytes of its reference (off unless asked for;
    // never for an empty reference, which gives no budget).
    TooLong = 1 << 5,
    // The source text changed since the text was translated: a new version of the source
    // gave the string another text, and the translation carried over from the old one waits
    // for review while the string holds it. No check of two texts finds it: the update that
    // carried the translation marks it.
    SourceChanged = 1 << 6,
    // The text holds characters that the text's code page has no equivalent for: the game
    // shows others in their place (off unless asked for).
    Unencodable = 1 << 7,
};

// Every problem, in the order that descriptions list them.
inline constexpr std::array<TranslationProblem, 8> AllTranslationProblems{{
    TranslationProblem::Unencodable,
    TranslationProblem::SourceChanged,
    TranslationProblem::Empty,
    TranslationProblem::Untranslated,
    TranslationProblem::Placeholders,
    TranslationProblem::LineBreaks,
    TranslationProblem::Blanks,
    TranslationProblem::TooLong,
}};

// A set of problems: one byte per string, so that a table of a million strings keeps its
// results in a megabyte.
class TranslationProblems
{
public:
    constexpr TranslationProblems() = default;
    constexpr TranslationProblems(TranslationProblem problem)
        : m_bits(static_cast<std::uint8_t>(problem))
    {
    }

    constexpr bool has(TranslationProblem problem) const
    {
        return (m_bits & static_cast<std::uint8_t>(problem)) != 0;
    }
    constexpr bool none() const { return m_bits == 0; }
    constexpr bool any() const { return m_bits != 0; }
    constexpr std::uint8_t bits() const { return m_bits; }

    constexpr TranslationProblems &operator|=(TranslationProblems other)
    {
        m_bits |= other.m_bits;
        return *this;
    }
    friend constexpr TranslationProblems operator|(TranslationProblems a, TranslationProblems b)
    {
        return a |= b;
    }
    friend constexpr bool operator==(TranslationProblems a, TranslationProblems b)
    {
        return a.m_bits == b.m_bits;
    }
    friend constexpr bool operator!=(TranslationProblems a, TranslationProblems b)
    {
        return !(a == b);
    }

private:
    std::uint8_t m_bits = 0;
};

constexpr TranslationProblems operator|(TranslationProblem a, TranslationProblem b)
{
    return TranslationProblems(a) | b;
}

// The English description of one problem, a constant that a window can translate by itself.
const char *translationProblemText(TranslationProblem problem);
// The descriptions of every problem in `problems`, in the order of AllTranslationProblems,
// one a line; empty for no problem.
std::string translationProblemsText(TranslationProblems problems);

// The number of bytes that `text` takes in a strings data file saved with `codec`, without
// the terminating zero. The second form encodes into `scratch` and so allocates only when it
// must grow.
std::size_t savedByteLength(const StringCodec &codec, std::string_view text);
std::size_t savedByteLength(const StringCodec &codec, std::string_view text, std::string &scratch);

struct TranslationCheckOptions
{
    // Mark texts that save to more than twice their reference's bytes. Off by default: only
    // some games keep strings in buffers of fixed size.
    bool byteBudget = false;
    // The code pages that the byte budget measures the text and the reference in; the
    // default, UTF-8, measures the cell's own bytes. With the text's code page -1, the
    // Russian encoding, every check compares the texts as the game draws them: its twenty
    // Cyrillic look-alikes are the Latin letters that they save as ("Invеntоrу" is the
    // reference "Inventory", "%с" the directive "%c").
    int textCodePage = 0;
    int referenceCodePage = 0;
    // Mark texts that hold characters the text's code page cannot hold.
    bool unencodable = false;
};

// The checks of a table of translated strings against its reference table. Cell texts are
// UTF-8 by convention; bytes that are not valid UTF-8 are compared as they are and never read
// past. A checker holds its own code page converters: use one per thread.
class TranslationChecks
{
public:
    // Throws UnsupportedCodePageError for a code page of the options that no converter
    // supports, only when the byte budget or the unencodable check is on.
    explicit TranslationChecks(const TranslationCheckOptions &options = {});

    const TranslationCheckOptions &options() const { return m_options; }

    // The problems of one text against its reference.
    TranslationProblems check(std::string_view text, std::string_view reference) const;
    // Whether a text counts as translated: it is not empty and not its reference's text (as
    // the game draws it, under the Russian encoding).
    bool isTranslation(std::string_view text, std::string_view reference) const;
    // The same for every string number of checkTable(): the number of those translated, and
    // `translated` set for each.
    std::size_t translations(const StringTable &texts, const StringTable &reference,
                             std::vector<bool> &translated) const;

    // The problems of every string number below max(texts.size(), reference.size()), in one
    // linear pass. Numbers past the end of `texts` are strings that the translation lacks:
    // an empty text stands for them, so a non-empty reference marks them Empty. Numbers
    // past the end of `reference` have nothing to be checked against: only the code page
    // checks them.
    std::vector<TranslationProblems> checkTable(const StringTable &texts,
                                                const StringTable &reference) const;
    // The same for one string number, after an edit.
    TranslationProblems checkRow(const StringTable &texts, const StringTable &reference,
                                 std::size_t number) const;

private:
    bool holdsUnencodable(std::string_view text) const;

    TranslationCheckOptions m_options;
    bool m_lookAlikes;
    StringCodec m_textCodec;
    StringCodec m_referenceCodec;
    std::optional<StringCodec> m_codePageCodec; // for the unencodable check
    mutable std::string m_scratch;
    mutable Unencodable m_unencodable;
};

} // namespace mhs
