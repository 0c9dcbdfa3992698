/*
 * Splits two texts into characters, sets aside their common start and end, and compares only the
 * middles, through a table of longest common subsequence lengths that is then walked from the
 * front. Positions count characters; the lists of start offsets turn them back into bytes. Pieces
 * collects the results in order and joins neighbours. The pieces are views into the arguments, so
 * those bytes must outlive the result.
 */
#include "textdifference.h"

#include "utf8.h"

#include <algorithm>
#include <cstdint>

namespace mhs {

namespace {

// Where each character of `text` starts, and the end.
std::vector<std::size_t> characterStarts(std::string_view text)
{
    // One entry more than there are characters, so that entry i + 1 ends character i even for the
    // last one; an empty text gives {0}, which keeps the size() - 1 of the caller at 0.
    std::vector<std::size_t> starts;
    for (std::size_t pos = 0, length = 0; pos < text.size(); pos += length) {
        starts.push_back(pos);
        codePointAt(text, pos, length);
    }
    starts.push_back(text.size());
    return starts;
}

class Pieces
{
public:
    void add(TextDifferencePiece::Kind kind, std::string_view text)
    {
        if (text.empty())
            return;
        // A run goes on where the last piece of its kind ended right before it.
        if (!m_pieces.empty() && m_pieces.back().kind == kind &&
            m_pieces.back().text.data() + m_pieces.back().text.size() == text.data()) {
            // Joining is sound because a kind draws on one text only: Same and Removed on the old
            // one, Added on the new one.
            m_pieces.back().text = {m_pieces.back().text.data(),
                                    m_pieces.back().text.size() + text.size()};
            return;
        }
        m_pieces.push_back({kind, text});
    }
    std::vector<TextDifferencePiece> take() { return std::move(m_pieces); }

private:
    std::vector<TextDifferencePiece> m_pieces;
};

} // namespace

std::vector<TextDifferencePiece> textDifference(std::string_view before, std::string_view after)
{
    using Kind = TextDifferencePiece::Kind;
    const std::vector<std::size_t> a = characterStarts(before);
    const std::vector<std::size_t> b = characterStarts(after);
    const std::size_t n = a.size() - 1;
    const std::size_t m = b.size() - 1;
    const auto character = [](std::string_view text, const std::vector<std::size_t> &starts,
                              std::size_t i) {
        return text.substr(starts[i], starts[i + 1] - starts[i]);
    };
    const auto run = [](std::string_view text, const std::vector<std::size_t> &starts,
                        std::size_t from, std::size_t to) {
        return text.substr(starts[from], starts[to] - starts[from]);
    };

    std::size_t head = 0;
    while (head < n && head < m && character(before, a, head) == character(after, b, head))
        ++head;
    std::size_t tail = 0;
    // Bounded by what the head left, so that no character counts twice: for "aa" and "aaa" the
    // head is 2, the tail 0, and one "a" is added.
    while (tail < n - head && tail < m - head &&
           character(before, a, n - 1 - tail) == character(after, b, m - 1 - tail))
        ++tail;

    Pieces pieces;
    pieces.add(Kind::Same, run(before, a, 0, head));
    const std::size_t rows = n - head - tail;
    const std::size_t columns = m - head - tail;
    // The table of common lengths takes rows times columns: a few megabytes at most.
    constexpr std::size_t MostCells = std::size_t(1) << 22;
    if (rows == 0 || columns == 0 || (rows + 1) * (columns + 1) > MostCells) {
        pieces.add(Kind::Removed, run(before, a, head, n - tail));
        pieces.add(Kind::Added, run(after, b, head, m - tail));
    } else {
        // common(i, j): the most characters that the middles share from i and j on.
        std::vector<std::uint32_t> common((rows + 1) * (columns + 1), 0);
        const auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t & {
            return common[i * (columns + 1) + j];
        };
        // Filled from the end, since a cell reads the row below and the cell to its right; the
        // extra last row and column stay 0.
        for (std::size_t i = rows; i-- > 0;) {
            for (std::size_t j = columns; j-- > 0;) {
                at(i, j) = character(before, a, head + i) == character(after, b, head + j)
                               ? at(i + 1, j + 1) + 1
                               : std::max(at(i + 1, j), at(i, j + 1));
            }
        }
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < rows || j < columns) {
            if (i < rows && j < columns &&
                character(before, a, head + i) == character(after, b, head + j)) {
                pieces.add(Kind::Same, character(before, a, head + i));
                ++i;
                ++j;
            } else if (i < rows && (j == columns || at(i + 1, j) >= at(i, j + 1))) {
                // A tie removes first: "ab" to "ba" gives removed "a", same "b", added "a". The
                // test of j == columns comes first because at(i, j + 1) would lie beyond the row.
                pieces.add(Kind::Removed, character(before, a, head + i));
                ++i;
            } else {
                pieces.add(Kind::Added, character(after, b, head + j));
                ++j;
            }
        }
    }
    pieces.add(Kind::Same, run(before, a, n - tail, n));
    return pieces.take();
}

} // namespace mhs
