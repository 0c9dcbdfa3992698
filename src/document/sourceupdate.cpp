#include "sourceupdate.h"

#include "potformat.h"

#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>

namespace mhs {

namespace {

using Index = std::uint32_t;
using Token = std::uint32_t;
constexpr Index None = 0xFFFFFFFF;

// A stretch of the old version beside a stretch of the new, still to align.
struct Region
{
    Index oldBegin;
    Index oldEnd;
    Index newBegin;
    Index newEnd;

    Index oldSize() const { return oldEnd - oldBegin; }
    Index newSize() const { return newEnd - newBegin; }
};

// A pair of equal strings that an alignment may keep.
struct Pair
{
    Index oldIndex;
    Index newIndex;
};

// The lengths of the longest common subsequences of one text with others, a machine word of
// the text at a time (the bit-parallel algorithm of Allison and Dix as Hyyrö writes it):
// for texts of 30 bytes a comparison is a pass over the other text.
class CommonSubsequence
{
public:
    std::size_t length(std::string_view a, std::string_view b)
    {
        if (a.size() > b.size())
            std::swap(a, b); // the shorter one in the words
        if (a.empty())
            return 0;
        const std::size_t words = (a.size() + 63) / 64;
        if (m_matches.size() < 256 * words)
            m_matches.assign(256 * words, 0);
        for (std::size_t i = 0; i < a.size(); ++i)
            m_matches[static_cast<unsigned char>(a[i]) * words + i / 64] |= std::uint64_t(1)
                                                                            << (i % 64);
        m_row.assign(words, ~std::uint64_t(0));
        for (const char c : b) {
            const std::uint64_t *match = &m_matches[static_cast<unsigned char>(c) * words];
            std::uint64_t carry = 0;
            for (std::size_t k = 0; k < words; ++k) {
                const std::uint64_t v = m_row[k];
                const std::uint64_t u = v & match[k];
                const std::uint64_t sum = v + u;
                const std::uint64_t total = sum + carry;
                carry = (sum < v) | (total < sum);
                m_row[k] = total | (v & ~match[k]);
            }
        }
        std::size_t zeros = 0;
        for (std::size_t k = 0; k < words; ++k) {
            std::uint64_t v = ~m_row[k];
            if (k + 1 == words && a.size() % 64 != 0)
                v &= (std::uint64_t(1) << (a.size() % 64)) - 1;
            zeros += static_cast<std::size_t>(__builtin_popcountll(v));
        }
        // Only the rows of the bytes that `a` holds were set.
        for (const char c : a)
            std::fill_n(&m_matches[static_cast<unsigned char>(c) * words], words, 0);
        return zeros;
    }

private:
    std::vector<std::uint64_t> m_matches; // by byte, the places in `a` that hold it
    std::vector<std::uint64_t> m_row;
};

// The alignment of two sequences of text numbers (equal texts, equal numbers): for every
// string of the new version the string of the old one it keeps, or None.
class Aligner
{
public:
    Aligner(const std::vector<Token> &oldTokens, const std::vector<Token> &newTokens,
            std::size_t tokens)
        : m_old(oldTokens), m_new(newTokens), m_oldCounts(tokens, 0), m_newCounts(tokens, 0),
          m_places(tokens, 0), m_filled(tokens, 0), m_matches(newTokens.size(), None)
    {
        // Each region's pass is paid for from this: a region split into a small part and the
        // rest, again and again, would otherwise take quadratic time. What is left when it
        // runs out is counted as replaced.
        m_workLeft = 64 * (oldTokens.size() + newTokens.size()) + (std::size_t(1) << 20);
        m_editScriptWorkLeft = std::size_t(1) << 27;
    }

