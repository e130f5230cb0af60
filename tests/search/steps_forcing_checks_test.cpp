// Steps 22 to 24 on small positions: the check that forces a capture, the attack on a piece
// that shields its king, and the answer to the opponent's double attack.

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

TEST(StepForceCaptureAfterChecking, ProposalOfEachPosition) {
    const std::vector<StepRow> cases = {
        {"two quiet answers, then a capture", "7k/8/8/8/1n6/P7/8/4R2K w - - 0 1", true, 2, false,
         "forceCaptureAfterChecking", "e1e8", 1.95},
        {"below Skill Level 2", "7k/8/8/8/1n6/P7/8/4R2K w - - 0 1", true, 1, false, "", "", 0.0},
        {"a check with one answer", "7k/7p/8/8/1n6/P7/8/4R2K w - - 0 1", true, 2, false, "", "",
         0.0},
    };
    for (const StepRow& c : cases) {
        expectStepRow(stepForceCaptureAfterChecking, c, {.skillLevelInRecord = true});
    }
}

TEST(StepCapturePieceBlockingCheck, ProposalOfEachPosition) {
    const std::vector<StepRow> cases = {
        // The queen on e5 shields its king from the rook: Nc4 attacks it, 9 - 5.
        {"a queen in front of a rook", "4k3/8/8/4q3/8/N7/8/3KR3 w - - 0 1", true, 2, false,
         "capturePieceBlockingCheck", "a3c4", 4.0},
        // A knight in front of the queen: d4 attacks it, at the base weight.
        {"a knight in front of a queen", "4k3/8/8/4n3/8/3P4/8/K3Q3 w - - 0 1", true, 2, false,
         "capturePieceBlockingCheck", "d3d4", 1.55},
        {"no base weight at Skill Level 3", "4k3/8/8/4n3/8/3P4/8/K3Q3 w - - 0 1", true, 3, true,
         "capturePieceBlockingCheck", "d3d4", 0.0},
        {"below Skill Level 2", "4k3/8/8/4n3/8/3P4/8/K3Q3 w - - 0 1", true, 1, false, "", "", 0.0},
        {"nothing behind the queen", "4k3/8/8/4q3/8/N7/8/3K4 w - - 0 1", true, 2, false, "", "",
         0.0},
        // The only attacker of the knight is the queen itself, which the step never moves.
        {"only the uncovered piece could attack", "4k3/8/8/4n3/8/8/8/K3Q3 w - - 0 1", true, 2,
         false, "", "", 0.0},
    };
    for (const StepRow& c : cases) {
        expectStepRow(stepCapturePieceBlockingCheck, c, {.skillLevelInRecord = true});
    }
}

TEST(StepMultipleWowPiecesChecked, ProposalOfEachPosition) {
    const std::vector<StepRow> cases = {
        {"no double attack", "7k/8/8/8/8/2N5/8/6K1 b - - 0 1", false, 2, false, "", "", 0.0},
        // Nd4 would fork the two pawns (weight 1.99): c5 leaves it nothing to fork.
        {"a light double attack", "7k/8/2p1p3/8/8/5N2/8/6K1 b - - 0 1", false, 1, false,
         "multipleWowPiecesChecked", "c6c5", 1.89},
        {"at Skill Level 0", "r3k3/8/8/1N6/8/8/8/6K1 b - - 0 1", false, 0, false, "", "", 0.0},
        {"never at Skill Level 3", "r3k3/8/8/1N6/8/8/8/6K1 b - - 0 1", false, 3, true, "", "", 0.0},
    };
    for (const StepRow& c : cases) {
        expectStepRow(stepMultipleWowPiecesChecked, c, {.skillLevelInRecord = true});
    }
}

TEST(StepMultipleWowPiecesChecked, AnswersTheDoubleAttack) {
    // Nc7+ would fork king and rook (weight 5): the answer weighs 4.9 and, the double attack
    // being heavier than 2, the king is tried first and one of its steps ends it.
    for (const int skill : {1, 2}) {
        SCOPED_TRACE(skill);
        SearchPosition pos("r3k3/8/8/1N6/8/8/8/6K1 b - - 0 1", false, skill);
        const BoardSnapshot before = takeBoardSnapshot(*pos.strategy);
        MoveProposal working;
        stepMultipleWowPiecesChecked(*pos.ctx, working);
        EXPECT_EQ(working.name, "multipleWowPiecesChecked");
        EXPECT_EQ(working.move.substr(0, 2), "e8");
        EXPECT_DOUBLE_EQ(working.weight, 4.9);
        EXPECT_TRUE(boardUnchanged(before, *pos.strategy));
    }
}

TEST(ForcingCheckStepsWithoutKing, FindNothing) {
    // Without the own king, and with every list empty, no step of the family proposes a move.
    test::expectNothingWithoutKing({stepForceCaptureAfterChecking, stepCapturePieceBlockingCheck,
                                    stepMultipleWowPiecesChecked},
                                   "4k3/8/8/4q3/8/N7/8/4R3 w - - 0 1");
}

}  // namespace
}  // namespace com::brenod::quillmarch
