#pragma once

#include <cstddef>
#include <vector>

namespace com::brenod::quillmarch {

class ChessPiece;
class WowChessStrategy;

// TrialMoveGuard is the one way to move pieces on trial. Each move() records the piece and the
// square it stood on before placing it on the new square with placeOn(); restore() and the
// destructor put every recorded piece back, in reverse order, so that a piece moved twice (or a
// piece lifted and another put on its square) ends exactly where it started, on every return
// path and when an exception leaves the scope.
//
//     TrialMoveGuard trial;
//     trial.move(victim, -1);            // lift the captured piece
//     trial.move(king, victimSquare);    // put the king in its place
//     ... ask the attack questions ...
//     // leaving the scope puts the king back, then the victim
//
// The guard only restores squares (square and currentSquare, as placeOn sets them); it does not
// touch previousSquare, which placeOn leaves alone too. Each recorded move counts in the piece's
// trialMoves until it is taken back, so that a king or rook a trial moved away and back has no
// castling right while the trial lasts. It neither owns nor frees the pieces it
// records, and the pieces must outlive it. Null pieces are ignored. Debug builds assert that
// every recorded piece is back on its square after a restore.
//
// Every move onto a square is also written into this thread's trial-move note (below), and taken
// out of it again when the guard puts the piece back. A guard is used on the thread that made it.
class TrialMoveGuard {
public:
    TrialMoveGuard() = default;
    TrialMoveGuard(const TrialMoveGuard&) = delete;
    TrialMoveGuard& operator=(const TrialMoveGuard&) = delete;
    TrialMoveGuard(TrialMoveGuard&&) = delete;
    TrialMoveGuard& operator=(TrialMoveGuard&&) = delete;
    ~TrialMoveGuard();

    // Records the piece and its squares, then places it on square (-1 lifts it off the board).
    void move(ChessPiece* piece, int square);

    // Puts every recorded piece back now, last move first, and forgets them; the guard can be
    // used again for the next trial. Calling it with nothing recorded does nothing.
    void restore() noexcept;

    // Number of moves recorded and not yet restored.
    std::size_t pending() const { return moves_.size(); }

private:
    struct Placement {
        ChessPiece* piece = nullptr;
        int square = -1;         // the piece's square field before the move
        int currentSquare = -1;  // its move-logic copy before the move
    };
    std::vector<Placement> moves_;
    std::size_t notes_ = 0;  // entries this guard has on the thread's note stack
};

// The innermost trial move still on the board on this thread: the piece and the squares it moved
// between. A trial move leaves no trace in the game record, so this note is the only place where
// a pawn's double step made on trial can be seen (the check answer needs it for en passant).
// Every TrialMoveGuard::move onto a square pushes a note; lifting a piece off the board (square
// -1) is no move of its own and pushes none, so the capturing piece's move stays the last one.
// Restoring the guard takes its notes out, so after an undo the note is the move below it again,
// or empty when no trial move is left on the board. The note is thread_local: the look-ahead's
// worker threads make trial moves on their own boards at the same time.
//
// A move recorded in the game record after the trial move is newer than the note, so the note
// also keeps the piece's strategy and the record's lengths at the time of the move.
struct TrialMoveNote {
    const ChessPiece* piece = nullptr;           // compared, never dereferenced
    const WowChessStrategy* strategy = nullptr;  // the piece's strategy; compared only
    int from = -1;
    int to = -1;
    std::size_t historySize = 0;  // moveHistory's length when the move was made
    std::size_t lineSize = 0;     // lookaheadMoves's length then
};

// This thread's note: an empty one (null piece) when no trial move is on the board.
TrialMoveNote lastTrialMove();

// True when the note can still be the last move made on the strategy's board and names this
// piece's arrival on the square it stands on now: the piece's strategy is this one and no move
// has been recorded since (the game's history and the look-ahead's line have the lengths they
// had).
bool isLastTrialMoveOf(const WowChessStrategy& strategy, const ChessPiece* piece);

}  // namespace com::brenod::quillmarch