    std::vector<Index> align()
    {
        m_regions.push_back(
            {0, static_cast<Index>(m_old.size()), 0, static_cast<Index>(m_new.size())});
        while (!m_regions.empty()) {
            Region region = m_regions.back();
            m_regions.pop_back();
            trim(region);
            if (region.oldSize() == 0 || region.newSize() == 0)
                continue;
            const std::size_t size = std::size_t(region.oldSize()) + region.newSize();
            if (size > m_workLeft)
                continue;
            m_workLeft -= size;
            // A small region is aligned by the shortest edit script right away: it keeps the
            // most strings, where an anchor on a unique text can cut across a longer run of
            // repeated ones. A large one is split on its unique texts first.
            constexpr std::size_t Small = 4096;
            if (size <= Small && alignByEditScript(region))
                continue;
            if (anchorOnUniqueTexts(region) || !m_anyInCommon)
                continue; // anchored, or replaced
            if (size > Small && alignByEditScript(region))
                continue;
            anchorOnRareTexts(region);
        }
        return std::move(m_matches);
    }

private:
    // The equal strings at the start and the end of the region are kept.
    void trim(Region &region)
    {
        while (region.oldBegin < region.oldEnd && region.newBegin < region.newEnd &&
               m_old[region.oldBegin] == m_new[region.newBegin])
            m_matches[region.newBegin++] = region.oldBegin++;
        while (region.oldBegin < region.oldEnd && region.newBegin < region.newEnd &&
               m_old[region.oldEnd - 1] == m_new[region.newEnd - 1])
            m_matches[--region.newEnd] = --region.oldEnd;
    }

    void count(const Region &region)
    {
        for (Index i = region.oldBegin; i < region.oldEnd; ++i) {
            ++m_oldCounts[m_old[i]];
            m_places[m_old[i]] = i;
        }
        for (Index j = region.newBegin; j < region.newEnd; ++j)
            ++m_newCounts[m_new[j]];
    }
    void clearCounts(const Region &region)
    {
        for (Index i = region.oldBegin; i < region.oldEnd; ++i) {
            m_oldCounts[m_old[i]] = 0;
            m_filled[m_old[i]] = 0;
        }
        for (Index j = region.newBegin; j < region.newEnd; ++j)
            m_newCounts[m_new[j]] = 0;
    }

    // Patience diff: the texts that occur once on each side, the longest run of them in the
    // same order on both, kept; the stretches between them are regions of their own. False
    // when no text occurs once on both sides.
    bool anchorOnUniqueTexts(const Region &region)
    {
        count(region);
        m_pairs.clear();
        m_anyInCommon = false;
        for (Index j = region.newBegin; j < region.newEnd; ++j) {
            const Token t = m_new[j];
            m_anyInCommon = m_anyInCommon || m_oldCounts[t] != 0;
            if (m_oldCounts[t] == 1 && m_newCounts[t] == 1)
                m_pairs.push_back({m_places[t], j});
        }
        clearCounts(region);
        if (m_pairs.empty())
            return false;
        keepIncreasingPairs(region);
        return true;
    }

    // Pairs every occurrence of a text, in order, with the same occurrence on the other side,
    // for the texts that occur least often (as histogram diff does), and keeps the longest run
    // of them in the same order. The region is replaced when no text occurs on both sides.
    void anchorOnRareTexts(const Region &region)
    {
        count(region);
        // The rarest texts of both sides, and all those as rare as a line of a listing.
        constexpr Index CommonEnough = 64;
        Index rarest = None;
        for (Index j = region.newBegin; j < region.newEnd; ++j) {
            const Token t = m_new[j];
            if (m_oldCounts[t] != 0)
                rarest = std::min(rarest, std::max(m_oldCounts[t], m_newCounts[t]));
        }
        if (rarest == None) {
            clearCounts(region);
            return;
        }
        const Index limit = std::max(rarest, CommonEnough);
        const auto chosen = [&](Token t) {
            return m_oldCounts[t] != 0 && m_newCounts[t] != 0 &&
                   std::max(m_oldCounts[t], m_newCounts[t]) <= limit;
        };
        // The old places of each chosen text side by side, from m_places[t] on.
        m_oldPlaces.resize(region.oldSize());
        Index placed = 0;
        for (Index i = region.oldBegin; i < region.oldEnd; ++i) {
            const Token t = m_old[i];
            if (!chosen(t))
                continue;
            if (m_filled[t] == 0) {
                m_places[t] = placed;
                placed += m_oldCounts[t];
            }
            m_oldPlaces[m_places[t] + m_filled[t]++] = i;
        }
        // The n-th occurrence of a text on the new side goes with its n-th on the old.
        for (Index i = region.oldBegin; i < region.oldEnd; ++i)
            m_filled[m_old[i]] = 0;
        m_pairs.clear();
        for (Index j = region.newBegin; j < region.newEnd; ++j) {
            const Token t = m_new[j];
            if (!chosen(t))
                continue;
            const Index n = m_filled[t]++;
            if (n < m_oldCounts[t])
                m_pairs.push_back({m_oldPlaces[m_places[t] + n], j});
        }
        clearCounts(region);
        keepIncreasingPairs(region);
    }

