// Decision steps 12 to 14: the counter-attack after a losing block defence, the attack on a
// piece that cannot escape and the protector capture.

#include <gtest/gtest.h>

#include <string>

#include "board/strategy.h"
#include "search/decision_steps.h"
#include "search/search_globals.h"
#include "search_test_support.h"
#include "step_table_support.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

using test::expectStepRow;
using test::SearchPosition;
using test::StepRow;

using test::kStartFen;

// The black queen threatens the knight on d6 and White's block defence f5f4 loses it; the
// knight on b8 can hit the queen from d7 instead.
constexpr const char* kCounter = "1N5K/k7/3N4/2q1pP2/8/8/8/8 w - - 0 1";

TEST(StepAttackOppositePieceByCapture, Table) {
    const struct {
        const char* detail;
        double secondaryWeight;
        bool deciding;
        int searchSkillLevel;
        const char* move;
        double weight;
    } cases[] = {
        {"blockf5f4", 3.0, false, 2, "b8d7", 9.8},  // queen 9 + bonus 1 - 0.2
        {"blockf5f4", 2.01, false, 2, "b8d7", 9.8},
        {"blockf5f4", 2.0, false, 2, "", 0.0},  // the defence lost too little
        {"none", 3.0, true, 3, "b8d7", 9.8},
        {"e1e2", 3.0, false, 2, "", 0.0},  // no block defence
        {"", 3.0, false, 2, "", 0.0},      // deciding clear and no detail: the step is skipped
        {"", 3.0, true, 2, "", 0.0},       // the source text is the move, which holds no block
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.detail) + " " + std::to_string(c.secondaryWeight));
        SearchPosition pos(kCounter, true, 2);
        pos.strategy->gameRecord.searchSkillLevel = c.searchSkillLevel;
        bestProposal = MoveProposal("captureOrDefendPieces");
        bestProposal.move = "f5f4";
        bestProposal.weight = 3.0;
        bestProposal.detail = c.detail;
        bestProposal.secondaryWeight = c.secondaryWeight;
        pos.strategy->deciding = c.deciding;
        const BoardSnapshot before = takeBoardSnapshot(*pos.strategy);
        MoveProposal working;
        stepAttackOppositePieceByCapture(*pos.ctx, working);
        EXPECT_EQ(working.move, c.move);
        if (*c.move != '\0') {
            EXPECT_EQ(working.name, "attackOppositePieceByCapture");
            EXPECT_DOUBLE_EQ(working.weight, c.weight);
            EXPECT_EQ(bestProposal.move, c.move);
        } else {
            EXPECT_EQ(bestProposal.move, "f5f4");
        }
        EXPECT_TRUE(boardUnchanged(before, *pos.strategy));
    }
}

TEST(StepAttackOppositePieceByCapture, FollowsTheBlockDefenceOfStepSix) {
    SearchPosition pos(kCounter, true, 2);
    MoveProposal working;
    stepCaptureOrDefendPieces(*pos.ctx, working);
    ASSERT_EQ(bestProposal.detail.rfind("block", 0), 0u) << bestProposal.detail;
    ASSERT_FALSE(pos.strategy->deciding);
    working = MoveProposal();
    stepAttackOppositePieceByCapture(*pos.ctx, working);
    EXPECT_EQ(bestProposal.name, "attackOppositePieceByCapture");
    EXPECT_EQ(bestProposal.move, "b8d7");
}

TEST(StepAttackOppositePieceByCapture, ThePipelineLetsTheCounterAttackReplaceTheBlock) {
    auto strategy = strategyFromFen(kCounter, FenBoard::Normal);  // as the front end sets up
    const MoveProposal chosen =
        strategy->chooseMove("", "UCI", "", 2, true, false, false, 0, 1, false, 1000, 0);
    EXPECT_EQ(chosen.name, "attackOppositePieceByCapture");
    EXPECT_EQ(chosen.move, "b8d7");
    EXPECT_DOUBLE_EQ(chosen.weight, 9.8);
}

TEST(StepAttackProtectingPiece, Table) {
    const StepRow cases[] = {
        // The knight hits the c7 pawn, which has no square to go to: the pawn's gain.
        {"", "r1b1k2r/ppppqppp/2n2n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQK2R w KQkq - 0 6", true, 2,
         false, "attackProtectingPiece", "c3b5", 1.0},
        // A check from b6 counts as a threat on the king; the least gain over its flights stays
        // under the base weight.
        {"", "2k3N1/7p/r5P1/8/8/8/8/1K6 b - - 0 1", false, 2, false, "attackProtectingPiece",
         "a6b6", 1.77},
        // The knight can always flee: nothing.
        {"", "4k3/8/8/3n4/8/8/8/R3K3 w - - 0 1", true, 2, false, "", "", 0.0},
        {"", "2k3N1/7p/r5P1/8/8/8/8/1K6 b - - 0 1", false, 1, false, "", "", 0.0},
        {"", kStartFen, true, 2, false, "", "", 0.0},
    };
    for (const StepRow& c : cases) {
        expectStepRow(stepAttackProtectingPiece, c, {.skillLevelInRecord = true});
    }
}

TEST(StepAttackProtectingPiece, SkillLevelThreeDropsTheBaseWeight) {
    SearchPosition pos("2k3N1/7p/r5P1/8/8/8/8/1K6 b - - 0 1", false, 3, true);
    pos.strategy->gameRecord.searchSkillLevel = 3;
    MoveProposal working;
    stepAttackProtectingPiece(*pos.ctx, working);
    EXPECT_EQ(working.move, "a6b6");
    EXPECT_DOUBLE_EQ(working.weight, 0.9);  // the least gain over the flights, 1, less 0.1
}

TEST(StepOppositePiecesProtectionCapture, Table) {
    const StepRow cases[] = {
        {"", "rnbqkbnr/ppp2ppp/8/3pp3/4P3/2N2Q2/PPPP1PPP/R1B1KBNR w KQkq - 0 3", true, 2, false,
         "oppositePiecesProtecionCapture", "f1b5", 3.0},
        {"", "7K/5p2/8/8/5k2/8/1N6/3R4 w - - 0 1", true, 2, false, "oppositePiecesProtecionCapture",
         "b2d3", 5.0},
        {"", "7K/5p2/8/8/5k2/8/1N6/3R4 w - - 0 1", true, 1, false, "", "", 0.0},
        {"", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", true, 2, false, "", "", 0.0},
    };
    for (const StepRow& c : cases) {
        expectStepRow(stepOppositePiecesProtectionCapture, c, {.skillLevelInRecord = true});
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
