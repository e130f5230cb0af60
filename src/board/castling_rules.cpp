#include "board/castling_rules.h"

#include <algorithm>
#include <string>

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

std::optional<std::pair<int, int>> coordinateMoveSquares(const std::string& text) {
    // Read in place: the history walk calls this for every recorded move.
    const std::size_t end = std::min(text.find(','), text.size());
    const std::size_t toStart = (end > 2 && text[2] == 'x') ? 3 : 2;
    if (end < toStart + 2) {
        return std::nullopt;
    }
    auto valid = [&](std::size_t at) {
        return text[at] >= 'a' && text[at] <= 'h' && text[at + 1] >= '1' && text[at + 1] <= '8';
    };
    if (!valid(0) || !valid(toStart)) {
        return std::nullopt;
    }
    // squareCode: file * 10 + (8 - rank).
    auto square = [&](std::size_t at) { return (text[at] - 'a') * 10 + ('8' - text[at + 1]); };
    return std::make_pair(square(0), square(toStart));
}

bool isUnmovedCastlingPiece(const ChessPiece& piece) {
    return piece.castlingAllowed && piece.square == piece.startSquare && piece.trialMoves == 0;
}

}  // namespace com::brenod::quillmarch
