/*
 * The candidate helpers read a piece's capture targets and free targets, join them in the asked
 * order and tag each square as a capture or not. A caller then hands a tagged move to
 * makeTrialMove, which lifts the victim and moves the piece through the caller's TrialMoveGuard,
 * so the board returns when that guard ends. Every other function only reads.
 */
#include "heuristics/mate_search_support.h"

#include <algorithm>

#include "board/chess_bishop.h"
#include "board/chess_king.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"
#include "board/notation.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"

namespace com::brenod::quillmarch {

// dynamic_cast of a null pointer gives null, so a null piece counts as no slider.
bool isSlider(const ChessPiece* piece) {
    return dynamic_cast<const ChessQueen*>(piece) != nullptr ||
           dynamic_cast<const ChessRook*>(piece) != nullptr ||
           dynamic_cast<const ChessBishop*>(piece) != nullptr;
}

bool containsSquare(const SquareList& squares, int square) {
    return std::find(squares.begin(), squares.end(), square) != squares.end();
}

std::string moveTextOf(int from, int to, bool capture) {
    return squareToText(from) + (capture ? "x" : "") + squareToText(to);
}

namespace {

// Drops negative entries and keeps the rest in their input order.
void appendOnBoard(SquareList& out, const SquareList& squares) {
    for (int square : squares) {
        if (square >= 0) out.push_back(square);
    }
}

}  // namespace

SquareList capturesThenFreeSquares(ChessPiece& piece) {
    SquareList out;
    appendOnBoard(out, piece.targetsWithGain(1));
    appendOnBoard(out, piece.freeTargets());
    return out;
}

SquareList freeSquaresThenCaptures(ChessPiece& piece) {
    SquareList out;
    appendOnBoard(out, piece.freeTargets());
    appendOnBoard(out, piece.targetsWithGain(1));
    return out;
}

namespace {

// A square found in both the free and the capture lists appears twice, and both copies are tagged
// as captures. Each square costs one linear search of the capture list.
std::vector<CandidateMove> markCaptures(const SquareList& captures, const SquareList& squares) {
    std::vector<CandidateMove> moves;
    moves.reserve(squares.size());
    for (int square : squares) {
        moves.push_back({square, containsSquare(captures, square)});
    }
    return moves;
}

}  // namespace

std::vector<CandidateMove> candidateMovesCapturesFirst(ChessPiece& piece) {
    const SquareList captures = piece.targetsWithGain(1);
    return markCaptures(captures, capturesThenFreeSquares(piece));
}

std::vector<CandidateMove> candidateMovesFreeFirst(ChessPiece& piece) {
    const SquareList captures = piece.targetsWithGain(1);
    return markCaptures(captures, freeSquaresThenCaptures(piece));
}

ChessPiece* makeTrialMove(TrialMoveGuard& trial, WowChessStrategy& strategy, ChessPiece* piece,
                          int target, bool capture) {
    // The victim goes to square -1 before the mover steps onto target, so target is empty when the
    // mover arrives. With capture unset nothing is lifted and null is returned.
    ChessPiece* lifted = nullptr;
    if (capture) {
        lifted = strategy.pieceAt(target);
        // Never lift the mover itself (a stale capture list cannot name its own square).
        if (lifted == piece) lifted = nullptr;
        trial.move(lifted, -1);
    }
    trial.move(piece, target);
    return lifted;
}

int bestGainOf(const PieceList& capturePairs) {
    // Only the front entry is read, so a result whose front is null or missing gives 0.
    return hasVictim(capturePairs) ? capturePairs.front()->exchangeGain : 0;
}

bool hasVictim(const PieceList& capturePairs) {
    return !capturePairs.empty() && capturePairs.front() != nullptr;
}

}  // namespace com::brenod::quillmarch
