#pragma once

#include <gtest/gtest.h>

#include <string>

#include "board/strategy.h"
#include "search/decision_steps.h"
#include "search_test_support.h"
#include "support/board_snapshot.h"

namespace com::brenod::quillmarch::test {

// One row of a decision step's table: a FEN position, who moves, the call's Skill Level and
// look-ahead flag, and the proposal the step must make (an empty move: none). The pieces' search
// directions are drawn once per process, so where two moves serve alike `move` lists both,
// separated by "|".
struct StepCase {
    const char* fen = "";
    bool white = true;
    int skillLevel = 2;
    bool inLookahead = false;
    const char* move = "";
    double weight = 0.0;
};

// Runs the step on the case's position and checks the working proposal (name, move, weight),
// deciding, and that the board stands as it did.
inline void expectStepProposal(DecisionStep step, const char* name, const StepCase& c) {
    SCOPED_TRACE(c.fen);
    SearchPosition pos(c.fen, c.white, c.skillLevel, c.inLookahead);
    const BoardSnapshot before = takeBoardSnapshot(*pos.strategy);
    MoveProposal working;
    step(*pos.ctx, working);
    const std::string expected = c.move;
    if (expected.find('|') == std::string::npos) {
        EXPECT_EQ(working.move, expected);
    } else {
        EXPECT_NE(working.move, "");
        EXPECT_NE(("|" + expected + "|").find("|" + working.move + "|"), std::string::npos)
            << working.move;
    }
    EXPECT_TRUE(boardUnchanged(before, *pos.strategy));
    if (std::string(c.move).empty()) {
        EXPECT_TRUE(pos.strategy->deciding);
        return;
    }
    EXPECT_EQ(working.name, name);
    EXPECT_DOUBLE_EQ(working.weight, c.weight);
    EXPECT_FALSE(pos.strategy->deciding);
}

// One row of a decision step's table: a small position, the side to move and the Skill Level,
// and what the step must propose (an empty move for nothing).
struct StepRow {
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
inline void expectStepRow(DecisionStep step, const StepRow& c) {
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


// One row of a decision step's table: a small position, who moves, the Skill Level and what the
// step is expected to propose (an empty move: nothing). Where the pieces' random direction
// order decides between equal candidates, `move` lists them all, separated by "|".
struct PositionCase {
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
inline void expectStepCase(DecisionStep step, const PositionCase& c) {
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
