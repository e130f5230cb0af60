// Decision steps 32 and 33: the developing move that is recorded at once, and the trap search
// that waits for three stuck enemy pieces.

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

using test::kStartFen;

TEST(StepDefendingOwnKingOrOutBasePosition, DevelopsAndRecordsTheMove) {
    struct Case {
        const char* label;
        const char* fen;
        int skillLevel;
        const char* move;
    };
    const std::vector<Case> cases = {
        // The knight has more safe options on a3 than on b1.
        {"a knight leaves its corner", "1n2k3/8/8/8/8/8/8/1N2K3 w - - 0 1", 0, "b1a3"},
        {"Skill Level 2", "1n2k3/8/8/8/8/8/8/1N2K3 w - - 0 1", 2, "b1a3"},
        {"never at Skill Level 3", "1n2k3/8/8/8/8/8/8/1N2K3 w - - 0 1", 3, ""},
        // a2a3 is the first candidate and no safer: the search ends with it.
        {"the first candidate is no safer", kStartFen, 0, ""},
        // Every knight move leaves the king to the rook; the king itself does not develop.
        {"a pinned piece stays", "4r1k1/8/8/8/8/8/4N3/4K3 w - - 0 1", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const FixedDirectionOrders fixedOrders;
        SearchPosition pos(c.fen, true, c.skillLevel);
        pos.strategy->randomIndexOrder = false;
        const std::vector<std::string> history = pos.strategy->gameRecord.moveHistory;
        BoardSnapshot before = takeBoardSnapshot(*pos.strategy);
        MoveProposal working;
        stepDefendingOwnKingOrOutBasePosition(*pos.ctx, working);
        EXPECT_EQ(working.move, c.move);
        std::vector<std::string> expectedHistory = history;
        if (working.hasMove()) {
            EXPECT_EQ(working.name, "defendingOwnKing_OrOutBasePosition");
            EXPECT_DOUBLE_EQ(working.weight, 0.5);
            EXPECT_EQ(bestProposal.move, c.move);
            // The development move is in the game record before the pipeline goes on.
            expectedHistory.push_back(c.move);
        }
        EXPECT_EQ(pos.strategy->gameRecord.moveHistory, expectedHistory);
        before.moveHistory = pos.strategy->gameRecord.moveHistory;
        EXPECT_TRUE(boardUnchanged(before, *pos.strategy));
    }
}

TEST(StepDefendingOwnKingOrOutBasePosition, SkipNextRecordKeepsTheHistory) {
    const FixedDirectionOrders fixedOrders;
    SearchPosition pos("1n2k3/8/8/8/8/8/8/1N2K3 w - - 0 1", true, 0);
    pos.strategy->randomIndexOrder = false;
    pos.strategy->gameRecord.skipNextRecord = true;
    MoveProposal working;
    stepDefendingOwnKingOrOutBasePosition(*pos.ctx, working);
    EXPECT_EQ(working.move, "b1a3");
    EXPECT_TRUE(pos.strategy->gameRecord.moveHistory.empty());
    EXPECT_FALSE(pos.strategy->gameRecord.skipNextRecord);
}

TEST(StepSetIn2PieceAlwaysCaptured, ProposalOfEachPosition) {
    // The rook on a8, the bishop on b8 and the rook on h8 cannot move.
    const char* threeStuck = "rb4kr/ppp3pp/8/8/8/8/5Q2/4K3 w - - 0 1";
    const std::vector<StepRow> cases = {
        {"two stuck pieces", "rb4k1/ppp3pp/8/8/8/8/5Q2/4K3 w - - 0 1", true, 2, false, "", "", 0.0},
        // The moved piece is also the victim filter, so no enemy piece qualifies as the victim.
        {"three stuck pieces", threeStuck, true, 2, false, "", "", 0.0},
        {"not at Skill Level 0", threeStuck, true, 0, false, "", "", 0.0},
    };
    for (const StepRow& c : cases) {
        expectStepRow(stepSetIn2PieceAlwaysCaptured, c, {.fixedDirections = true});
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
