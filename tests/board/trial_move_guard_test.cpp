/*
 * TrialMoveGuard moves pieces for a trial and puts them back in reverse order on restore or on
 * scope exit, exceptions included. lastTrialMove reports, per thread, the innermost non-lift move
 * still applied, so nested guards and separate threads are tested for which note is current. A
 * guard can be restored and reused, and it only removes the notes it made itself.
 */
#include "board/trial_move_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "board/chess_king.h"
#include "board/chess_rook.h"

namespace com::brenod::quillmarch {
namespace {

// Four calls but three pending, because the null move is not recorded; undoing in reverse order
// returns the king to 47 even though it moved twice.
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

// The guard's destructor runs while the exception unwinds, before the catch.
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
    // After this line the square field says 40 while getCurrentSquare still gives 47; restore must
    // bring back both values, not copy one into the other.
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

// The note's piece and squares, for one comparison.
struct NoteSquares {
    const ChessPiece* piece = nullptr;
    int from = -1;
    int to = -1;
    // Defaulted equality, a C++20 feature, compares the three fields member by member.
    bool operator==(const NoteSquares&) const = default;
};

NoteSquares noteNow() {
    const TrialMoveNote note = lastTrialMove();
    return {note.piece, note.from, note.to};
}

// Moving to -1 lifts a piece and leaves the note alone; when the inner guard is restored, the
// outer guard's move becomes the note again.
TEST(TrialMoveGuard, NoteNamesTheInnermostMoveStillOnTheBoard) {
    ChessKing king(47, 0, "KingWhite", nullptr, "UCI");
    ChessRook rook(57, 1, "rookBlack", nullptr, "UCI");
    EXPECT_EQ(noteNow(), NoteSquares{});
    {
        TrialMoveGuard outer;
        outer.move(&king, 46);
        EXPECT_EQ(noteNow(), (NoteSquares{&king, 47, 46}));
        {
            TrialMoveGuard inner;
            inner.move(&rook, 56);
            EXPECT_EQ(noteNow(), (NoteSquares{&rook, 57, 56}));
            inner.move(&king, -1);  // a lift is no move of its own
            EXPECT_EQ(noteNow(), (NoteSquares{&rook, 57, 56}));
            inner.restore();
            EXPECT_EQ(noteNow(), (NoteSquares{&king, 47, 46}));
            inner.move(&rook, 55);
            EXPECT_EQ(noteNow(), (NoteSquares{&rook, 57, 55}));
        }
        EXPECT_EQ(noteNow(), (NoteSquares{&king, 47, 46}));
    }
    EXPECT_EQ(noteNow(), NoteSquares{});
}

TEST(TrialMoveGuard, GuardTakesOutOnlyItsOwnNotes) {
    // The outer guard moves again while the inner one is still open: the inner guard's restore
    // leaves the outer guard's newer note on top.
    ChessKing king(47, 0, "KingWhite", nullptr, "UCI");
    ChessRook rook(57, 1, "rookBlack", nullptr, "UCI");
    TrialMoveGuard outer;
    outer.move(&king, 46);
    {
        TrialMoveGuard inner;
        inner.move(&rook, 56);
        outer.move(&king, 45);
        EXPECT_EQ(noteNow(), (NoteSquares{&king, 46, 45}));
    }
    EXPECT_EQ(noteNow(), (NoteSquares{&king, 46, 45}));
    outer.restore();
    EXPECT_EQ(noteNow(), NoteSquares{});
    EXPECT_EQ(king.square, 47);
    EXPECT_EQ(rook.square, 57);
}

// A guard left open on the main thread must be invisible to a worker thread, and the worker's own
// move must not change the main thread's note.
TEST(TrialMoveGuard, NoteBelongsToTheThreadThatMoved) {
    ChessKing king(47, 0, "KingWhite", nullptr, "UCI");
    ChessRook rook(57, 1, "rookBlack", nullptr, "UCI");
    TrialMoveGuard trial;
    trial.move(&king, 46);
    // Starts with a non-empty value so that an empty note read in the worker is an actual result
    // and not the initial value.
    NoteSquares seenByWorker{&king, 0, 0};
    NoteSquares workerOwn;
    std::thread worker([&] {
        seenByWorker = noteNow();
        TrialMoveGuard own;
        own.move(&rook, 56);
        workerOwn = noteNow();
    });
    worker.join();
    EXPECT_EQ(seenByWorker, NoteSquares{});
    EXPECT_EQ(workerOwn, (NoteSquares{&rook, 57, 56}));
    EXPECT_EQ(noteNow(), (NoteSquares{&king, 47, 46}));
}

}  // namespace
}  // namespace com::brenod::quillmarch
