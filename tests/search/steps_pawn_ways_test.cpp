// Steps 20 and 21 on small positions: the pawn push that attacks a piece, and the block of an
// enemy pawn's free way or the rook move that makes one possible.

#include <gtest/gtest.h>

#include <vector>

#include "board/strategy.h"
#include "search/decision_steps.h"
#include "search_test_support.h"
#include "step_table_support.h"
#include "support/board_snapshot.h"

namespace com::brenod::quillmarch {
namespace {

using test::expectStepRow;
using test::SearchPosition;
using test::StepRow;

TEST(StepAttackingPawns, ProposalOfEachPosition) {
    const std::vector<StepRow> cases = {
        {"d5 attacks the knight", "7k/8/4n3/8/3P4/8/8/7K w - - 0 1", true, 2, false,
         "attackingPawns", "d4d5", 1.66},
        {"inside the look-ahead", "7k/8/4n3/8/3P4/8/8/7K w - - 0 1", true, 3, true,
         "attackingPawns", "d4d5", 0.1},
        {"below Skill Level 2", "7k/8/4n3/8/3P4/8/8/7K w - - 0 1", true, 1, false, "", "", 0.0},
        {"a capture is there already", "7k/8/4n3/4p3/3P4/8/8/7K w - - 0 1", true, 2, false, "", "",
         0.0},
        // On d5 the pawn could be taken by the c6 pawn.
        {"the pushed pawn can be taken", "7k/8/2p1n3/8/3P4/8/8/7K w - - 0 1", true, 2, false, "",
         "", 0.0},
        // The bishop on f6 pins the pawn to the king on b2.
        {"the push uncovers the own king", "7k/8/4nb2/8/3P4/8/1K6/8 w - - 0 1", true, 2, false, "",
         "", 0.0},
    };
    for (const StepRow& c : cases) {
        expectStepRow(stepAttackingPawns, c, {.skillLevelInRecord = true});
    }
}

TEST(StepPreventFreeWayToPromotion, ProposalOfEachPosition) {
    const std::vector<StepRow> cases = {
        {"the rook blocks the pawn", "k7/r7/4P3/8/8/8/8/7K b - - 0 1", false, 2, false,
         "preventFreeWayToPromotion", "a7e7", 2.5},
        {"no enemy pawn", "k7/r7/8/8/8/8/8/7K b - - 0 1", false, 2, false, "", "", 0.0},
        {"below Skill Level 2", "k7/r7/4P3/8/8/8/8/7K b - - 0 1", false, 1, false, "", "", 0.0},
    };
    for (const StepRow& c : cases) {
        expectStepRow(stepPreventFreeWayToPromotion, c, {.skillLevelInRecord = true});
    }
}

TEST(StepPreventFreeWayToPromotion, RookMoveThatMakesTheBlockWork) {
    // The rook behind the pawn holds it, so the heuristic finds no runner; once the rook leaves
    // the e-file it finds a block, and the step proposes the rook's own move.
    for (const bool inLookahead : {false, true}) {
        SCOPED_TRACE(inLookahead);
        SearchPosition pos("k7/8/4P3/8/8/7K/8/4r3 b - - 0 1", false, inLookahead ? 3 : 2,
                           inLookahead);
        const BoardSnapshot before = takeBoardSnapshot(*pos.strategy);
        MoveProposal working;
        stepPreventFreeWayToPromotion(*pos.ctx, working);
        EXPECT_EQ(working.name, "preventFreeWayToPromotion");
        ASSERT_EQ(working.move.size(), 4u);
        EXPECT_EQ(working.move.substr(0, 2), "e1");
        EXPECT_NE(working.move[2], 'e');
        EXPECT_DOUBLE_EQ(working.weight, inLookahead ? 0.1 : 0.8);
        EXPECT_TRUE(boardUnchanged(before, *pos.strategy));
    }
}

TEST(PawnWayStepsWithoutKing, FindNothing) {
    // Without the own king, and with every list empty, no step of the family proposes a move.
    test::expectNothingWithoutKing({stepAttackingPawns, stepPreventFreeWayToPromotion},
                                   "7k/8/4n3/8/3P4/8/8/8 w - - 0 1");
}

}  // namespace
}  // namespace com::brenod::quillmarch