    // Keeps the longest run of m_pairs (in the order of their new places) whose old places
    // rise too, and makes the stretches between them regions.
    void keepIncreasingPairs(const Region &region)
    {
        // Patience sorting: the last pair of the best run of each length, and for each pair
        // the pair before it in its run.
        m_tails.clear();
        m_before.resize(m_pairs.size());
        for (Index k = 0; k < m_pairs.size(); ++k) {
            const Index place = m_pairs[k].oldIndex;
            const auto at =
                std::lower_bound(m_tails.begin(), m_tails.end(), place,
                                 [&](Index tail, Index p) { return m_pairs[tail].oldIndex < p; });
            m_before[k] = at == m_tails.begin() ? None : *(at - 1);
            if (at == m_tails.end())
                m_tails.push_back(k);
            else
                *at = k;
        }
        Index oldEnd = region.oldEnd;
        Index newEnd = region.newEnd;
        for (Index k = m_tails.back(); k != None; k = m_before[k]) {
            const Pair &pair = m_pairs[k];
            m_matches[pair.newIndex] = pair.oldIndex;
            pushRegion({pair.oldIndex + 1, oldEnd, pair.newIndex + 1, newEnd});
            oldEnd = pair.oldIndex;
            newEnd = pair.newIndex;
        }
        pushRegion({region.oldBegin, oldEnd, region.newBegin, newEnd});
    }

    void pushRegion(const Region &region)
    {
        if (region.oldSize() != 0 && region.newSize() != 0)
            m_regions.push_back(region);
    }

    // Myers' shortest edit script, for a region without unique texts on both sides (texts that
    // repeat: empty strings, "OK"), as long as its cost stays within the budget; false when it
    // would not. Every step's furthest reaches are kept to walk the script back.
    bool alignByEditScript(const Region &region)
    {
        const long n = region.oldSize();
        const long m = region.newSize();
        constexpr long MostEdits = 2000; // kept reaches: at most 16 MB
        const long most = std::min(n + m, MostEdits);
        std::size_t work = 0;
        const std::size_t budget = std::min(m_editScriptWorkLeft, std::size_t(1) << 24);
        std::vector<long> reach(static_cast<std::size_t>(2 * most + 3), 0);
        const long offset = most + 1;
        m_trace.clear();
        long found = -1;
        for (long d = 0; d <= most && found < 0; ++d) {
            for (long k = -d; k <= d; k += 2) {
                long x = (k == -d || (k != d && reach[offset + k - 1] < reach[offset + k + 1]))
                             ? reach[offset + k + 1]
                             : reach[offset + k - 1] + 1;
                long y = x - k;
                const long snakeStart = x;
                while (x < n && y < m && m_old[region.oldBegin + x] == m_new[region.newBegin + y]) {
                    ++x;
                    ++y;
                }
                work += static_cast<std::size_t>(x - snakeStart) + 1;
                reach[offset + k] = x;
                if (x >= n && y >= m) {
                    found = d;
                    break;
                }
            }
            // The reaches of diagonals -d to d after step d (stored from d * d on).
            for (long k = -d; k <= d; ++k)
                m_trace.push_back(static_cast<std::int32_t>(reach[offset + k]));
            if (work > budget) {
                m_editScriptWorkLeft -= std::min(m_editScriptWorkLeft, work);
                return false;
            }
        }
        m_editScriptWorkLeft -= std::min(m_editScriptWorkLeft, work);
        if (found < 0)
            return false;
        // Back from the end: at each step the diagonal it came from, and the equal strings of
        // the snake that followed.
        long x = n;
        long y = m;
        for (long d = found; d >= 0; --d) {
            long startX = 0;
            long startY = 0;
            if (d > 0) {
                const auto before = [&](long k) {
                    return static_cast<long>(
                        m_trace[static_cast<std::size_t>((d - 1) * (d - 1) + (k + d - 1))]);
                };
                const long k = x - y;
                const long from =
                    (k == -d || (k != d && before(k - 1) < before(k + 1))) ? k + 1 : k - 1;
                const long fromX = before(from);
                const long fromY = fromX - from;
                // The edit itself: a string inserted (from k + 1) or removed (from k - 1).
                startX = from == k + 1 ? fromX : fromX + 1;
                startY = startX - k;
                while (x > startX && y > startY) {
                    --x;
                    --y;
                    m_matches[region.newBegin + y] = region.oldBegin + static_cast<Index>(x);
                }
                x = fromX;
                y = fromY;
            } else {
                while (x > 0 && y > 0) {
                    --x;
                    --y;
                    m_matches[region.newBegin + y] = region.oldBegin + static_cast<Index>(x);
                }
            }
        }
        return true;
    }

