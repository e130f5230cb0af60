// Decision steps 10 and 11: the push that sets up a capture and the promotion pattern.

#include <gtest/gtest.h>

#include "board/strategy.h"
#include "search/decision_steps.h"
#include "search/search_globals.h"
#include "search_test_support.h"
#include "step_table_support.h"

namespace com::brenod::quillmarch {
namespace {

using test::expectStepRow;
using test::SearchPosition;
using test::StepRow;

using test::kStartFen;

TEST(StepPerformPushMove, Table) {
    const StepRow cases[] = {
        // The knight forks rook and bishop: the rook's gain.
        {"", "4k3/8/2r3b1/8/8/5N2/8/4K3 w - - 0 1", true, 2, false, "performPushMove", "f3e5", 5.0},
        {"", "4k3/8/5n2/8/8/2R3B1/8/4K3 b - - 0 1", false, 2, false, "performPushMove", "f6e4",
         5.0},
        // Attacking a knight with check weighs 10 although the knight is worth 3.
        {"", "4k3/8/8/2n5/8/8/3Q4/4K3 w - - 0 1", true, 2, false, "performPushMove", "d2e3", 10.0},
        {"", "r1b1k2r/ppppqppp/2n2n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQK2R w KQkq - 0 6", true, 2,
         false, "performPushMove", "c3d5", 6.0},
        // Below Skill Level 2 the step does not run.
        {"", "4k3/8/2r3b1/8/8/5N2/8/4K3 w - - 0 1", true, 1, false, "", "", 0.0},
        // A profitable capture now leaves the push to others.
        {"", "4k3/8/8/3q4/8/8/8/3QK3 w - - 0 1", true, 2, false, "", "", 0.0},
        {"", kStartFen, true, 2, false, "", "", 0.0},
    };
    for (const StepRow& c : cases) {
        expectStepRow(stepPerformPushMove, c, {.skillLevelInRecord = true});
    }
}

TEST(StepPerformPushMove, RememberedSquaresEmptiedOnlyPastTheCaptureTest) {
    const struct {
        const char* fen;
        bool kept;
    } cases[] = {
        {"4k3/8/8/3q4/8/8/8/3QK3 w - - 0 1", true},  // a profitable capture now
        {kStartFen, false},                          // no proposal, yet emptied
        {"4k3/8/2r3b1/8/8/5N2/8/4K3 w - - 0 1", false},
    };
    for (const auto& c : cases) {
        SearchPosition pos(c.fen, true, 2);
        pos.strategy->rememberedSquares["attackingPawns"] = {12, 13};
        MoveProposal working;
        stepPerformPushMove(*pos.ctx, working);
        EXPECT_EQ(pos.strategy->rememberedSquares.empty(), !c.kept) << c.fen;
    }
}

TEST(StepPerformPushMove, TheKingNeverPushes) {
    // Only the king could attack the loose pawn.
    SearchPosition pos("4k3/8/8/8/8/2p5/8/1K6 w - - 0 1", true, 2);
    MoveProposal working;
    stepPerformPushMove(*pos.ctx, working);
    EXPECT_FALSE(working.hasMove());
}

TEST(StepPromotionPattern, Table) {
    const StepRow cases[] = {
        {"", "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", true, 0, false, "promotionPattern", "b7b8", 8.0},
        {"", "4k3/8/8/8/8/8/1p6/4K3 b - - 0 1", false, 1, false, "promotionPattern", "b2b1", 8.0},
        // Promoting by taking the rook: 8 + the rook.
        {"", "2r3k1/1P3ppp/8/8/8/8/5PPP/6K1 w - - 0 40", true, 2, false, "promotionPattern",
         "b7xc8", 13.0},
        {"", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", true, 2, false, "", "", 0.0},
        {"", "8/1P6/8/8/8/8/8/4K3 w - - 0 1", true, 2, false, "", "", 0.0},  // no enemy king
    };
    for (const StepRow& c : cases) {
        expectStepRow(stepPromotionPattern, c, {.skillLevelInRecord = true});
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
