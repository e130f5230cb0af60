#include "board/castling_rules.h"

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

}  // namespace com::brenod::quillmarch
