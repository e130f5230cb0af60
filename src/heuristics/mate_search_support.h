#pragma once

#include <string>
#include <vector>

#include "board/board_record.h"
#include "board/chess_king.h"
#include "board/chess_piece.h"

namespace com::brenod::quillmarch {

class TrialMoveGuard;
class WowChessStrategy;

// Small helpers the check and mate heuristics share (check answer, safe check, mate preparation,
// mate in two, forcing capture): finding a side's king, listing a piece's candidate squares,
// building move texts and making one trial move through a TrialMoveGuard.

// True for a queen, a rook or a bishop.
bool isSlider(const ChessPiece* piece);

// True when the square is one of the list's entries.
bool containsSquare(const SquareList& squares, int square);

// The move text from square, "x" when capture is set, to square ("e2e4", "f3xf7").
std::string moveTextOf(int from, int to, bool capture);

// A piece's candidate squares: its captures (targetsWithGain with threshold 1) followed by its
// free squares, or the other way round; negative entries are dropped.
SquareList capturesThenFreeSquares(ChessPiece& piece);
SquareList freeSquaresThenCaptures(ChessPiece& piece);

// One candidate move of a piece: the target square and whether the piece captures there.
struct CandidateMove {
    int target = -1;
    bool capture = false;
};

// The candidate squares of capturesThenFreeSquares or freeSquaresThenCaptures as moves. A move
// captures when its square is among the piece's captures (targetsWithGain with threshold 1),
// read once before the squares are listed.
std::vector<CandidateMove> candidateMovesCapturesFirst(ChessPiece& piece);
std::vector<CandidateMove> candidateMovesFreeFirst(ChessPiece& piece);

// Moves the piece to target on trial: when capture is set the piece standing on target is lifted
// off the board first. Returns the lifted piece or null. The guard puts both back, and notes the
// move as this thread's last trial move while it stands (lastTrialMove in
// board/trial_move_guard.h).
ChessPiece* makeTrialMove(TrialMoveGuard& trial, WowChessStrategy& strategy, ChessPiece* piece,
                          int target, bool capture);

// The best gain of a findCapturablePieces result: the first victim's exchangeGain, 0 when the
// result has no victim.
int bestGainOf(const PieceList& capturePairs);

// True when a findCapturablePieces result names a victim.
bool hasVictim(const PieceList& capturePairs);

}  // namespace com::brenod::quillmarch
