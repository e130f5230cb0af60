/*
 * Wraps WowChessStrategy::addPiece so a new piece ends with one owner: on success the unique_ptr
 * lets go, and on a throw the board's side lists decide whether the board keeps it or the
 * unique_ptr frees it.
 */
#include "board/piece_adoption.h"

#include <algorithm>

#include "board/chess_piece.h"
#include "board/strategy.h"

namespace com::brenod::quillmarch {

bool listHolds(const PieceList& list, const ChessPiece* piece) {
    return std::find(list.begin(), list.end(), piece) != list.end();
}

bool eraseFromList(PieceList& list, const ChessPiece* piece) {
    auto it = std::find(list.begin(), list.end(), piece);
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}

void adoptPiece(WowChessStrategy& strategy, std::unique_ptr<ChessPiece> piece, bool firstSide,
                const std::string& gameName, int spare, bool limitFlag) {
    // The raw pointer is taken before the call so the lists can still be searched for it after a
    // throw.
    ChessPiece* raw = piece.get();
    try {
        strategy.addPiece(raw, firstSide, gameName, spare, limitFlag);
    } catch (...) {
        BoardRecord* board = strategy.currentBoard();
        const bool owned = board != nullptr && (listHolds(board->firstSidePieces, raw) ||
                                                listHolds(board->secondSidePieces, raw));
        if (owned) {
            (void)piece.release();  // the named board record deletes it
        } else if (board != nullptr) {
            // Only the pointers are erased here; the unique_ptr still holds the piece and frees it
            // as the exception leaves this function.
            eraseFromList(board->allPieces, raw);
            eraseFromList(board->firstSideCopy, raw);
            eraseFromList(board->secondSideCopy, raw);
        }
        throw;
    }
    (void)piece.release();  // the board record owns it now
}

}  // namespace com::brenod::quillmarch
