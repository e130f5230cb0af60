#pragma once

#include <span>

#include "board/chess_piece.h"
#include "board/square.h"

namespace com::brenod::quillmarch {

class DirectionOrder;

// Geometry and move mechanics that the six piece classes share.

// A file step and a row step; a row step of +1 goes one rank toward rank 1.
struct Direction {
    int fileStep = 0;
    int rowStep = 0;
};

// The square df files and dr rows away, or -1 when either the start or the result lies off
// the board. File and row are computed separately and only for a square on the board, so a
// negative code never turns into a neighbour.
constexpr int offsetSquare(int square, int df, int dr) {
    return isOnBoard(square) ? makeSquare(square / 10 + df, square % 10 + dr) : -1;
}

// The square of step number `number` of a step table (number k is table[k - 1]) taken from
// `from`, or -1 for a number outside the table or a square off the board.
int stepSquare(int from, std::span<const Direction> table, int number);

// The searches of the pieces that take a single step (king and knight) over their step table,
// in the order drawn from `order`. For a piece off the board or one that sees no board they
// find nothing and draw no order.

// findFreeStep's step: the first empty square. -1 when none.
int firstEmptyStep(const ChessPiece& piece, std::span<const Direction> table,
                   DirectionOrder& order);

// findBestCapture's square: the first square of the greatest gain that reaches leastValue.
// -1 when none.
int bestStepCapture(const ChessPiece& piece, std::span<const Direction> table,
                    DirectionOrder& order, int leastValue);

// targetsWithGain's squares, unsorted: every step square on the board, or with enemiesOnly
// those of gain 1 or more.
SquareList stepTargets(const ChessPiece& piece, std::span<const Direction> table,
                       DirectionOrder& order, bool enemiesOnly);

// freeTargets' squares, unsorted: the empty step squares.
SquareList emptyStepTargets(const ChessPiece& piece, std::span<const Direction> table,
                            DirectionOrder& order);

// True when the piece has a strategy with a current board to look at. A piece without one
// (built without an owner and not attached yet) sees no board, and its searches find nothing
// rather than taking every square for empty.
bool seesBoard(const ChessPiece& piece);

// The least gain a capture search takes: 1 in modes 1 to 3, the piece's own value otherwise.
int leastCaptureValue(const ChessPiece& piece, int mode);

// The flags of findFreeStep applied to a step the class found (-1: none, nothing changes).
// stopAfterOne without commit only reports; with commit the piece moves there; without
// stopAfterOne it moves and searches once more from the new square (old square != 0,
// new square != 0). The result is always the first step.
int finishFreeStep(ChessPiece& piece, int step, bool stopAfterOne, bool commit);

// The move of findBestCapture onto the capture square found (-1: none, nothing moves).
// Modes below 2 only report; from mode 2 the piece moves there, and in mode 2 and modes 5 and
// above it also notifies (old square, target, true, the piece's enPassantSquare). The captured
// piece is not touched. Returns target.
int finishCapture(ChessPiece& piece, int target, int mode);

// True for the modes in which finishCapture notifies.
constexpr bool captureNotifies(int mode) { return mode == 2 || mode >= 5; }

}  // namespace com::brenod::quillmarch
