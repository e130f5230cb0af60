#include "board/trial_move_guard.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

#include "board/chess_piece.h"
#include "board/strategy.h"

namespace com::brenod::quillmarch {

namespace {

// One entry of the thread's note stack, tagged with the guard that pushed it so that a guard
// takes out only its own notes, even when another guard's note came on top of them later.
struct NoteEntry {
    const TrialMoveGuard* owner = nullptr;
    TrialMoveNote note;
};

thread_local std::vector<NoteEntry> noteStack;

}  // namespace

TrialMoveGuard::~TrialMoveGuard() { restore(); }

void TrialMoveGuard::move(ChessPiece* piece, int square) {
    if (piece == nullptr) {
        return;
    }
    // Record first: should placeOn throw, the destructor still restores what was recorded.
    moves_.push_back(Placement{piece, piece->square, piece->getCurrentSquare()});
    ++piece->trialMoves;
    if (square >= 0) {
        TrialMoveNote note{piece, piece->strategy, piece->square, square, 0, 0};
        if (piece->strategy != nullptr) {
            note.historySize = piece->strategy->gameRecord.moveHistory.size();
            note.lineSize = piece->strategy->gameRecord.lookaheadMoves.size();
        }
        noteStack.push_back(NoteEntry{this, note});
        ++notes_;
    }
    piece->placeOn(square);
}

void TrialMoveGuard::restore() noexcept {
    for (auto it = moves_.rbegin(); it != moves_.rend(); ++it) {
        it->piece->placeOn(it->currentSquare);
        // placeOn sets both copies; a piece whose two copies differed before the trial gets
        // its own square field back as well.
        it->piece->square = it->square;
        --it->piece->trialMoves;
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
    if (notes_ > 0) {
        // The own notes are on top when guards nest, as they do; a guard that moved again
        // while an inner one was still open has its notes further down.
        while (notes_ > 0 && !noteStack.empty() && noteStack.back().owner == this) {
            noteStack.pop_back();
            --notes_;
        }
        if (notes_ > 0) {
            std::erase_if(noteStack, [this](const NoteEntry& entry) { return entry.owner == this; });
            notes_ = 0;
        }
    }
}

TrialMoveNote lastTrialMove() {
    return noteStack.empty() ? TrialMoveNote{} : noteStack.back().note;
}

bool isLastTrialMoveOf(const WowChessStrategy& strategy, const ChessPiece* piece) {
    if (piece == nullptr || noteStack.empty()) {
        return false;
    }
    const TrialMoveNote& note = noteStack.back().note;
    return note.piece == piece && note.strategy == &strategy && note.to == piece->square &&
           note.historySize == strategy.gameRecord.moveHistory.size() &&
           note.lineSize == strategy.gameRecord.lookaheadMoves.size();
}

}  // namespace com::brenod::quillmarch
