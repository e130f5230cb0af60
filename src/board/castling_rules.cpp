#include "board/castling_rules.h"

#include "board/chess_piece.h"
#include "board/square.h"

namespace com::brenod::quillmarch {

int rookCastleTarget(int rookSquare, int pieceColor, bool onTopSide) {
    if (!isOnBoard(rookSquare)) {
        return -1;
    }
    const int file = rookSquare / 10;
    const int row = rookSquare % 10;
    if ((file != 0 && file != 7) || (pieceColor != 0 && pieceColor != 1)) {
        return rookSquare;
    }
    // White not on top and Black on top is the ordinary board; the other two pairs are the
    // board turned by half a turn.
    const bool ordinary = (pieceColor == 0) != onTopSide;
    int targetFile = 0;
    if (file == 0) {
        targetFile = ordinary ? 3 : 2;  // d or c
    } else {
        targetFile = ordinary ? 5 : 4;  // f or e
    }
    return targetFile * 10 + row;
}

int rookCastleMove(ChessPiece& piece, int rookSquare, bool lookOnly) {
    if (!isOnBoard(piece.currentSquare)) {
        return -1;  // a piece off the board castles nowhere
    }
    const int target = rookCastleTarget(rookSquare, piece.pieceColor, piece.onTopSide);
    // Only a piece standing on the given square moves, and only onto a real castling target:
    // a square off files a and h comes back unchanged and must not teleport the piece there.
    if (!lookOnly && target >= 0 && rookSquare == piece.currentSquare && target != rookSquare) {
        piece.currentSquare = target;
        piece.square = target;
    }
    return target;
}

}  // namespace com::brenod::quillmarch
