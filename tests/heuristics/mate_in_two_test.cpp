// Mate in two on small positions: the direct mate, the forced mate, the mate threat, the
// look-ahead's limits, and the board left as it was.

#include "heuristics/mate_in_two.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/strategy.h"
#include "heuristics/side_lists.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

using test::sideListsOf;

constexpr int kWhite = 0;
constexpr int kBlack = 1;

// White's mate-in-two proposal on the FEN's position, outside the look-ahead; the board must be
// as it was afterwards.
MoveProposal whiteMateInTwo(const char* fen) {
    std::unique_ptr<WowChessStrategy> strategy = strategyFromFen(fen);
    const test::SideLists white = sideListsOf(*strategy, kWhite);
    const test::SideLists black = sideListsOf(*strategy, kBlack);
    const BoardSnapshot before = takeBoardSnapshot(*strategy);
    const MoveProposal record = *performMateInTwo(*strategy, white.descending, white.ascending,
                                                  black.descending, black.ascending, "UCI", true,
                                                  false, 0);
    EXPECT_TRUE(boardUnchanged(before, *strategy));
    return record;
}

TEST(PerformMateInTwoTest, ProposalOfEachPosition) {
    struct Case {
        const char* name;
        const char* fen;
        bool inLookahead;
        int ply;
        std::set<std::string> moves;  // empty: no move
        double weight;
    };
    const std::vector<Case> cases = {
        {"direct mate by a capture keeps the mark",
         "n6k/6pp/8/8/8/8/8/R5K1 w - - 0 1",
         false,
         0,
         {"a1xa8"},
         10.0},
        {"direct mate inside the look-ahead",
         "n6k/6pp/8/8/8/8/8/R5K1 w - - 0 1",
         true,
         6,
         {"a1xa8"},
         10.0},
        // Ra7+ leaves Kg8 and Kh8, both mated by Rb8.
        {"forced mate by the rook ladder",
         "8/7k/1R6/8/3K4/8/8/R7 w - - 0 1",
         false,
         0,
         {"a1a7"},
         4.5},
        {"forced mate inside the look-ahead",
         "8/7k/1R6/8/3K4/8/8/R7 w - - 0 1",
         true,
         3,
         {"a1a7"},
         3.0},
        {"no forced mate from look-ahead ply 4",
         "8/7k/1R6/8/3K4/8/8/R7 w - - 0 1",
         true,
         4,
         {},
         0.0},
        // Kg6 (Rb8 next) and Kf7 (Rh1 next) lie equally far from the king on h8.
        {"quiet king move threatens mate",
         "7k/8/5K2/8/8/8/8/1R6 w - - 0 1",
         false,
         0,
         {"f6g6", "f6f7"},
         4.5},
        {"mate threat inside the look-ahead",
         "7k/8/5K2/8/8/8/8/1R6 w - - 0 1",
         true,
         3,
         {"f6g6", "f6f7"},
         2.0},
        {"bare king", "7k/8/8/8/8/8/8/6K1 w - - 0 1", false, 0, {}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<WowChessStrategy> strategy = strategyFromFen(c.fen);
        const test::SideLists white = sideListsOf(*strategy, kWhite);
        const test::SideLists black = sideListsOf(*strategy, kBlack);
        const BoardSnapshot before = takeBoardSnapshot(*strategy);
        const MoveProposal* record =
            performMateInTwo(*strategy, white.descending, white.ascending, black.descending,
                             black.ascending, "UCI", true, c.inLookahead, c.ply);
        EXPECT_EQ(record->name, "performMateInTwo");
        if (c.moves.empty()) {
            EXPECT_EQ(record->move, "");
        } else {
            EXPECT_EQ(c.moves.count(record->move), 1u) << record->move;
        }
        EXPECT_DOUBLE_EQ(record->weight, c.weight);
        EXPECT_TRUE(boardUnchanged(before, *strategy));
    }
}

// White: Kg1, Rb2, Ne5 and pawns; Black: Kh8 behind g7/h7 and a pawn on b5. Nf7+ is the safe
// check, but Kg8 answers it, so only a quiet mate threat can be found.
// With c2 held by a pawn the rook's only threat would be b2xb5 and Rb8 mate, a second move in
// line with the first: no threat. With c2 free the sideways moves (no row difference: an
// infinite slope) are followed by a mate on rank 8 from another row; c2 lies farthest from h8.
TEST(PerformMateInTwoTest, SecondMoveInLineWithTheFirstIsNoThreat) {
    struct Case {
        const char* name;
        const char* fen;
        const char* move;
        double weight;
    };
    const std::vector<Case> cases = {
        {"rook continuing up its file", "7k/6pp/8/1p2N3/8/8/PRP5/6K1 w - - 0 1", "", 0.0},
        {"sideways rook move, then up the file", "7k/6pp/8/1p2N3/8/8/PR6/6K1 w - - 0 1", "b2c2",
         4.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MoveProposal record = whiteMateInTwo(c.fen);
        EXPECT_EQ(record.move, c.move);
        EXPECT_DOUBLE_EQ(record.weight, c.weight);
    }
}

TEST(PerformMateInTwoTest, NeitherAMateAnsweredEnPassantNorAStalematingThreat) {
    struct Case {
        const char* name;
        const char* fen;
        const char* refused;
    };
    const std::vector<Case> cases = {
        // b2b4 checks the king on a5, but a4xb3 takes the pawn en passant.
        {"double step answered en passant", "8/B1N5/8/k7/p7/2K5/1P6/8 w - - 0 1", "b2b4"},
        // After g5g6 the knight and the bishop, both pinned, have free squares, but Black has
        // no legal move: a stalemate, not a mate threat.
        {"threat that stalemates", "R5bk/6n1/3N4/6P1/8/2B5/8/K7 w - - 0 1", "g5g6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MoveProposal record = whiteMateInTwo(c.fen);
        EXPECT_NE(record.move, c.refused);
        EXPECT_LT(record.weight, 10.0);
    }
}

TEST(PerformMateInTwoTest, SideWithoutKingFindsNothing) {
    std::unique_ptr<WowChessStrategy> strategy =
        strategyFromFen("n6k/6pp/8/8/8/8/8/R5K1 w - - 0 1");
    const test::SideLists white = sideListsOf(*strategy, kWhite);
    const test::SideLists black = sideListsOf(*strategy, kBlack);
    const BoardSnapshot before = takeBoardSnapshot(*strategy);
    const PieceList noKing(black.ascending.begin(), black.ascending.end() - 1);
    EXPECT_EQ(performMateInTwo(*strategy, white.descending, white.ascending, noKing, noKing, "UCI",
                               true, false, 0)
                  ->move,
              "");
    EXPECT_EQ(performMateInTwo(*strategy, {}, {}, black.descending, black.ascending, "UCI", true,
                               false, 0)
                  ->move,
              "");
    EXPECT_TRUE(boardUnchanged(before, *strategy));
}

}  // namespace
}  // namespace com::brenod::quillmarch
