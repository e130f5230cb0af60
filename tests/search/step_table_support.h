#pragma once

#include <gtest/gtest.h>

#include <string>

#include "search/decision_steps.h"
#include "search_test_support.h"
#include "support/board_snapshot.h"

namespace com::brenod::quillmarch::test {

// One row of a decision step's table: a small position, the side to move and the Skill Level,
// and what the step must propose (an empty move for nothing).
struct StepCase {
    const char* label;
    const char* fen;
    bool white;
    int skillLevel;
    const char* name;
    const char* move;
    double weight;
};

// Runs the step on a fresh position with the fixed direction order and checks its proposal, the
// pipeline state the epilogue leaves (deciding cleared and bestProposal taken exactly when the
// proposal has a move) and that every piece stands where it stood.
inline void expectStepProposal(DecisionStep step, const StepCase& c) {
    SCOPED_TRACE(c.label);
    SearchPosition pos(c.fen, c.white, c.skillLevel);
    pos.strategy->randomIndexOrder = false;
    const BoardSnapshot before = takeBoardSnapshot(*pos.strategy);
    MoveProposal working;
    step(*pos.ctx, working);
    EXPECT_EQ(working.move, c.move);
    if (working.hasMove()) {
        EXPECT_EQ(working.name, c.name);
        EXPECT_DOUBLE_EQ(working.weight, c.weight);
        EXPECT_FALSE(pos.strategy->deciding);
        if (c.weight > 0.0) {
            EXPECT_EQ(bestProposal.move, c.move);
        }
    } else {
        EXPECT_TRUE(pos.strategy->deciding);
        EXPECT_FALSE(bestProposal.hasMove());
    }
    EXPECT_TRUE(boardUnchanged(before, *pos.strategy));
}

}  // namespace com::brenod::quillmarch::test
