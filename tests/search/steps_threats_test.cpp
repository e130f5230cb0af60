// Steps 15 and 16 on small positions: the threat a piece cannot escape, the fallback to the
// double attack after a capture, and the check followed by a winning second check.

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

TEST(StepMultipleManPiecesCheckedExtended, ProposalOfEachPosition) {
    const std::vector<StepRow> cases = {
        // Nc7 attacks the queen on a8, which has no square to go to.
        {"a queen without a flight", "qr5k/pp6/8/3N4/8/8/K7/8 w - - 0 1", true, 2, false,
         "multipleManPiecesCheckedExtended", "d5c7", 9.0},
        {"below Skill Level 2", "qr5k/pp6/8/3N4/8/8/K7/8 w - - 0 1", true, 1, false, "", "", 0.0},
        // The knight is pinned to its king by the bishop on g8: Nc7 would leave the king
        // attacked, and Nb6 is taken by the pawn.
        {"the knight is pinned", "qr4bk/pp6/8/3N4/8/8/K7/8 w - - 0 1", true, 2, false, "", "", 0.0},
        {"the queen flees along the back rank", "q6k/pp6/8/3N4/8/8/K7/8 w - - 0 1", true, 2, false,
         "", "", 0.0},
        {"a capture is there already, no double attack after one",
         "4k3/8/8/3n4/8/8/3Q4/4K3 w - - 0 1", true, 2, false, "", "", 0.0},
        // No quiet threat holds; Bxd5 exd5 leaves the knight fork on f5.
        {"the double attack after a capture", "k7/4r3/4p2r/3n4/8/1B4N1/PP6/KR6 w - - 0 1", true, 2,
         false, "attackPieceAndSetMultipleExtended", "b3xd5", 5.0},
    };
    for (const StepRow& c : cases) {
        expectStepRow(stepMultipleManPiecesCheckedExtended, c, {.skillLevelInRecord = true});
    }
}

TEST(StepCheckKingToCaptureLater, ProposalOfEachPosition) {
    const std::vector<StepRow> cases = {
        // Qe8+ Kh7 Qe4+ would fork the king and the knight, but after the second check the
        // unguarded king is the capture worth most, which the step never counts as the win.
        {"the checked king is the best capture", "7k/6p1/7p/8/1n6/8/4Q3/K7 w - - 0 1", true, 2,
         false, "", "", 0.0},
        // Qd3+: after every answer the queen checks again and the knight on a7 tops the
        // captures, as the checked king does only on an uncovered square.
        {"the checked king's square is covered", "8/n4qp1/6k1/8/8/7Q/7K/8 w - - 0 1", true, 2,
         false, "checkKingToCaptureLater", "h3d3", 3.0},
        {"the first check can be taken", "r6k/6p1/7p/8/1n6/8/4Q3/K7 w - - 0 1", true, 2, false, "",
         "", 0.0},
        {"below Skill Level 2", "7k/6p1/7p/8/1n6/8/4Q3/K7 w - - 0 1", true, 1, false, "", "", 0.0},
    };
    for (const StepRow& c : cases) {
        expectStepRow(stepCheckKingToCaptureLater, c, {.skillLevelInRecord = true});
    }
}

TEST(ThreatStepsWithoutKing, FindNothing) {
    // Without the own king, and with every list empty, no step of the family proposes a move.
    test::expectNothingWithoutKing(
        {stepMultipleManPiecesCheckedExtended, stepCheckKingToCaptureLater},
        "qr5k/pp6/8/3N4/8/8/8/8 w - - 0 1");
}

}  // namespace
}  // namespace com::brenod::quillmarch
