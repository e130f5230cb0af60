#pragma once

// Square codes: file * 10 + row, where row = 8 - rank. a8 is 0, a1 is 7, h8 is 70, h1 is 77,
// and -1 stands for "no square" (a captured or parked piece).

namespace com::brenod::quillmarch {

// True when the code names one of the 64 squares. A negative code is never on the board, even
// though its file and row (computed with C++ truncating division) might both look small.
constexpr bool isOnBoard(int square) { return square >= 0 && square / 10 < 8 && square % 10 < 8; }

// The square of a file (0 = a) and a row (0 = rank 8), or -1 when either lies off the board.
constexpr int makeSquare(int file, int row) {
    return (file >= 0 && file < 8 && row >= 0 && row < 8) ? file * 10 + row : -1;
}

}  // namespace com::brenod::quillmarch
