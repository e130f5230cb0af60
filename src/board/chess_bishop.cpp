#include "board/chess_bishop.h"

#include <array>

#include "board/piece_direction_order.h"
#include "board/line_scan.h"

namespace com::brenod::quillmarch {

namespace {

// The four diagonals by number: the capture, target and free-square searches use the first
// table, findFreeStep the second, which swaps the numbers of the two mixed diagonals.
constexpr std::array<Direction, 4> kDiagonals = {{{+1, +1}, {-1, +1}, {+1, -1}, {-1, -1}}};
constexpr std::array<Direction, 4> kFreeStepDiagonals = {{{+1, +1}, {+1, -1}, {-1, +1}, {-1, -1}}};

}  // namespace

ChessBishop::ChessBishop(int square, int color, const std::string& prefix,
                         WowChessStrategy* strategy, const std::string& clientType)
    : ChessPiece(square, pieceName(prefix, square), color, 3, strategy, clientType) {
    initMoveState(square, 3, color, clientType);
    label = pieceName(prefix, square);
}

ChessBishop::~ChessBishop() { clearMoveState(); }

int ChessBishop::findFreeStep(bool stopAfterOne, bool commit) {
    static DirectionOrder directions(5);
    static DirectionOrder distances(9);
    return slideFreeStep(*this, kFreeStepDiagonals, directions, distances, stopAfterOne, commit);
}

// The bishop's moving operations are those of every piece: its squares live in the shared
// fields of the base.
void ChessBishop::moveTo(int target, bool notify, int extra, bool enPassant) {
    ChessPiece::moveTo(target, notify, extra, enPassant);
}

void ChessBishop::stepTo(int square) { ChessPiece::stepTo(square); }

int ChessBishop::stepToThenFreeStep(int square) { return ChessPiece::stepToThenFreeStep(square); }

void ChessBishop::placeOn(int square) { ChessPiece::placeOn(square); }

void ChessBishop::setValue(int newValue) {
    pieceValue = newValue;
    value = newValue;
}

int ChessBishop::findBestCapture(int mode) {
    static DirectionOrder order(5);
    return slideBestCapture(*this, kDiagonals, order, mode);
}

SquareList ChessBishop::targetsWithGain(int /*mode*/) {
    static DirectionOrder order(5);
    return lineTargets(*this, kDiagonals, order.get(strategy));
}

SquareList ChessBishop::reachableTarget(int target) {
    if (!onDiagonal(currentSquare, target) || target == currentSquare) {
        return {};
    }
    const BetweenScan scan = scanBetween(*this, currentSquare, target, true);
    // Only a walk toward a higher file and a higher row is counted; scanCountSum adds these
    // counts up over a board.
    const bool countedDiagonal = target / 10 > currentSquare / 10 && target % 10 > currentSquare % 10;
    if (countedDiagonal && scan.examined > 0) {
        scanCount += scan.examined;
        lastScannedSquare = scan.lastExamined;
    }
    if (!scan.clear) {
        return {};
    }
    return {target};
}

int ChessBishop::castleMove(int, bool, bool) { return -1; }

bool ChessBishop::isCastlingPiece() const { return false; }

SquareList ChessBishop::freeTargets() {
    static DirectionOrder order(5);
    return lineFreeTargets(*this, kDiagonals, order.get(strategy));
}

std::string ChessBishop::typeName() const { return "com.brenod.quillmarch.ChessBishop"; }

int ChessBishop::enPassantTarget(const std::string&) { return -1; }

}  // namespace com::brenod::quillmarch
