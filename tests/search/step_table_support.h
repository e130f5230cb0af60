#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "board/piece_direction_order.h"
#include "board/strategy.h"
#include "search/decision_steps.h"
#include "search_test_support.h"
#include "support/board_snapshot.h"

namespace com::brenod::quillmarch::test {

// The start position, White to move.
inline constexpr const char* kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// One row of a decision step's table: a small position, who moves, the call's Skill Level and
// look-ahead flag, and what the step must propose: its name, move and weight (an empty move:
// nothing). The pieces' search directions are drawn once per process, so where two moves serve
// alike `move` lists both, separated by "|". An empty label shows the FEN in a failure.
struct StepRow {
    const char* label = "";
    const char* fen = "";
    bool white = true;
    int skillLevel = 2;
    bool inLookahead = false;
    const char* name = "";
    const char* move = "";
    double weight = 0.0;
};

// How a table runs its rows.
struct StepTable {
    bool fixedDirections = false;     // the pieces search their directions in the fixed order,
                                      // whatever earlier tests of the process drew
    bool skillLevelInRecord = false;  // the game record's searchSkillLevel is the row's level
    bool recordsMoves = false;        // the step may write its move into the game's history
};

// True when the move is one of the "|"-separated alternatives.
inline bool isOneOf(const std::string& move, const std::string& alternatives) {
    return !move.empty() && ("|" + alternatives + "|").find("|" + move + "|") != std::string::npos;
}

// Runs the step alone on a fresh position of the row, as chooseMove would with deciding set, and
// checks its proposal, the pipeline state the epilogue leaves (deciding cleared, and the move
// made bestProposal when its weight is above 0) and that every piece stands where it stood.
inline void expectStepRow(DecisionStep step, const StepRow& row, const StepTable& table = {}) {
    SCOPED_TRACE(*row.label != '\0' ? row.label : row.fen);
    std::optional<FixedDirectionOrders> fixedOrders;
    SearchPosition pos(row.fen, row.white, row.skillLevel, row.inLookahead);
    if (table.fixedDirections) {
        fixedOrders.emplace();
        pos.strategy->randomIndexOrder = false;
    }
    if (table.skillLevelInRecord) {
        pos.strategy->gameRecord.searchSkillLevel = row.skillLevel;
    }
    BoardSnapshot before = takeBoardSnapshot(*pos.strategy);
    MoveProposal working;
    step(*pos.ctx, working);
    if (*row.move != '\0') {
        EXPECT_TRUE(isOneOf(working.move, row.move)) << working.move;
        EXPECT_EQ(working.name, row.name);
        EXPECT_DOUBLE_EQ(working.weight, row.weight);
        EXPECT_FALSE(pos.strategy->deciding);
        EXPECT_EQ(bestProposal.move, row.weight > 0.0 ? working.move : "");
    } else {
        EXPECT_EQ(working.move, "");
        EXPECT_TRUE(pos.strategy->deciding);
        EXPECT_FALSE(bestProposal.hasMove());
    }
    if (table.recordsMoves) {
        // Only the squares matter then: the step writes its move into the game's history.
        before.moveHistory = pos.strategy->gameRecord.moveHistory;
    }
    EXPECT_TRUE(boardUnchanged(before, *pos.strategy));
}

// Runs each step on the FEN, whose side to move (White) has no king, and again with every list
// emptied; no step may propose a move in either.
inline void expectNothingWithoutKing(std::initializer_list<DecisionStep> steps,
                                     const char* fenWithoutOwnKing) {
    for (const DecisionStep step : steps) {
        SearchPosition noKing(fenWithoutOwnKing, true, 2);
        MoveProposal working;
        step(*noKing.ctx, working);
        EXPECT_FALSE(working.hasMove()) << working.name;

        SearchPosition empty(fenWithoutOwnKing, true, 2);
        empty.strategy->ownPieces.clear();
        empty.strategy->ownPiecesAscending.clear();
        empty.strategy->enemyPieces.clear();
        empty.strategy->enemyPiecesAscending.clear();
        working = MoveProposal();
        step(*empty.ctx, working);
        EXPECT_FALSE(working.hasMove()) << working.name;
    }
}

}  // namespace com::brenod::quillmarch::test
