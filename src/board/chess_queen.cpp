#include "board/chess_queen.h"

#include <array>

#include "board/piece_direction_order.h"
#include "board/line_scan.h"

namespace com::brenod::quillmarch {

namespace {

// The queen's eight lines by number: the capture, target and free-square searches use the
// first table, findFreeStep the second, which swaps the numbers of the two mixed diagonals.
constexpr std::array<Direction, 8> kLines = {
    {{+1, +1}, {-1, +1}, {+1, -1}, {-1, -1}, {+1, 0}, {-1, 0}, {0, +1}, {0, -1}}};
constexpr std::array<Direction, 8> kFreeStepLines = {
    {{+1, +1}, {+1, -1}, {-1, +1}, {-1, -1}, {+1, 0}, {-1, 0}, {0, +1}, {0, -1}}};

}  // namespace

ChessQueen::ChessQueen(int square, int color, const std::string& prefix,
                       WowChessStrategy* strategy, const std::string& clientType)
    : ChessPiece(square, pieceName(prefix, square), color, 9, strategy, clientType) {
    initMoveState(square, 9, color, clientType);
    label = pieceName(prefix, square);
}

ChessQueen::~ChessQueen() { clearMoveState(); }

int ChessQueen::findFreeStep(bool stopAfterOne, bool commit) {
    static DirectionOrder directions(9);
    static DirectionOrder distances(9);
    return slideFreeStep(*this, kFreeStepLines, directions, distances, stopAfterOne, commit);
}

void ChessQueen::setValue(int newValue) {
    pieceValue = newValue;
    value = newValue;
}

int ChessQueen::findBestCapture(int mode) {
    static DirectionOrder order(9);
    return slideBestCapture(*this, kLines, order, mode);
}

SquareList ChessQueen::targetsWithGain(int /*mode*/) {
    static DirectionOrder order(9);
    return lineTargets(*this, kLines, order.get(strategy));
}

SquareList ChessQueen::reachableTarget(int target) {
    const bool straight = onFileOrRow(currentSquare, target);
    if ((!straight && !onDiagonal(currentSquare, target)) || target == currentSquare) {
        return {};
    }
    // On a file or row the check starts next to the target toward a higher file or row and
    // next to the queen otherwise; on a diagonal it always starts next to the target.
    // lastScannedSquare (never read) follows the file and row walks and the walk toward a
    // higher file and a higher row only.
    const bool higher = target > currentSquare;
    const BetweenScan scan = scanBetween(*this, currentSquare, target, straight ? higher : true);
    const bool towardHigherBoth =
        target / 10 > currentSquare / 10 && target % 10 > currentSquare % 10;
    if (scan.examined > 0 && (straight || towardHigherBoth)) {
        lastScannedSquare = scan.lastExamined;
    }
    if (!scan.clear) {
        return {};
    }
    return {target};
}

int ChessQueen::castleMove(int, bool, bool) { return -1; }

bool ChessQueen::isCastlingPiece() const { return false; }

SquareList ChessQueen::freeTargets() {
    static DirectionOrder order(9);
    return lineFreeTargets(*this, kLines, order.get(strategy));
}

std::string ChessQueen::typeName() const { return "com.brenod.quillmarch.ChessQueen"; }

int ChessQueen::enPassantTarget(const std::string&) { return -1; }

}  // namespace com::brenod::quillmarch
