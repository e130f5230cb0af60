/*
 * Runs the single-step searches of king and knight over a step table, in the order a
 * DirectionOrder hands out, and applies the found square to the piece. Each search first checks
 * that the piece is on the board and sees a board, then walks the order's numbers, turns each into
 * a square with stepSquare and keeps the squares that pass its test. finishFreeStep and
 * finishCapture then move the piece as the flags or mode ask.
 */
#include "board/piece_steps.h"

#include "board/chess_piece.h"
#include "board/piece_direction_order.h"
#include "board/strategy.h"

namespace com::brenod::quillmarch {

bool seesBoard(const ChessPiece& piece) {
    return piece.strategy != nullptr && piece.strategy->currentBoard() != nullptr;
}

int leastCaptureValue(const ChessPiece& piece, int mode) {
    return (mode >= 1 && mode <= 3) ? 1 : piece.pieceValue;
}

int stepSquare(int from, std::span<const Direction> table, int number) {
    // Step numbers count from 1, so number 1 reads table[0]; 0 or a number past the end of the
    // table gives -1.
    if (number < 1 || number > static_cast<int>(table.size())) {
        return -1;
    }
    const Direction& d = table[static_cast<std::size_t>(number - 1)];
    return offsetSquare(from, d.fileStep, d.rowStep);
}

int firstEmptyStep(const ChessPiece& piece, std::span<const Direction> table,
                   DirectionOrder& order) {
    if (!isOnBoard(piece.currentSquare) || !seesBoard(piece)) {
        return -1;
    }
    for (int number : order.get(piece.strategy)) {
        const int sq = stepSquare(piece.currentSquare, table, number);
        if (sq >= 0 && piece.occupantOf(sq) == nullptr) {
            return sq;
        }
    }
    return -1;
}

int bestStepCapture(const ChessPiece& piece, std::span<const Direction> table,
                    DirectionOrder& order, int leastValue) {
    if (!isOnBoard(piece.currentSquare) || !seesBoard(piece)) {
        return -1;
    }
    int best = -1;
    int bestGain = 0;
    for (int number : order.get(piece.strategy)) {
        const int sq = stepSquare(piece.currentSquare, table, number);
        if (sq < 0) {
            continue;
        }
        const int gain = piece.gainOf(sq);
        // Strictly greater keeps the earliest square of a tie in the drawn order: with gains 3, 5,
        // 5 the first 5 wins. The best < 0 test lets the first square that reaches leastValue in
        // even when its gain is 0 or less.
        if (gain >= leastValue && (best < 0 || gain > bestGain)) {
            best = sq;
            bestGain = gain;
        }
    }
    return best;
}

SquareList stepTargets(const ChessPiece& piece, std::span<const Direction> table,
                       DirectionOrder& order, bool enemiesOnly) {
    SquareList result;
    if (!isOnBoard(piece.currentSquare) || !seesBoard(piece)) {
        return result;
    }
    for (int number : order.get(piece.strategy)) {
        const int sq = stepSquare(piece.currentSquare, table, number);
        // With enemiesOnly, squares of gain 0 or less are left out.
        if (sq >= 0 && (!enemiesOnly || piece.gainOf(sq) >= 1)) {
            result.push_back(sq);
        }
    }
    return result;
}

SquareList emptyStepTargets(const ChessPiece& piece, std::span<const Direction> table,
                            DirectionOrder& order) {
    SquareList result;
    if (!isOnBoard(piece.currentSquare) || !seesBoard(piece)) {
        return result;
    }
    for (int number : order.get(piece.strategy)) {
        const int sq = stepSquare(piece.currentSquare, table, number);
        if (sq >= 0 && piece.occupantOf(sq) == nullptr) {
            result.push_back(sq);
        }
    }
    return result;
}

int finishFreeStep(ChessPiece& piece, int step, bool stopAfterOne, bool commit) {
    if (step < 0) {
        return -1;
    }
    // Reporting only: the piece stays where it is and no second search runs.
    if (stopAfterOne && !commit) {
        return step;
    }
    const int oldSquare = piece.currentSquare;
    // All three square fields are set, so both the piece's own position and pieceAt's look-up by
    // square see the move.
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
