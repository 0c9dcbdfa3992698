#pragma once

#include "stringtable.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace mhs {

// How each string of a new version of a source table comes from the old version: the two
// are aligned as two sequences of strings, the way diff aligns lines, so that a translation
// made for the old version follows every string to its new number.
//
// Equal texts are aligned first, anchored on texts that occur once in both versions (patience
// diff), then, between the anchors, by the shortest edit script, and where that would cost too
// much, on the texts that occur least often. The alignment keeps the order of equal texts:
// "OK" at 3 and 9 in the old version goes to the first and the second "OK" of the new one.
// Strings left over between two aligned ones are then paired in their order where their texts
// are similar (see SimilarityThreshold): a typo fixed, a word added.
class SourceUpdate
{
public:
    enum class Origin : std::uint8_t {
        Kept,    // an equal string of the old version
        Changed, // a similar string of the old version, in a replaced stretch
        New,     // nothing of the old version
    };
    static constexpr std::size_t NoString = static_cast<std::size_t>(-1);

    // Two texts are similar when twice the length of their longest common subsequence of bytes
    // is at least this share of their lengths together: "Load game" and "Load saved game" give
    // 0.75, "Recieve" and "Receive" 0.86, "Save game" and "Quit game" 0.56. It is the share
    // that gettext's msgmerge takes for a fuzzy match.
    static constexpr double SimilarityThreshold = 0.6;

    // Aligns `newSource` with `oldSource`, in time close to linear in their sizes: two
    // versions that share nothing take one pass over each.
    SourceUpdate(const StringTable &oldSource, const StringTable &newSource);

    // Strings of the new version.
    std::size_t size() const { return m_origins.size(); }
    Origin origin(std::size_t newIndex) const { return m_origins[newIndex]; }
    // The old string number of a kept or changed string, NoString for a new one.
    std::size_t oldIndex(std::size_t newIndex) const
    {
        return m_oldIndices[newIndex] == NoOld ? NoString : m_oldIndices[newIndex];
    }

    std::size_t kept() const { return m_kept; }
    std::size_t moved() const { return m_moved; } // kept strings whose number changed
    std::size_t changed() const { return m_changed; }
    std::size_t added() const { return m_added; }
    std::size_t removed() const { return m_removed; }

    // The translation of the new version: a kept or changed string takes the translation of
    // its old string, a new one its source text. A changed string whose old translation is
    // its old source text (untranslated, as an import leaves it) takes its new source text.
    // `translation` has the numbering of the old version; its title row is kept.
    StringTable carry(const StringTable &oldSource, const StringTable &translation,
                      const StringTable &newSource) const;
    // By new string: for a changed string that carries a translation to review (see
    // needsReview), the old source text it was made for; else an empty text.
    StringTable reviewSources(const StringTable &oldSource, const StringTable &translation) const;
    // Whether a changed string whose old string has this source text and translation carries
    // a translation to review: one neither empty nor the old source text.
    static bool needsReview(std::string_view oldSource, std::string_view translation)
    {
        return !translation.empty() && translation != oldSource;
    }

    // Twice the length of the longest common subsequence of the bytes of `a` and `b` over
    // their lengths together: 1 for equal texts, 0 for texts without a byte in common.
    static double similarity(std::string_view a, std::string_view b);

private:
    static constexpr std::uint32_t NoOld = 0xFFFFFFFF;

    std::vector<Origin> m_origins;           // by new string
    std::vector<std::uint32_t> m_oldIndices; // by new string, NoOld for a new one
    std::size_t m_kept = 0;
    std::size_t m_moved = 0;
    std::size_t m_changed = 0;
    std::size_t m_added = 0;
    std::size_t m_removed = 0;
};

} // namespace mhs
