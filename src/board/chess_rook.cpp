#include "board/chess_rook.h"

#include <array>

#include "board/castling_rules.h"
#include "board/piece_direction_order.h"
#include "board/line_scan.h"

namespace com::brenod::quillmarch {

namespace {

// The rook's four lines by number, the same in every search.
constexpr std::array<Direction, 4> kLines = {{{+1, 0}, {-1, 0}, {0, +1}, {0, -1}}};

}  // namespace

ChessRook::ChessRook(int square, int color, const std::string& prefix, WowChessStrategy* strategy,
                     const std::string& clientType)
    : ChessPiece(square, pieceName(prefix, square), color, 5, strategy, clientType) {
    initMoveState(square, 5, color, clientType);
    label = pieceName(prefix, square);
}

ChessRook::~ChessRook() { clearMoveState(); }

int ChessRook::findFreeStep(bool stopAfterOne, bool commit) {
    static DirectionOrder directions(5);
    static DirectionOrder distances(9);
    return slideFreeStep(*this, kLines, directions, distances, stopAfterOne, commit);
}

void ChessRook::setValue(int newValue) {
    pieceValue = newValue;
    value = newValue;
}

int ChessRook::findBestCapture(int mode) {
    static DirectionOrder order(5);
    return slideBestCapture(*this, kLines, order, mode);
}

SquareList ChessRook::targetsWithGain(int /*mode*/) {
    static DirectionOrder order(5);
    return lineTargets(*this, kLines, order.get(strategy));
}

SquareList ChessRook::reachableTarget(int target) {
    if (!onFileOrRow(currentSquare, target) || target == currentSquare) {
        return {};
    }
    // Toward a higher file or row the check starts next to the target, otherwise next to the
    // rook; lastScannedSquare keeps the last square it examined (never read, kept for tools).
    const bool higher = target > currentSquare;
    const BetweenScan scan = scanBetween(*this, currentSquare, target, higher);
    if (scan.examined > 0) {
        lastScannedSquare = scan.lastExamined;
    }
    if (!scan.clear) {
        return {};
    }
    return {target};
}

int ChessRook::castleMove(int rookSquare, bool lookOnly, bool /*checkPath*/) {
    return rookCastleMove(*this, rookSquare, lookOnly);
}

bool ChessRook::isCastlingPiece() const { return true; }

SquareList ChessRook::freeTargets() {
    static DirectionOrder order(5);
    return lineFreeTargets(*this, kLines, order.get(strategy));
}

std::string ChessRook::typeName() const { return "com.brenod.quillmarch.ChessRook"; }

int ChessRook::enPassantTarget(const std::string&) { return -1; }

}  // namespace com::brenod::quillmarch
