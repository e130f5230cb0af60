// Blocking a pawn's free way: black (side flag clear) stops a white pawn running to rank 8 with
// a rook or queen on the pawn's file, or with a king step toward the promotion square.

#include "heuristics/free_way_block.h"

#include <gtest/gtest.h>

#include <memory>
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

TEST(PreventFreeWayToPromotionTest, ProposalOfEachPosition) {
    struct Case {
        const char* name;
        const char* fen;
        bool deciding;
        bool inLookahead;
        const char* move;
        double weight;
    };
    const std::vector<Case> cases = {
        {"no enemy pawn", "k7/r7/8/8/8/8/8/7K b - - 0 1", true, false, "", 0.0},
        {"rook steps in front of a pawn two rows from promotion", "k7/r7/4P3/8/8/8/8/7K b - - 0 1",
         true, false, "a7e7", 2.5},
        {"three rows from promotion: not while deciding", "k7/r7/8/4P3/8/8/8/7K b - - 0 1", true,
         false, "", 0.0},
        {"three rows from promotion: the base weight", "k7/r7/8/4P3/8/8/8/7K b - - 0 1", false,
         false, "a7e7", 1.05},
        {"three rows from promotion: the look-ahead weight", "k7/r7/8/4P3/8/8/8/7K b - - 0 1",
         false, true, "a7e7", 0.9},
        {"a pawn the rook already wins is no runner", "k7/4r3/4P3/8/8/8/8/7K b - - 0 1", true,
         false, "", 0.0},
        // The rook behind e6 wins the pawn once it steps: the search ends there, and the b5
        // pawn that Rb1 would stop is not tried.
        {"a rook on the file holds the pawn: nothing else is tried",
         "k7/8/4P3/1P1P4/8/7K/8/4r3 b - - 0 1", true, false, "", 0.0},
        {"the rook off the file blocks the next pawn", "k7/8/4P3/1P1P4/8/7K/8/6r1 b - - 0 1", true,
         false, "g1b1", 2.5},
        {"a piece between the pawn and the target", "r6k/4B3/8/4P3/8/8/8/7K b - - 0 1", false,
         false, "", 0.0},
        {"the same with the way clear", "r6k/8/8/4P3/8/8/8/7K b - - 0 1", false, false, "a8e8",
         1.05},
        {"the king walks toward the promotion square", "8/3k4/1P6/8/8/8/8/7K b - - 0 1", true,
         false, "d7c8", 2.5},
        {"the king too far away", "8/4k3/1P6/8/8/8/8/7K b - - 0 1", true, false, "", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<WowChessStrategy> strategy = strategyFromFen(c.fen);
        strategy->deciding = c.deciding;
        const test::SideLists white = sideListsOf(*strategy, kWhite);
        const test::SideLists black = sideListsOf(*strategy, kBlack);
        strategy->ownPieces = black.descending;
        strategy->ownPiecesAscending = black.ascending;
        strategy->enemyPieces = white.descending;
        strategy->enemyPiecesAscending = white.ascending;
        const BoardSnapshot before = takeBoardSnapshot(*strategy);
        const MoveProposal* record = preventFreeWayToPromotion(
            *strategy, black.ascending, black.descending, white.descending, white.ascending, false,
            "UCI", c.inLookahead);
        EXPECT_EQ(record->name, "preventFreeWayToPromotion");
        EXPECT_EQ(record->move, c.move);
        EXPECT_DOUBLE_EQ(record->weight, c.weight);
        EXPECT_TRUE(boardUnchanged(before, *strategy));
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
