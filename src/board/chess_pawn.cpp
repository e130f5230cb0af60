#include "board/chess_pawn.h"

#include <algorithm>

#include "board/castling_rules.h"
#include "board/notation.h"
#include "board/piece_direction_order.h"
#include "board/piece_steps.h"
#include "board/square.h"
#include "board/strategy.h"

namespace com::brenod::quillmarch {

namespace {

// The start square a pawn is given: its own square on row 1 or row 6; otherwise the square of
// its file on its colour's start row (row 6 for White, row 1 for Black); -1 without a file.
int pawnStartSquare(int square, int color) {
    if (isOnBoard(square) && (square % 10 == 1 || square % 10 == 6)) {
        return square;
    }
    if (square >= 0 && square / 10 < 8) {
        return (square / 10) * 10 + (color == 0 ? 6 : 1);
    }
    return -1;
}

}  // namespace

ChessPawn::ChessPawn(int square, int color, const std::string& prefix, WowChessStrategy* strategy,
                     const std::string& clientType, int /*spareSquare*/, int pawnValue)
    : ChessPiece(square, pieceName(prefix, square), color, pawnValue, strategy, clientType) {
    initMoveState(square, pawnValue, color, clientType);
    castlingAllowed = true;
    label = pieceName(prefix, square);
    startSquare = pawnStartSquare(square, color);
}

ChessPawn::~ChessPawn() { clearMoveState(); }

int ChessPawn::forwardRowStep() const { return onTopSide ? 1 : -1; }

int ChessPawn::startRow() const { return onTopSide ? 1 : 6; }

bool ChessPawn::isEmptySquare(int target) const {
    return isOnBoard(target) && occupantOf(target) == nullptr;
}

int ChessPawn::findFreeStep(bool stopAfterOne, bool commit) {
    previousSquare = currentSquare;
    if (!isOnBoard(currentSquare) || !seesBoard(*this)) {
        return -1;
    }
    const int oneAhead = offsetSquare(currentSquare, 0, forwardRowStep());
    int step = -1;
    if (currentSquare % 10 == startRow()) {
        const int twoAhead = offsetSquare(currentSquare, 0, 2 * forwardRowStep());
        if (isEmptySquare(oneAhead) && isEmptySquare(twoAhead)) {
            step = twoAhead;  // the double step is preferred
        } else if (isEmptySquare(oneAhead)) {
            step = oneAhead;
        }
    } else if (isEmptySquare(oneAhead)) {
        step = oneAhead;
    }
    return finishFreeStep(*this, step, stopAfterOne, commit);
}

int ChessPawn::enPassantLanding(int target) const {
    // En passant takes only an enemy pawn standing beside this pawn on the target's file; the
    // pawn lands one row forward of its own row on that file. Anything else is a plain step.
    if (!isOnBoard(currentSquare) || !isOnBoard(target)) {
        return -1;
    }
    const int fileDistance = target / 10 - currentSquare / 10;
    if (fileDistance != 1 && fileDistance != -1) {
        return -1;
    }
    const int capturedSquare = makeSquare(target / 10, currentSquare % 10);
    const ChessPiece* captured = occupantOf(capturedSquare);
    if (dynamic_cast<const ChessPawn*>(captured) == nullptr || captured->color == pieceColor) {
        return -1;
    }
    const int landing = offsetSquare(capturedSquare, 0, forwardRowStep());
    if (landing < 0 || occupantOf(landing) != nullptr) {
        return -1;
    }
    return landing;
}

void ChessPawn::moveTo(int target, bool notify, int /*extra*/, bool enPassant) {
    enPassantSquare = -1;
    const int oldSquare = currentSquare;
    previousSquare = oldSquare;
    if (enPassant) {
        enPassantSquare = enPassantLanding(target);
    }
    // A pawn that reaches the far side of the board (or leaves it) counts 1 again.
    const int startRowOfPawn = startSquare >= 0 ? startSquare % 10 : -1;
    const int targetRow = target >= 0 ? target % 10 : -1;
    if ((startRowOfPawn == 6 && (target < 0 || targetRow == 0 || targetRow == 1)) ||
        (startRowOfPawn == 1 && (targetRow == 6 || targetRow == 7))) {
        pieceValue = 1;
        setBaseValue(1);
    }
    if (notify) {
        notifyMove(oldSquare, target, true, enPassantSquare);
    } else {
        onMoved(oldSquare, target, false);
    }
    const int landing = enPassantSquare >= 0 ? enPassantSquare : target;
    currentSquare = landing;
    square = landing;
}

void ChessPawn::setValue(int newValue) {
    pieceValue = newValue;
    value = newValue;
    if (newValue != 9) {
        keptValue = newValue;
    }
}

int ChessPawn::findBestCapture(int mode) {
    static DirectionOrder order(5);
    enPassantSquare = -1;
    previousSquare = currentSquare;
    if (!isOnBoard(currentSquare) || !seesBoard(*this)) {
        return -1;
    }
    const std::vector<int>& drawn = order.get(strategy);
    if (drawn.empty()) {
        return -1;
    }
    const int left = offsetSquare(currentSquare, -1, forwardRowStep());
    const int right = offsetSquare(currentSquare, +1, forwardRowStep());
    const auto gainAt = [this](int sq) { return sq >= 0 ? gainOf(sq) : -1; };
    int best = -1;
    int bestGain = 0;
    if (mode == 1 || mode == 3) {
        // Number 1 is the diagonal on file - 1 for a top-side pawn and on file + 1 otherwise;
        // 3 and 4 stand for nothing.
        for (int number : drawn) {
            int sq = -1;
            if (number == 1) {
                sq = onTopSide ? left : right;
            } else if (number == 2) {
                sq = onTopSide ? right : left;
            } else {
                continue;
            }
            const int gain = gainAt(sq);
            if (gain >= 1 && gain > bestGain) {
                best = sq;
                bestGain = gain;
            }
        }
    } else {
        if (gainAt(left) >= 1) {
            best = left;
            bestGain = gainAt(left);
        }
        if (gainAt(right) >= 1 && gainAt(right) > bestGain) {
            best = right;
        }
    }
    return finishCapture(*this, best, mode);
}

SquareList ChessPawn::targetsWithGain(int /*mode*/) {
    SquareList result;
    if (!isOnBoard(currentSquare) || !seesBoard(*this)) {
        return result;
    }
    for (int fileStep : {-1, +1}) {
        const int sq = offsetSquare(currentSquare, fileStep, forwardRowStep());
        if (sq >= 0 && gainOf(sq) >= 1) {
            result.push_back(sq);
        }
    }
    std::sort(result.begin(), result.end());
    return result;
}

SquareList ChessPawn::reachableTarget(int target) {
    // The attack geometry follows the pawn's side, like its steps and captures, so that a pawn
    // a position sets up on the other side's second row still attacks forward.
    if (!isOnBoard(currentSquare) || !isOnBoard(target) || target == currentSquare) {
        return {};
    }
    const int df = target / 10 - currentSquare / 10;
    const int dr = target % 10 - currentSquare % 10;
    if ((df == 1 || df == -1) && dr == forwardRowStep()) {
        return {target};
    }
    return {};
}

int ChessPawn::castleMove(int, bool, bool) { return -1; }

bool ChessPawn::isCastlingPiece() const { return false; }

SquareList ChessPawn::freeTargets() {
    static DirectionOrder order(3);
    SquareList result;
    if (!isOnBoard(currentSquare) || !seesBoard(*this)) {
        return result;
    }
    const int oneAhead = offsetSquare(currentSquare, 0, forwardRowStep());
    const int twoAhead = offsetSquare(currentSquare, 0, 2 * forwardRowStep());
    for (int number : order.get(strategy)) {
        if (number == 2 && isEmptySquare(oneAhead)) {
            result.push_back(oneAhead);
        } else if (number == 1 && currentSquare % 10 == startRow() && isEmptySquare(oneAhead) &&
                   isEmptySquare(twoAhead)) {
            result.push_back(twoAhead);
        }
    }
    return result;
}

std::string ChessPawn::typeName() const { return "com.brenod.quillmarch.ChessPawn"; }

int ChessPawn::enPassantTarget(const std::string& lastMoveText) {
    // A castling is no pawn's double step, and its words have no squares to read.
    if (isCastlingText(lastMoveText)) {
        return -1;
    }
    const int from = squareFromMoveText(lastMoveText, true);
    const int to = squareFromMoveText(lastMoveText, false);
    if (!isOnBoard(currentSquare) || !isOnBoard(to) || !seesBoard(*this)) {
        return -1;
    }
    // Only an enemy pawn that has just made a double step beside this pawn can be taken.
    const ChessPiece* mover = strategy->pieceAt(to);
    if (dynamic_cast<const ChessPawn*>(mover) == nullptr || mover->color == pieceColor) {
        return -1;
    }
    if (!isOnBoard(from) || from / 10 != to / 10) {
        return -1;
    }
    const int fileDistance = to / 10 - currentSquare / 10;
    const int rowDistance = to % 10 - from % 10;
    if ((fileDistance != 1 && fileDistance != -1) || (rowDistance != 2 && rowDistance != -2) ||
        to % 10 != currentSquare % 10) {
        return -1;
    }
    const int passedOver = from % 10 < to % 10 ? to - 1 : to + 1;
    // The passed-over square must lie ahead of this pawn: a pawn captures forward only.
    if (passedOver % 10 != currentSquare % 10 + forwardRowStep()) {
        return -1;
    }
    return isEmptySquare(passedOver) ? passedOver : -1;
}

EnPassantCapture enPassantCapture(ChessPiece& piece, const std::string& lastMoveText) {
    EnPassantCapture capture;
    if (dynamic_cast<ChessPawn*>(&piece) == nullptr || piece.captured) {
        return capture;
    }
    // Only a coordinate move can be a double step; notes, castlings and algebraic texts are not
    // read further, so no text of a record can make the pawn's reading throw.
    const auto lastMove = coordinateMoveSquares(lastMoveText);
    if (!lastMove) {
        return capture;
    }
    const int landing =
        piece.enPassantTarget(squareToText(lastMove->first) + squareToText(lastMove->second));
    if (!isOnBoard(landing)) {
        return capture;
    }
    // enPassantTarget has checked that the double-stepped pawn stands on this square.
    capture.landing = landing;
    capture.taken = makeSquare(landing / 10, piece.square % 10);
    return capture;
}

}  // namespace com::brenod::quillmarch
