// Steps 17 to 19 on small positions: the trap asked with its first-pass flag, the check whose
// every answer leaves a capture, and the threatened piece escaping by a capture.

#include <gtest/gtest.h>

#include <vector>

#include "board/strategy.h"
#include "search/decision_steps.h"
#include "search_test_support.h"
#include "step_table_support.h"

namespace com::brenod::quillmarch {
namespace {

using test::expectStepRow;
using test::StepRow;

TEST(StepSetPieceAlwaysCaptured, FirstPassFlagNeverProposes) {
    // The heuristic alone traps the knight with Rg7-g1; asked with its first-pass flag, as the
    // step asks it, it gives nothing once the plain search found a move.
    const std::vector<StepRow> cases = {
        {"a trap exists", "8/6R1/8/4k3/8/3BK3/P7/n7 w - - 0 1", true, 2, false, "", "", 0.0},
        {"below Skill Level 1", "8/6R1/8/4k3/8/3BK3/P7/n7 w - - 0 1", true, 0, false, "", "", 0.0},
    };
    for (const StepRow& c : cases) {
        expectStepRow(stepSetPieceAlwaysCaptured, c, {.skillLevelInRecord = true});
    }
}

TEST(StepAttackKingAndMultipleCapture, ProposalOfEachPosition) {
    const std::vector<StepRow> cases = {
        // Qa4+: after every king step and after the block Nc6 the queen wins the knight.
        {"every answer leaves the knight", "4k3/5p2/8/n7/8/8/8/3QK3 w - - 0 1", true, 2, false,
         "attackKingAndMultipleCapture", "d1a4", 3.0},
        {"below Skill Level 2", "4k3/5p2/8/n7/8/8/8/3QK3 w - - 0 1", true, 1, false, "", "", 0.0},
        // The knight on b6 covers a4 and c4.
        {"no check keeps a capture", "4k3/5p2/1n6/8/8/8/8/3QK3 w - - 0 1", true, 2, false, "", "",
         0.0},
        // Qa4+ would leave the king on h1 to the rook on b1.
        {"the checking piece is pinned", "4k3/5p2/8/n7/8/8/8/1r1Q3K w - - 0 1", true, 2, false, "",
         "", 0.0},
    };
    for (const StepRow& c : cases) {
        expectStepRow(stepAttackKingAndMultipleCapture, c, {.skillLevelInRecord = true});
    }
}

TEST(StepCapturePieceUnconditionally, ProposalOfEachPosition) {
    const std::vector<StepRow> cases = {
        // The knight, attacked by the pawn and the knight, takes the rook rather than the knight.
        {"the bigger of two captures", "7k/8/8/3r4/1p2n3/2N5/8/7K w - - 0 1", true, 2, false,
         "capturePieceUnconditionally", "c3xd5", 8.1},
        // Queen and knight are both threatened; the queen takes the rook, the weight counts the
        // knight, listed last: 3 + 5 + 0.1.
        {"the weight counts the last threatened piece", "7k/r7/3p4/p3p3/1p1Q4/2N5/8/7K w - - 0 1",
         true, 2, false, "capturePieceUnconditionally", "d4xa7", 8.1},
        // Without a5 the queen can win the pawn that attacks the knight: only the queen counts.
        {"an attacker that can be won is no threat", "7k/r7/3p4/4p3/1p1Q4/2N5/8/7K w - - 0 1", true,
         2, false, "capturePieceUnconditionally", "d4xa7", 14.1},
        {"nothing threatened", "7k/8/8/3r4/8/2N5/8/7K w - - 0 1", true, 2, false, "", "", 0.0},
        {"below Skill Level 1", "7k/8/8/3r4/1p2n3/2N5/8/7K w - - 0 1", true, 0, false, "", "", 0.0},
        {"runs at Skill Level 1", "7k/8/8/3r4/1p2n3/2N5/8/7K w - - 0 1", true, 1, false,
         "capturePieceUnconditionally", "c3xd5", 8.1},
    };
    for (const StepRow& c : cases) {
        expectStepRow(stepCapturePieceUnconditionally, c, {.skillLevelInRecord = true});
    }
}

TEST(LastingThreatStepsWithoutKing, FindNothing) {
    // Without the own king, and with every list empty, no step of the family proposes a move.
    test::expectNothingWithoutKing({stepSetPieceAlwaysCaptured, stepAttackKingAndMultipleCapture,
                                    stepCapturePieceUnconditionally},
                                   "7k/8/8/3r4/1p2n3/2N5/8/8 w - - 0 1");
}

}  // namespace
}  // namespace com::brenod::quillmarch
