#pragma once

#include <string>

#include "board/board_record.h"
#include "board/chess_piece.h"
#include "board/move_proposal.h"

namespace com::brenod::quillmarch {

class WowChessStrategy;

// Piece always captured: a quiet move of an own piece after which an enemy piece has no safe
// option left (safetyScore 0) and an own attacker wins material on it, while the own side
// leaves nothing capturable, the own king stays unattacked, the opponent can still move and has
// no move of prepareOrPerformMate. Nothing is proposed while the game's recent history already
// repeats (isRepeatingMove with an empty text, mode 2).
//
//   ownPieces / ownPiecesAscending      the trapping side (movers and attackers)
//   enemyPieces / enemyPiecesAscending  the side whose piece is to be trapped
//   side, inLookahead                   handed on to prepareOrPerformMate
//   onlyMover       when given, only the own piece on its square moves, and not to a square of
//                   skippedSquares (read only then)
//   onlyVictim      when given, only the enemy piece on its square may be trapped
//   checkFirst      first runs the unrestricted search; a call with it set never proposes
//
// Weight from the trapped piece's value v: v at Skill Level 3; otherwise v - 1, but 1.95 when v
// is below 3. Returns the thread's record named "setPieceAlwaysCaptured", reset on every call;
// move from square and to square without capture mark. A side without its king finds nothing.
MoveProposal* setPieceAlwaysCaptured(WowChessStrategy& strategy, const PieceList& ownPieces,
                                     const PieceList& ownPiecesAscending,
                                     const PieceList& enemyPieces,
                                     const PieceList& enemyPiecesAscending,
                                     const std::string& gameName, bool side, ChessPiece* onlyMover,
                                     const SquareList& skippedSquares, ChessPiece* onlyVictim,
                                     bool inLookahead, bool checkFirst);

}  // namespace com::brenod::quillmarch
