#include "board/trial_move_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "board/chess_king.h"
#include "board/chess_rook.h"

namespace com::brenod::quillmarch {
namespace {

TEST(TrialMoveGuard, RestoresInReverseOrderOnScopeExit) {
    ChessKing king(47, 0, "KingWhite", nullptr, "UCI");
    ChessRook rook(57, 1, "rookBlack", nullptr, "UCI");
    {
        TrialMoveGuard trial;
        trial.move(&rook, -1);
        trial.move(&king, 57);
        trial.move(&king, 56);  // the same piece twice: it ends where it started
        trial.move(nullptr, 3);
        EXPECT_EQ(trial.pending(), 3u);
        EXPECT_EQ(king.square, 56);
        EXPECT_EQ(rook.square, -1);
    }
    EXPECT_EQ(king.square, 47);
    EXPECT_EQ(king.getCurrentSquare(), 47);
    EXPECT_EQ(rook.square, 57);
}

TEST(TrialMoveGuard, RestoresWhenAnExceptionLeaves) {
    ChessKing king(47, 0, "KingWhite", nullptr, "UCI");
    try {
        TrialMoveGuard trial;
        trial.move(&king, 46);
        throw std::runtime_error("trial failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(king.square, 47);
}

TEST(TrialMoveGuard, ExplicitRestoreAllowsTheNextTrial) {
    ChessKing king(47, 0, "KingWhite", nullptr, "UCI");
    king.square = 40;  // the two square fields differ: both come back as they were
    TrialMoveGuard trial;
    trial.move(&king, 46);
    trial.restore();
    EXPECT_EQ(trial.pending(), 0u);
    EXPECT_EQ(king.square, 40);
    EXPECT_EQ(king.getCurrentSquare(), 47);
    trial.move(&king, 36);
    EXPECT_EQ(king.square, 36);
    trial.restore();
    trial.restore();  // nothing left to restore
    EXPECT_EQ(king.getCurrentSquare(), 47);
}

}  // namespace
}  // namespace com::brenod::quillmarch
