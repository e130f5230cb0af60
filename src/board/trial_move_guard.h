#pragma once

#include <cstddef>
#include <vector>

namespace com::brenod::quillmarch {

class ChessPiece;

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
// touch previousSquare, which placeOn leaves alone too. It neither owns nor frees the pieces it
// records, and the pieces must outlive it. Null pieces are ignored. Debug builds assert that
// every recorded piece is back on its square after a restore.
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
};

}  // namespace com::brenod::quillmarch