    const std::vector<Token> &m_old;
    const std::vector<Token> &m_new;
    // By text, within the region being looked at: its occurrences on each side, a place, and
    // how many of its places are filled; zero again after each look.
    std::vector<Index> m_oldCounts;
    std::vector<Index> m_newCounts;
    std::vector<Index> m_places;
    std::vector<Index> m_filled;
    std::vector<Index> m_oldPlaces;
    std::vector<Index> m_matches;
    std::vector<Region> m_regions;
    std::vector<Pair> m_pairs;
    std::vector<Index> m_tails;
    std::vector<Index> m_before;
    std::vector<std::int32_t> m_trace;
    bool m_anyInCommon = false; // whether the region last counted has a text on both sides
    std::size_t m_workLeft = 0;
    std::size_t m_editScriptWorkLeft = 0;
};

// Strings left over between two kept ones, paired where their texts are similar: in their
// order, the pairs with the most similarity together where the stretch is small enough to
// weigh every pair, else each with the string at the same place on the other side.
class StretchPairing
{
public:
    StretchPairing(const StringTable &oldSource, const StringTable &newSource)
        : m_oldSource(oldSource), m_newSource(newSource)
    {
        // Comparisons are paid for from this: two long unrelated versions would otherwise
        // compare every long text with its neighbour at length times length.
        std::size_t bytes = 0;
        for (const std::string_view text : oldSource)
            bytes += text.size();
        for (const std::string_view text : newSource)
            bytes += text.size();
        m_workLeft = 64 * bytes + (std::size_t(1) << 24);
    }

    // Pairs the old strings `olds` with the new strings `news` (both ascending): sets
    // `changed[j]` to the old string of new string j where it is similar.
    void pair(const std::vector<Index> &olds, const std::vector<Index> &news,
              std::vector<Index> &changed)
    {
        const std::size_t n = olds.size();
        const std::size_t m = news.size();
        if (n == 0 || m == 0)
            return;
        constexpr std::size_t MostWeighed = 16384;
        if (n * m > MostWeighed) {
            for (std::size_t k = 0; k < std::min(n, m); ++k) {
                if (similarity(olds[k], news[k]) > 0)
                    changed[news[k]] = olds[k];
            }
            return;
        }
        // best(i, j): the most similarity of the first i olds and j news paired in order.
        m_best.assign((n + 1) * (m + 1), 0.0);
        m_scores.assign(n * m, 0.0);
        const auto best = [&](std::size_t i, std::size_t j) -> double & {
            return m_best[i * (m + 1) + j];
        };
        for (std::size_t i = 1; i <= n; ++i) {
            for (std::size_t j = 1; j <= m; ++j) {
                const double score = similarity(olds[i - 1], news[j - 1]);
                m_scores[(i - 1) * m + (j - 1)] = score;
                double value = std::max(best(i - 1, j), best(i, j - 1));
                if (score > 0)
                    value = std::max(value, best(i - 1, j - 1) + score);
                best(i, j) = value;
            }
        }
        for (std::size_t i = n, j = m; i > 0 && j > 0;) {
            const double score = m_scores[(i - 1) * m + (j - 1)];
            if (score > 0 && best(i, j) == best(i - 1, j - 1) + score) {
                changed[news[j - 1]] = olds[i - 1];
                --i;
                --j;
            } else if (best(i, j) == best(i - 1, j)) {
                --i;
            } else {
                --j;
            }
        }
    }

private:
    // The similarity of the two strings, or 0 below the threshold.
    double similarity(Index oldIndex, Index newIndex)
    {
        const std::string_view a = m_oldSource[oldIndex];
        const std::string_view b = m_newSource[newIndex];
        const std::size_t total = a.size() + b.size();
        // Texts this far apart in length cannot be similar.
        if (total == 0 || 2 * std::min(a.size(), b.size()) <
                              SourceUpdate::SimilarityThreshold * static_cast<double>(total))
            return 0;
        const std::size_t work =
            std::max(a.size(), b.size()) * ((std::min(a.size(), b.size()) + 63) / 64);
        if (work > m_workLeft)
            return 0;
        m_workLeft -= work;
        const double score =
            2.0 * static_cast<double>(m_common.length(a, b)) / static_cast<double>(total);
        return score >= SourceUpdate::SimilarityThreshold ? score : 0;
    }

