#pragma once

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "board/chess_piece.h"
#include "board/strategy.h"

namespace com::brenod::quillmarch {

// The piece on a square of a fixture's board; fails the test when there is none.
inline ChessPiece* pieceOn(WowChessStrategy& strategy, int square) {
    ChessPiece* piece = strategy.pieceAt(square);
    EXPECT_NE(piece, nullptr) << "no piece on " << square;
    return piece;
}

// A square list in ascending order, for results whose order is a drawn direction order.
inline SquareList sorted(SquareList squares) {
    std::sort(squares.begin(), squares.end());
    return squares;
}

}  // namespace com::brenod::quillmarch
