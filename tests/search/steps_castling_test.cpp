// Decision steps 26 to 28: the quiet move before a forcing check, castling with its names, and
// the safe move toward a double attack.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/piece_direction_order.h"
#include "board/strategy.h"
#include "search/decision_steps.h"
#include "search/search_globals.h"
#include "step_table_support.h"
#include "support/board_snapshot.h"

namespace com::brenod::quillmarch {
namespace {

using test::expectStepRow;
using test::SearchPosition;
using test::StepRow;

// After Rf2, Rf8+ leaves the king two squares and axb4 wins the knight either way.
constexpr const char* kForcingCheck = "7k/8/8/8/1n6/P7/4R3/7K w - - 0 1";

TEST(StepResetForceCaptureAfterChecking, ProposalOfEachPosition) {
    const std::vector<StepRow> cases = {
        {"the quiet move, not the check", kForcingCheck, true, 2, false,
         "resetForceCaptureAfterChecking", "e2f2", 1.95},
        {"runs from Skill Level 2", kForcingCheck, true, 1, false, "", "", 0.0},
        {"no capture after the answers", "7k/8/8/8/8/P7/4R3/7K w - - 0 1", true, 2, false, "", "",
         0.0},
    };
    for (const StepRow& c : cases) {
        expectStepRow(stepResetForceCaptureAfterChecking, c, {.fixedDirections = true});
    }
}

TEST(StepResetForceCaptureAfterChecking, WeighsNothingInASkillLevelThreeSearch) {
    const FixedDirectionOrders fixedOrders;
    SearchPosition pos(kForcingCheck, true, 3, true);
    pos.strategy->randomIndexOrder = false;
    pos.strategy->gameRecord.searchSkillLevel = 3;
    MoveProposal working;
    stepResetForceCaptureAfterChecking(*pos.ctx, working);
    EXPECT_EQ(working.move, "e2f2");
    EXPECT_DOUBLE_EQ(working.weight, 0.0);
    // The move closes the pipeline without becoming the best proposal.
    EXPECT_FALSE(pos.strategy->deciding);
    EXPECT_FALSE(bestProposal.hasMove());
}

TEST(StepCastling, NamesTheCastlingByCallAndSide) {
    // On these boards Black is on top, so the first side is not White.
    const std::vector<StepRow> cases = {
        {"both possible: the a-file rook first", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, 2, false,
         "O-O-Or", "e1c1a1d1", 2.95},
        {"the queen blocks: the h-file rook", "4k3/8/8/8/8/8/8/R2QK2R w KQ - 0 1", true, 2, false,
         "O-Or", "e1g1h1f1", 2.95},
        {"black, a-file rook", "r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", false, 0, false, "O-O-O",
         "e8c8a8d8", 2.95},
        {"black, h-file rook", "4k2r/8/8/8/8/8/8/4K3 b k - 0 1", false, 1, false, "O-O", "e8g8h8f8",
         2.95},
        {"no rights left", "4k3/8/8/8/8/8/8/R3K2R w - - 0 1", true, 2, false, "", "", 0.0},
        {"not at Skill Level 3", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, 3, false, "", "", 0.0},
    };
    for (const StepRow& c : cases) {
        expectStepRow(stepCastling, c, {.fixedDirections = true});
    }
}

TEST(StepCastling, OnATurnedBoardTheFirstCallIsNamedShort) {
    // The white king comes first in the placement: the board is turned and Black, at the bottom,
    // carries the side flag.
    SearchPosition pos("3K4/8/8/8/8/8/8/r2k3r b kq - 0 1", false, 2);
    pos.ctx->side = true;
    ASSERT_TRUE(pos.strategy->firstSideIsWhite());
    MoveProposal working;
    stepCastling(*pos.ctx, working);
    EXPECT_EQ(working.name, "O-Or");
    EXPECT_EQ(working.move, "d1b1a1c1");
}

TEST(StepMultipleManPiecesChecked, ProposalOfEachPosition) {
    const std::vector<StepRow> cases = {
        // From b5 the knight forks king and rook on c7 (weight 5): proposed at 5 - 1.
        {"a move toward a royal fork", "r3k3/8/8/8/8/2N5/8/6K1 w - - 0 1", true, 2, false,
         "multipleManPiecesChecked", "c3b5", 4.0},
        // A fork of two knights weighs 3: proposed at 2.
        {"a move toward a fork of two knights", "4k3/8/1n3n2/8/8/8/8/3Q2K1 w - - 0 1", true, 2,
         false, "multipleManPiecesChecked", "d1c1", 2.0},
        // A fork of two pawns weighs 1.99: proposed at the least weight.
        {"a move toward a fork of two pawns", "4k3/8/1p3p2/8/8/8/8/3Q2K1 w - - 0 1", true, 2, false,
         "multipleManPiecesChecked", "d1g4", 1.75},
        // The knight on d6 would take it on b5; d5 leads to the same fork.
        {"an unsafe square is passed over", "r3k3/8/3n4/8/8/2N5/8/6K1 w - - 0 1", true, 2, false,
         "multipleManPiecesChecked", "c3d5", 4.0},
        {"runs at Skill Level 2 only", "r3k3/8/8/8/8/2N5/8/6K1 w - - 0 1", true, 1, false, "", "",
         0.0},
        {"nothing to fork", "7k/8/8/8/8/8/8/3RK3 w - - 0 1", true, 2, false, "", "", 0.0},
    };
    for (const StepRow& c : cases) {
        expectStepRow(stepMultipleManPiecesChecked, c, {.fixedDirections = true});
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
