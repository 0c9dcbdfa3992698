#include "textdifference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mhs {
namespace {

// The pieces written out: "=same", "-removed", "+added".
std::vector<std::string> piecesOf(std::string_view before, std::string_view after)
{
    std::vector<std::string> shown;
    std::string oldAgain;
    std::string newAgain;
    for (const TextDifferencePiece &piece : textDifference(before, after)) {
        const char sign = piece.kind == TextDifferencePiece::Kind::Same      ? '='
                          : piece.kind == TextDifferencePiece::Kind::Removed ? '-'
                                                                             : '+';
        shown.push_back(sign + std::string(piece.text));
        if (piece.kind != TextDifferencePiece::Kind::Added)
            oldAgain += piece.text;
        if (piece.kind != TextDifferencePiece::Kind::Removed)
            newAgain += piece.text;
    }
    // Each text is its pieces put together again.
    EXPECT_EQ(oldAgain, before);
    EXPECT_EQ(newAgain, after);
    return shown;
}

TEST(TextDifference, PiecesOfTheOldAndTheNewText)
{
    using Pieces = std::vector<std::string>;
    const struct
    {
        const char *before;
        const char *after;
        Pieces pieces;
    } cases[] = {
        {"", "", {}},
        {"Load game", "Load game", {"=Load game"}},
        {"", "New", {"+New"}},
        {"Old", "", {"-Old"}},
        {"Load game", "Load saved game", {"=Load ", "+saved ", "=game"}},
        {"Recieve", "Receive", {"=Rec", "-i", "=e", "+i", "=ve"}},
        {"Save game", "Quit game", {"-Save", "+Quit", "= game"}},
        // Characters, not bytes: "é" and "è" share their first byte.
        {"Café", "Cafè", {"=Caf", "-é", "+è"}},
        {"Жёлтый", "Желтый", {"=Ж", "-ё", "+е", "=лтый"}},
        // A byte that starts no character is one of its own.
        {"a\xff"
         "b",
         "ab",
         {"=a", "-\xff", "=b"}},
        {"abc", "xyz", {"-abc", "+xyz"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(piecesOf(c.before, c.after), c.pieces) << c.before << " -> " << c.after;
}

TEST(TextDifference, LongMiddlesAreOnePieceEach)
{
    // Past the table's size the common start and end still stand apart.
    const std::string before = "<" + std::string(5000, 'a') + ">";
    const std::string after = "<" + std::string(5000, 'b') + ">";
    EXPECT_EQ(piecesOf(before, after),
              (std::vector<std::string>{"=<", "-" + std::string(5000, 'a'),
                                        "+" + std::string(5000, 'b'), "=>"}));
}

} // namespace
} // namespace mhs
