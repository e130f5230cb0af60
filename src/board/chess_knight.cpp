/*
 * Implements the knight's moves from the eight jumps in kJumps, each a file and row offset, by
 * handing the table and a drawn jump order to the shared step helpers for free steps, captures and
 * target lists. Squares are file times ten plus row, so reachableTarget tests the jump shape from
 * the file and row differences alone. Captures and free steps end in finishCapture and
 * finishFreeStep, which receive the mode and the stopping and commit flags.
 */
#include "board/chess_knight.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "board/castling_rules.h"
#include "board/piece_direction_order.h"
#include "board/piece_steps.h"

namespace com::brenod::quillmarch {

namespace {

// The eight jumps by number (every search uses this numbering; only the drawn order matters).
constexpr std::array<Direction, 8> kJumps = {
    {{+1, -2}, {+2, -1}, {+2, +1}, {+1, +2}, {-1, +2}, {-2, +1}, {-2, -1}, {-1, -2}}};

}  // namespace

ChessKnight::ChessKnight(int square, int color, const std::string& prefix,
                         WowChessStrategy* strategy, const std::string& clientType)
    : ChessPiece(square, pieceName(prefix, square), color, 3, strategy, clientType) {
    initMoveState(square, 3, color, clientType);
    label = pieceName(prefix, square);
}

ChessKnight::~ChessKnight() { clearMoveState(); }

int ChessKnight::findFreeStep(bool stopAfterOne, bool commit) {
    // Static, so one drawn order serves every knight; it is passed to the helper rather than read
    // here.
    static DirectionOrder order(9);
    previousSquare = currentSquare;
    const int step = firstEmptyStep(*this, kJumps, order);
    return finishFreeStep(*this, step, stopAfterOne, commit);
}

void ChessKnight::setValue(int newValue) {
    pieceValue = newValue;
    value = newValue;
}

int ChessKnight::findBestCapture(int mode) {
    static DirectionOrder order(9);
    const int best = bestStepCapture(*this, kJumps, order, leastCaptureValue(*this, mode));
    return finishCapture(*this, best, mode);
}

SquareList ChessKnight::targetsWithGain(int mode) {
    static DirectionOrder order(9);
    // Unlike the other classes the jumps stay in the drawn order.
    return stepTargets(*this, kJumps, order, mode == 1 || mode == 2);
}

SquareList ChessKnight::reachableTarget(int target) {
    if (!isOnBoard(currentSquare) || !isOnBoard(target) || target == currentSquare) {
        return {};
    }
    // From square 11, target 32 gives df 2 and dr 1, which is a jump; target 33 gives 2 and 2,
    // which is not.
    const int df = std::abs(target / 10 - currentSquare / 10);
    const int dr = std::abs(target % 10 - currentSquare % 10);
    if ((df == 2 && dr == 1) || (df == 1 && dr == 2)) {
        return {target};
    }
    return {};
}

int ChessKnight::castleMove(int rookSquare, bool lookOnly, bool /*checkPath*/) {
    // The answer comes from rookCastleMove; checkPath is not passed on.
    return rookCastleMove(*this, rookSquare, lookOnly);
}

bool ChessKnight::isCastlingPiece() const { return false; }

SquareList ChessKnight::freeTargets() {
    static DirectionOrder order(9);
    SquareList result = emptyStepTargets(*this, kJumps, order);
    // Sorted by square number, so the drawn order does not show in this list.
    std::sort(result.begin(), result.end());
    return result;
}

std::string ChessKnight::typeName() const { return "com.brenod.quillmarch.ChessKnight"; }

int ChessKnight::enPassantTarget(const std::string&) { return -1; }

}  // namespace com::brenod::quillmarch
