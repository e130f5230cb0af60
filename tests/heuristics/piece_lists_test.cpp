// The no-legal-move test and the value-ordered piece lists, on small positions.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/board_record.h"
#include "board/chess_piece.h"
#include "board/strategy.h"
#include "heuristics/piece_lists.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

PieceList sideOf(const WowChessStrategy& strategy, int color) {
    PieceList side;
    for (ChessPiece* piece : strategy.currentBoard()->allPieces) {
        if (piece->color == color) {
            side.push_back(piece);
        }
    }
    return side;
}

std::vector<int> squaresOf(const PieceList& pieces) {
    std::vector<int> squares;
    for (const ChessPiece* piece : pieces) {
        squares.push_back(piece->square);
    }
    return squares;
}

TEST(HasNoLegalMoveTest, BlackToMoveCases) {
    struct Case {
        const char* name;
        const char* fen;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"stalemate", "k7/8/1Q6/8/8/8/8/7K b - -", true},
        {"stalemate but a pawn can step", "k7/7p/1Q6/8/8/8/8/7K b - -", false},
        {"mate", "k7/1Q6/2K5/8/8/8/8/8 b - -", true},
        // Blind spot: any other piece that can move counts, whether or not it answers the check.
        {"mate with a free pawn elsewhere", "k7/1Q5p/2K5/8/8/8/8/8 b - -", false},
        {"king takes an undefended rook", "k7/1R6/8/8/8/8/8/7K b - -", false},
        {"king cannot take a defended rook", "k7/1R6/2K5/8/8/8/8/8 b - -", true},
        // The rook on a7 is defended by the other rook, the knight on b8 is not: each capture
        // square is tested on its own.
        {"second capture is safe", "kN6/R7/8/8/8/8/8/R6K b - -", false},
        // Blind spot: the bishop is pinned to its king and the king is boxed in (stalemate), yet
        // the bishop's free squares count as moves.
        {"pinned bishop", "k7/b7/8/8/8/8/8/RR5K b - -", false},
    };
    for (const Case& test : cases) {
        auto strategy = strategyFromFen(test.fen);
        const BoardSnapshot before = takeBoardSnapshot(*strategy);
        EXPECT_EQ(hasNoLegalMove(sideOf(*strategy, 1), sideOf(*strategy, 0)), test.expected)
            << test.name;
        EXPECT_TRUE(boardUnchanged(before, *strategy)) << test.name;
    }
}

TEST(SortedPieceListsTest, BoardCaseSortsEachSideBothWays) {
    // White rooks on a1 (7) and h1 (77) have equal values: the lower square comes first.
    auto strategy = strategyFromFen("k7/8/8/8/8/8/8/RN2K2R w - -");
    const BoardSnapshot before = takeBoardSnapshot(*strategy);
    std::vector<PieceList> lists;
    strategy->sortedPieceLists(lists, "UCI", {}, {});
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_EQ(squaresOf(lists[0]), (std::vector<int>{0}));
    EXPECT_EQ(squaresOf(lists[1]), (std::vector<int>{0}));
    EXPECT_EQ(squaresOf(lists[2]), (std::vector<int>{47, 7, 77, 17}));
    EXPECT_EQ(squaresOf(lists[3]), (std::vector<int>{17, 7, 77, 47}));
    EXPECT_TRUE(boardUnchanged(before, *strategy));

    // One list given and the other empty is still the board case.
    std::vector<PieceList> again;
    strategy->sortedPieceLists(again, "UCI", lists[3], {});
    EXPECT_EQ(again, lists);
    EXPECT_TRUE(boardUnchanged(before, *strategy));
}

TEST(SortedPieceListsTest, GivenListsBecomeTheBoardSidesUnsorted) {
    auto strategy = strategyFromFen("k7/8/8/8/8/8/8/RN2K2R w - -");
    const PieceList black = strategy->currentBoard()->firstSidePieces;
    PieceList white = strategy->currentBoard()->secondSidePieces;
    std::reverse(white.begin(), white.end());
    std::vector<PieceList> lists;
    strategy->sortedPieceLists(lists, "UCI", black, white);
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_EQ(lists[0], black);
    EXPECT_TRUE(lists[1].empty());
    EXPECT_EQ(lists[2], white);
    EXPECT_TRUE(lists[3].empty());
    ASSERT_EQ(strategy->boards.size(), 1u);
    EXPECT_EQ(strategy->currentBoard()->firstSidePieces, black);
    EXPECT_EQ(strategy->currentBoard()->secondSidePieces, white);
}

}  // namespace
}  // namespace com::brenod::quillmarch
