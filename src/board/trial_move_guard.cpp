#include "board/trial_move_guard.h"

#include <cassert>
#include <cstddef>

#include "board/chess_piece.h"

namespace com::brenod::quillmarch {

TrialMoveGuard::~TrialMoveGuard() { restore(); }

void TrialMoveGuard::move(ChessPiece* piece, int square) {
    if (piece == nullptr) {
        return;
    }
    // Record first: should placeOn throw, the destructor still restores what was recorded.
    moves_.push_back(Placement{piece, piece->square, piece->getCurrentSquare()});
    piece->placeOn(square);
}

void TrialMoveGuard::restore() noexcept {
    for (auto it = moves_.rbegin(); it != moves_.rend(); ++it) {
        it->piece->placeOn(it->currentSquare);
        // placeOn sets both copies; a piece whose two copies differed before the trial gets
        // its own square field back as well.
        it->piece->square = it->square;
    }
#ifndef NDEBUG
    // Every piece stands where its first recorded move found it.
    for (std::size_t i = 0; i < moves_.size(); ++i) {
        bool firstOfPiece = true;
        for (std::size_t j = 0; j < i; ++j) {
            firstOfPiece = firstOfPiece && moves_[j].piece != moves_[i].piece;
        }
        assert(!firstOfPiece || (moves_[i].piece->square == moves_[i].square &&
                                 moves_[i].piece->getCurrentSquare() == moves_[i].currentSquare));
    }
#endif
    moves_.clear();
}

}  // namespace com::brenod::quillmarch
