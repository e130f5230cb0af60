// Decision steps 34 to 36: freeing blocked pieces, winning the piece in a pawn's way and taking
// away the opponent's protector capture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "heuristics/protector_capture.h"
#include "search/decision_steps.h"
#include "search/search_globals.h"
#include "search_test_support.h"
#include "step_table_support.h"

namespace com::brenod::quillmarch {
namespace {

using test::SearchPosition;
using test::StepRow;

TEST(ResetBlockPiece, Table) {
    const StepRow cases[] = {
        // The pawn frees the bishop; the least own piece is a pawn, so the base weight holds.
        {"", "4k3/8/8/8/8/8/1P1P4/2B1K3 w - - 0 1", true, 3, true, "resetBlockPiece", "b2b3|b2b4",
         0.78},
        // Without pawns the least own piece (a knight) weighs 3 - 1.
        {"", "4k3/8/8/8/8/8/1N1N4/2B1K3 w - - 0 1", true, 3, true, "resetBlockPiece",
         "b2a4|b2c4|b2d3|b2d1", 2.0},
        // No immobile own piece: nothing to free.
        {"", "4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", true, 3, true, "", "", 0.0},
        // The step belongs to Skill Level 3.
        {"", "4k3/8/8/8/8/8/1P1P4/2B1K3 w - - 0 1", true, 2, false, "", "", 0.0},
    };
    for (const StepRow& c : cases) {
        test::expectStepRow(stepResetBlockPiece, c);
    }
}

TEST(ResetBlockPiece, SkillLevelThreeSearchWeighsZeroAndKeepsTheBest) {
    SearchPosition pos("4k3/8/8/8/8/8/1P1P4/2B1K3 w - - 0 1", true, 3, true);
    pos.strategy->gameRecord.searchSkillLevel = 3;
    MoveProposal working;
    stepResetBlockPiece(*pos.ctx, working);
    EXPECT_TRUE(working.move == "b2b3" || working.move == "b2b4") << working.move;
    EXPECT_EQ(working.weight, 0.0);
    EXPECT_FALSE(pos.strategy->deciding);
    EXPECT_FALSE(bestProposal.hasMove());
}

TEST(HelpFreeWayToPromotion, Table) {
    const StepRow cases[] = {
        // The rook on a8 waits for the e-pawn on e8; the own rook goes to a1, where it wins it.
        {"", "r7/7k/4P3/8/8/8/1K6/6R1 w - - 0 1", true, 2, false, "helpFreeWayToPromotion", "g1a1",
         0.99},
        {"", "r7/7k/4P3/8/8/8/1K6/6R1 w - - 0 1", true, 3, true, "helpFreeWayToPromotion", "g1a1",
         0.1},
        // No enemy piece covers the pawn's way.
        {"", "8/7k/4P3/8/8/8/1K6/6R1 w - - 0 1", true, 2, false, "", "", 0.0},
        {"", "r7/7k/4P3/8/8/8/1K6/6R1 w - - 0 1", true, 1, false, "", "", 0.0},
    };
    for (const StepRow& c : cases) {
        test::expectStepRow(stepHelpFreeWayToPromotion, c);
    }
}

TEST(PreventOppositePiecesProtectionCapture, WeighsAsTheOpponentsCapture) {
    const char* fen = "r6k/8/8/8/8/8/1R3PPP/6K1 w - - 0 1";
    SearchPosition pos(fen, true, 2);
    const MoveProposal threat = *oppositePiecesProtecionCapture(
        *pos.strategy, pos.strategy->enemyPieces, pos.strategy->enemyPiecesAscending,
        pos.strategy->ownPiecesAscending, pos.strategy->ownPieces, "UCI", true, false, nullptr,
        false);
    ASSERT_TRUE(threat.hasMove());
    test::expectStepRow(
        stepPreventOppositePiecesProtectionCapture,
        {"", fen, true, 2, false, "preventOppositePiecesProtectionCapture", "b2b1", threat.weight});
}

TEST(PreventOppositePiecesProtectionCapture, NothingToPreventStillSavesTheHistory) {
    SearchPosition pos("4k3/8/8/8/8/8/8/4K3 w - - 0 1", true, 2);
    pos.strategy->gameRecord.moveHistory = {"e2e4", "e7e5"};
    pos.strategy->savedMoveHistory = {"d2d4"};
    MoveProposal working;
    stepPreventOppositePiecesProtectionCapture(*pos.ctx, working);
    EXPECT_FALSE(working.hasMove());
    EXPECT_EQ(pos.strategy->savedMoveHistory, (std::vector<std::string>{"e2e4", "e7e5"}));
}

}  // namespace
}  // namespace com::brenod::quillmarch
