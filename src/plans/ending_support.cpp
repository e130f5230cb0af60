/*
 * Shared helpers of the ending plans: a square code splits into file (code / 10) and row (code %
 * 10), two distance measures build on that split, and the safety questions hand off to the attack,
 * exchange, capture and draw analyses. reinstallSideLists is the one helper that rewrites board
 * state, restoring the current board's side lists from its stored copies.
 */
#include "plans/ending_support.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "board/draw_rules.h"
#include "board/legal_moves.h"
#include "board/strategy.h"
#include "heuristics/capture_analysis.h"
#include "heuristics/exchange.h"
#include "heuristics/mate_search_support.h"

namespace com::brenod::quillmarch {

int fileOf(int square) { return square < 0 ? -1 : square / 10; }

int rowOf(int square) { return square < 0 ? -1 : square % 10; }

double straightDistance(int a, int b) {
    const double df = fileOf(a) - fileOf(b);
    const double dr = rowOf(a) - rowOf(b);
    return std::sqrt(df * df + dr * dr);
}

// Unlike straightDistance this never reaches 0: a square to itself gives sqrt(1 + 1) ≈ 1.41. One
// file and four rows apart gives sqrt(2 + 16) ≈ 4.24, against sqrt(17) ≈ 4.12 for
// straightDistance.
double powerDistance(int a, int b) {
    const int df = std::abs(fileOf(a) - fileOf(b));
    const int dr = std::abs(rowOf(a) - rowOf(b));
    return std::sqrt(std::pow(2.0, df) + std::pow(2.0, dr));
}

bool kingAttacked(const ChessPiece* king, const PieceList& attackers) {
    if (!onBoard(king)) {
        return true;
    }
    return firstAttacker(king, attackers) != nullptr;
}

bool bestCaptureNames(const PieceList& pieces, int square) {
    // Pieces off the board are skipped, and the search stops at the first piece whose best capture
    // is the square.
    for (ChessPiece* piece : pieces) {
        if (onBoard(piece) && piece->findBestCapture(1) == square) {
            return true;
        }
    }
    return false;
}

bool ownPieceExposed(const PieceList& own, const PieceList& ownAscending, const PieceList& opponent,
                     const PieceList& opponentAscending) {
    for (ChessPiece* piece : own) {
        if (!onBoard(piece)) {
            continue;
        }
        const ChessPiece* taker =
            exchangeOnSquare(piece, own, ownAscending, opponent, opponentAscending, true);
        // Strictly above 0, so an exchange that comes out even does not count as exposing the
        // piece.
        if (taker != nullptr && taker->exchangeGain > 0) {
            return true;
        }
    }
    return false;
}

bool ownPieceCanBeWon(WowChessStrategy& strategy, const PieceList& ownAscending,
                      const PieceList& opponent, const PieceList& opponentAscending,
                      const std::string& gameName) {
    const PieceList pairs =
        findCapturablePieces(strategy, ownAscending, opponent, opponentAscending, false, false,
                             true, gameName, true, -1);
    return hasVictim(pairs);
}

bool pieceStepDrawsWhileAhead(WowChessStrategy& strategy, const ChessPiece& piece, int square) {
    return drawsWhileAhead(strategy, piece.color, moveTextOf(piece.square, square, false));
}

void reinstallSideLists(WowChessStrategy& strategy, const std::string& gameName) {
    BoardRecord* board = strategy.currentBoard();
    if (board == nullptr) {
        return;
    }
    // Copies, as sortedPieceLists writes its arguments into the board's own lists.
    const PieceList first = board->firstSideCopy;
    const PieceList second = board->secondSideCopy;
    // The lists sortedPieceLists builds land here and are dropped; only its writing of the board's
    // side lists is wanted.
    std::vector<PieceList> unused;
    strategy.sortedPieceLists(unused, gameName, first, second);
}

}  // namespace com::brenod::quillmarch