    const StringTable &m_oldSource;
    const StringTable &m_newSource;
    CommonSubsequence m_common;
    std::vector<double> m_best;
    std::vector<double> m_scores;
    std::size_t m_workLeft = 0;
};

} // namespace

SourceUpdate::SourceUpdate(const StringTable &oldSource, const StringTable &newSource)
{
    const std::size_t oldCount = oldSource.size();
    const std::size_t newCount = newSource.size();
    if (oldCount >= NoOld || newCount >= NoOld)
        throw std::length_error("A source update aligns at most 4294967294 strings");

    // Each distinct text of both versions gets a number: the alignment compares numbers.
    const std::hash<std::string_view> hashOf;
    const auto text = [&](std::size_t i) {
        return i < oldCount ? oldSource[i] : newSource[i - oldCount];
    };
    const StringGroups groups = groupStrings(
        oldCount + newCount, [&](std::size_t i) { return hashOf(text(i)); },
        [&](std::size_t i, std::size_t j) { return text(i) == text(j); });
    std::vector<Token> oldTokens(oldCount);
    std::vector<Token> newTokens(newCount);
    for (std::size_t g = 0; g < groups.firsts.size(); ++g) {
        for (std::size_t i = groups.firsts[g]; i != NoNextString; i = groups.next[i]) {
            if (i < oldCount)
                oldTokens[i] = static_cast<Token>(g);
            else
                newTokens[i - oldCount] = static_cast<Token>(g);
        }
    }

    std::vector<Index> matches = Aligner(oldTokens, newTokens, groups.firsts.size()).align();
    m_origins.assign(newCount, Origin::New);

    // The strings left over that have an equal text left over on the other side: a block
    // moved elsewhere. Only texts that occur as often in both versions: one added here and
    // another removed there are not one moved. Equal texts keep their order: a new string
    // left over between two strings of its text that were kept takes an old string of that
    // text between their old ones, the first that is left (by a list of the old strings left
    // of each text).
    std::vector<std::uint8_t> oldTaken(oldCount, 0);
    for (const Index i : matches) {
        if (i != None)
            oldTaken[i] = 1;
    }
    std::vector<Index> moved(newCount, None);
    {
        // By new string left over: the old string of the next kept string of its text.
        std::vector<Index> below(newCount, None);
        std::vector<Index> nextKept(groups.firsts.size(), None);
        for (std::size_t j = newCount; j-- > 0;) {
            if (matches[j] != None)
                nextKept[newTokens[j]] = matches[j];
            else
                below[j] = nextKept[newTokens[j]];
        }
        std::vector<std::int32_t> balance(groups.firsts.size(), 0);
        for (const Token t : oldTokens)
            ++balance[t];
        for (const Token t : newTokens)
            --balance[t];
        std::vector<Index> firstLeft(groups.firsts.size(), None);
        std::vector<Index> nextLeft(oldCount, None);
        for (std::size_t i = oldCount; i-- > 0;) {
            if (!oldTaken[i] && balance[oldTokens[i]] == 0) {
                nextLeft[i] = firstLeft[oldTokens[i]];
                firstLeft[oldTokens[i]] = static_cast<Index>(i);
            }
        }
        // By text: the old string of the last string of it seen in the new version.
        std::vector<Index> &above = nextKept;
        std::fill(above.begin(), above.end(), None);
        for (std::size_t j = 0; j < newCount; ++j) {
            const Token t = newTokens[j];
            Index &left = firstLeft[t];
            if (matches[j] != None) {
                above[t] = matches[j];
                continue;
            }
            while (left != None && above[t] != None && left < above[t])
                left = nextLeft[left];
            if (left != None && (below[j] == None || left < below[j])) {
                moved[j] = left;
                oldTaken[left] = 1;
                above[t] = left;
                left = nextLeft[left];
            }
        }
    }

    // The stretches between strings kept in order: the strings left of them paired where
    // similar.
    std::vector<Index> changed(newCount, None);
    StretchPairing pairing(oldSource, newSource);
    std::vector<Index> olds;
    std::vector<Index> news;
    Index oldNext = 0;
    Index newNext = 0;
    for (Index j = 0; j <= newCount; ++j) {
        if (j < newCount && matches[j] == None)
            continue;
        const Index oldEnd = j < newCount ? matches[j] : static_cast<Index>(oldCount);
        olds.clear();
        news.clear();
        for (Index i = oldNext; i < oldEnd; ++i) {
            if (!oldTaken[i])
                olds.push_back(i);
        }
        for (Index k = newNext; k < j; ++k) {
            if (moved[k] == None)
                news.push_back(k);
        }
        pairing.pair(olds, news, changed);
        oldNext = oldEnd + 1;
        newNext = j + 1;
    }

    m_oldIndices.assign(newCount, NoOld);
    for (std::size_t j = 0; j < newCount; ++j) {
        if (matches[j] == None)
            matches[j] = moved[j];
        if (matches[j] != None) {
            m_oldIndices[j] = matches[j];
            m_origins[j] = Origin::Kept;
            ++m_kept;
            if (matches[j] != j)
                ++m_moved;
        } else if (changed[j] != None) {
            m_origins[j] = Origin::Changed;
            m_oldIndices[j] = changed[j];
            ++m_changed;
        } else {
            ++m_added;
        }
    }
    m_removed = oldCount - m_kept - m_changed;
}
StringTable SourceUpdate::carry(const StringTable &oldSource, const StringTable &translation,
                                const StringTable &newSource) const
{
    StringTable result;
    // The translation's title row (a CSV file's) stays its own.
    result.setNumberTitle(translation.numberTitle());
    result.setTextTitle(translation.textTitle());
    std::size_t bytes = 0;
    for (std::size_t j = 0; j < size(); ++j) {
        const std::size_t from = oldIndex(j);
        bytes += from == NoString ? newSource[j].size() : translation[from].size();
    }
    result.reserve(size(), bytes);
    for (std::size_t j = 0; j < size(); ++j) {
        const std::size_t from = oldIndex(j);
        if (from == NoString ||
            (m_origins[j] == Origin::Changed && translation[from] == oldSource[from]))
            result.append(newSource[j]);
        else
            result.append(translation[from]);
    }
    return result;
}

StringTable SourceUpdate::reviewSources(const StringTable &oldSource,
                                        const StringTable &translation) const
{
    StringTable result;
    result.reserve(size(), 0);
    for (std::size_t j = 0; j < size(); ++j) {
        const std::size_t from = oldIndex(j);
        if (m_origins[j] == Origin::Changed && needsReview(oldSource[from], translation[from]))
            result.append(oldSource[from]);
        else
            result.append({});
    }
    return result;
}

double SourceUpdate::similarity(std::string_view a, std::string_view b)
{
    if (a.empty() && b.empty())
        return 1;
    CommonSubsequence common;
    return 2.0 * static_cast<double>(common.length(a, b)) /
           static_cast<double>(a.size() + b.size());
}

} // namespace mhs
