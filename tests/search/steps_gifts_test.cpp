// Decision steps 25 and 29 to 31: the gift for a mate, the gift to catch a bigger piece, the
// cover of the blocking piece and the forced exchange with a material lead.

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

// Qh5 offers the queen to the queen on e5; after the taking Rxd8 mates on the back rank.
constexpr const char* kQueenGift = "3r2k1/pp3ppp/2p5/4q3/4P3/1P3Q1P/P4PP1/3R2K1 w - - 0 1";
// The bishop on a8 cannot move (its pawn blocks it); Ra1 wins it. White leads 20 to 15.
constexpr const char* kStuckBishop = "b6k/1p4p1/8/8/8/8/8/1R3RK1 w - - 0 1";

TEST(StepGiveGiftToPerformMateOrPromotion, ProposalOfEachPosition) {
    const std::vector<StepRow> cases = {
        // Weight: nothing captured (0) - the queen (9) + the mate answer (10).
        {"the queen given for a back-rank mate", kQueenGift, true, 2, false,
         "giveGiftToPerformMateOrPromotion", "f3h5", 1.0},
        {"runs at Skill Level 2 only", kQueenGift, true, 1, false, "", "", 0.0},
        // The knight can take the gift too, and after Nxh5 the queen blocks the check on e8.
        {"one taker of two leaves no mate",
         "3r2k1/pp3ppp/2p2n2/4q3/4P3/1P3Q1P/P4PP1/3R2K1 w - - 0 1", true, 2, false, "", "", 0.0},
        {"no gift that any piece would take", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", true, 2, false, "",
         "", 0.0},
    };
    for (const StepRow& c : cases) {
        expectStepRow(stepGiveGiftToPerformMateOrPromotion, c, {.fixedDirections = true});
    }
}

TEST(StepGiveGiftToPerformMateOrPromotion, WithoutOwnKingFindsNothing) {
    SearchPosition pos("4k3/8/8/8/8/5Q2/8/8 w - - 0 1", true, 2);
    MoveProposal working;
    stepGiveGiftToPerformMateOrPromotion(*pos.ctx, working);
    EXPECT_FALSE(working.hasMove());
}

TEST(StepGiveGiftToCatchBigger, ProposalOfEachPosition) {
    // gxf4 gives a pawn for a pawn; exf4 takes the knight's only guard and Rxd4 follows.
    const char* captureGift = "7k/8/8/4p3/3n1p2/6P1/8/3R3K w - - 0 1";
    const std::vector<StepRow> cases = {
        {"a capturing gift", captureGift, true, 2, false, "giveGiftToCatchBigger", "g3xf4", 1.96},
        {"runs from Skill Level 2", captureGift, true, 1, false, "", "", 0.0},
        // f2f4 would lure the pawn away, but the step offers captures only.
        {"quiet gifts are not offered", "7k/8/8/4p3/3n4/8/5P2/3R3K w - - 0 1", true, 2, false, "",
         "", 0.0},
    };
    for (const StepRow& c : cases) {
        expectStepRow(stepGiveGiftToCatchBigger, c, {.fixedDirections = true});
    }
}

TEST(StepResetBlockingCapture, CoversTheBlockingPieceOnlyWhenOneIsMarked) {
    // The knight on e4 is the blocking piece; Rb1 makes the bishop that would take it a target.
    const char* fen = "7k/1b6/8/8/4N3/3P4/8/R5K1 w - - 0 1";
    struct Case {
        const char* label;
        int blockingSquare;
        int skillLevel;
        const char* move;
    };
    const std::vector<Case> cases = {
        {"the knight on e4 marked", 44, 2, "a1b1"},
        {"nothing marked", -1, 2, ""},
        {"an empty square marked", 45, 2, ""},
        {"Skill Level 1", 44, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const FixedDirectionOrders fixedOrders;
        SearchPosition pos(fen, true, c.skillLevel);
        pos.strategy->randomIndexOrder = false;
        pos.strategy->gameRecord.blockingPieceSquare = c.blockingSquare;
        const BoardSnapshot before = takeBoardSnapshot(*pos.strategy);
        MoveProposal working;
        stepResetBlockingCapture(*pos.ctx, working);
        EXPECT_EQ(working.move, c.move);
        if (working.hasMove()) {
            EXPECT_EQ(working.name, "resetBlockingCapture");
            EXPECT_DOUBLE_EQ(working.weight, 0.99);
        }
        EXPECT_TRUE(boardUnchanged(before, *pos.strategy));
    }
}

TEST(StepForceCaptureExchange, ProposalOfEachPosition) {
    const std::vector<StepRow> cases = {
        {"a piece with no free square is caught", kStuckBishop, true, 1, false,
         "forceCaptureExchange", "b1a1", 0.9},
        {"runs at Skill Level 0 too", kStuckBishop, true, 0, false, "forceCaptureExchange", "b1a1",
         0.9},
        // 20 against 16: a lead of exactly 4 is not enough.
        {"a lead of four", "b6k/1p4pp/8/8/8/8/8/1R3RK1 w - - 0 1", true, 1, false, "", "", 0.0},
        // The knight escapes to b6 or c7, where nothing wins it.
        {"the attacked piece escapes", "n6k/1p4p1/8/8/8/8/8/1R3RK1 w - - 0 1", true, 1, false, "",
         "", 0.0},
    };
    for (const StepRow& c : cases) {
        expectStepRow(stepForceCaptureExchange, c, {.fixedDirections = true});
    }
}

TEST(StepForceCaptureExchange, PassesOverARepeatingMove) {
    const FixedDirectionOrders fixedOrders;
    SearchPosition pos(kStuckBishop, true, 1);
    pos.strategy->randomIndexOrder = false;
    // Thirteen moves in which b1a1 came back four plies ago and the last move matches the one
    // four plies before it.
    pos.strategy->gameRecord.moveHistory = {"h0g0",   "h1g1",   "h2g2",  "h3g3",   "h4g4",
                                            "h5g5",   "h6g6",   "h7g7",  "h12g12", "b1a1",
                                            "h10g10", "h11g11", "h12g12"};
    MoveProposal working;
    stepForceCaptureExchange(*pos.ctx, working);
    // The next rook does it from f8.
    EXPECT_EQ(working.move, "f1f8");
}

}  // namespace
}  // namespace com::brenod::quillmarch
