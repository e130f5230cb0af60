#pragma once

#include <gtest/gtest.h>

#include <string>

#include "board/strategy.h"
#include "search/decision_steps.h"
#include "search_test_support.h"
#include "support/board_snapshot.h"

namespace com::brenod::quillmarch::test {

// One row of a decision step's table: a small position, who moves, the Skill Level and what the
// step is expected to propose (an empty move: nothing). Where the pieces' random direction
// order decides between equal candidates, `move` lists them all, separated by "|".
struct StepCase {
    const char* fen;
    bool white;
    int skillLevel;
    const char* name;
    const char* move;
    double weight;
};

// True when the move is one of the "|"-separated alternatives.
inline bool isOneOf(const std::string& move, const std::string& alternatives) {
    return !move.empty() && ("|" + alternatives + "|").find("|" + move + "|") != std::string::npos;
}

// Runs the step alone on the row's position, as chooseMove would with deciding set, and checks
// the proposal and that every piece stands where it stood.
inline void expectStepCase(DecisionStep step, const StepCase& c) {
    SCOPED_TRACE(c.fen);
    SearchPosition pos(c.fen, c.white, c.skillLevel);
    pos.strategy->gameRecord.searchSkillLevel = c.skillLevel;
    BoardSnapshot before = takeBoardSnapshot(*pos.strategy);
    MoveProposal working;
    step(*pos.ctx, working);
    if (*c.move != '\0') {
        EXPECT_TRUE(isOneOf(working.move, c.move)) << working.move;
        EXPECT_EQ(working.name, c.name);
        EXPECT_DOUBLE_EQ(working.weight, c.weight);
        EXPECT_FALSE(pos.strategy->deciding);
        EXPECT_EQ(bestProposal.move, working.move);
    } else {
        EXPECT_EQ(working.move, "");
        EXPECT_TRUE(pos.strategy->deciding);
    }
    // Only the squares matter here; a step may record moves in the game history.
    before.moveHistory = pos.strategy->gameRecord.moveHistory;
    EXPECT_TRUE(boardUnchanged(before, *pos.strategy));
}

}  // namespace com::brenod::quillmarch::test
