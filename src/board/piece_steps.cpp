#include "board/piece_steps.h"

#include "board/chess_piece.h"
#include "board/strategy.h"

namespace com::brenod::quillmarch {

bool seesBoard(const ChessPiece& piece) {
    return piece.strategy != nullptr && piece.strategy->currentBoard() != nullptr;
}

int leastCaptureValue(const ChessPiece& piece, int mode) {
    return (mode >= 1 && mode <= 3) ? 1 : piece.pieceValue;
}

int finishFreeStep(ChessPiece& piece, int step, bool stopAfterOne, bool commit) {
    if (step < 0) {
        return -1;
    }
    if (stopAfterOne && !commit) {
        return step;
    }
    const int oldSquare = piece.currentSquare;
    piece.previousSquare = oldSquare;
    piece.currentSquare = step;
    piece.square = step;
    if (!stopAfterOne) {
        // The second search's result is not used: the caller learns the first step only.
        piece.findFreeStep(oldSquare != 0, step != 0);
    }
    return step;
}

int finishCapture(ChessPiece& piece, int target, int mode) {
    if (target < 0 || mode < 2) {
        return target;
    }
    const int oldSquare = piece.currentSquare;
    piece.previousSquare = oldSquare;
    piece.currentSquare = target;
    piece.square = target;
    if (captureNotifies(mode)) {
        piece.notifyMove(oldSquare, target, true, piece.enPassantSquare);
    }
    return target;
}

}  // namespace com::brenod::quillmarch
