// Decision steps 37 to 39: taking away the opponent's safe check, the own safe check and
// spoiling the opponent's trap.

#include <gtest/gtest.h>

#include "search/decision_steps.h"
#include "search/search_globals.h"
#include "search_test_support.h"
#include "step_table_support.h"

namespace com::brenod::quillmarch {
namespace {

using test::SearchPosition;
using test::StepRow;

// Black threatens Ra1+ on the back rank; only the rook dropping to b1 shuts the rank.
constexpr const char* kBackRank = "r6k/8/8/8/8/8/1R3PPP/6K1 w - - 0 1";

TEST(PreventCheck, Table) {
    const StepRow cases[] = {
        {"", kBackRank, true, 2, false, "preventCheck", "b2b1", 1.1},
        {"", kBackRank, true, 0, false, "preventCheck", "b2b1", 1.1},
        // Bare kings: no check to prevent.
        {"", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", true, 2, false, "", "", 0.0},
        {"", kBackRank, true, 3, true, "", "", 0.0},
    };
    for (const StepRow& c : cases) {
        test::expectStepRow(stepPreventCheck, c);
    }
}

TEST(SetKingChecked, Table) {
    const StepRow cases[] = {
        // Ra8+ is the rook's one check.
        {"", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", true, 0, false, "setKingChecked", "a1a8", 0.97},
        {"", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", true, 1, false, "setKingChecked", "a1a8", 0.97},
        {"", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", true, 2, false, "", "", 0.0},
    };
    for (const StepRow& c : cases) {
        test::expectStepRow(stepSetKingChecked, c);
    }
}

TEST(PreventPieceAlwaysCaptured, Table) {
    const StepRow cases[] = {
        // The first quiet move that leaves the opponent no trap and no capture at all.
        {"", kBackRank, true, 2, false, "preventPieceAlwaysCaptured", "f2f3|f2f4", 0.0},
        {"", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", true, 2, false, "", "", 0.0},
        {"", kBackRank, true, 1, false, "", "", 0.0},
    };
    for (const StepRow& c : cases) {
        test::expectStepRow(stepPreventPieceAlwaysCaptured, c);
    }
}

TEST(PreventPieceAlwaysCaptured, WeightZeroEndsTheStepsButIsNeverTheBest) {
    SearchPosition pos(kBackRank, true, 2);
    MoveProposal working;
    stepPreventPieceAlwaysCaptured(*pos.ctx, working);
    ASSERT_TRUE(working.hasMove());
    EXPECT_FALSE(pos.strategy->deciding);
    EXPECT_FALSE(bestProposal.hasMove());
}

}  // namespace
}  // namespace com::brenod::quillmarch
