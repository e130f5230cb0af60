#pragma once

#include <string>

#include "board/board_record.h"
#include "board/move_proposal.h"

namespace com::brenod::quillmarch {

class ChessPiece;
class WowChessStrategy;

// Double attack: a quiet move or a capture of the forking side after which it wins material on
// two enemy pieces at once and no single quiet reply of the target side parries both. Nothing
// is proposed while the forking side already has a profitable capture. The fork is judged by
// the gains the forking side's own capture analysis found right after the move; the analyses
// that follow (the opponent's captures, the replies, the check test) do not change them.
//
//   forkSide / forkSideAscending      the forking side, by value descending (king first) and
//                                     ascending
//   targetSide / targetSideAscending  the side attacked
//   side, inLookahead    handed on to buildMoveAnalyses and prepareOrPerformMate
//   sameTypeAllowed      false: a fork whose first victim (or the opponent's second victim) is
//                        of the mover's own type is refused
//   onlyPiece            when given, only the forking piece standing on its square moves (a piece
//                        off the board finds nothing)
//   firstFound           return the first accepted move and skip the opponent's mate test
//
// Each accepted move must beat the score of the previous one; the record holds the last one
// accepted: move from square, "x" for a capture, to square; weight the smaller value of the two
// victims minus the opponent's gain, at least 1.99 (0.1 at Skill Level 3). Returns the thread's
// record named "attackPieceAndSetMultiple", reset on every call (weight 0.0, empty move when
// nothing is found). Sides without their kings find nothing. Every trial move is taken back.
MoveProposal* attackPieceAndSetMultiple(
    WowChessStrategy& strategy, const PieceList& forkSide, const PieceList& forkSideAscending,
    const PieceList& targetSide, const PieceList& targetSideAscending, const std::string& gameName,
    bool side, bool sameTypeAllowed, bool inLookahead, ChessPiece* onlyPiece, bool firstFound);

// Double attack after a capture: when the own side has no winning capture now, the first
// capture (own pieces in list order, their capture squares in order) of an enemy piece worth at
// least the capturer, which exactly one enemy piece can take back and which is then the
// opponent's only profitable capture, such that after that recapture attackPieceAndSetMultiple
// finds a double attack worth more than the exchange loses. Move from square, "x", to square;
// weight the captured value + the double attack's weight - the capturer's value. Returns the
// thread's record named "attackPieceAndSetMultipleExtended", reset on every call.
MoveProposal* attackPieceAndSetMultipleExtended(
    WowChessStrategy& strategy, const PieceList& ownPieces, const PieceList& ownPiecesAscending,
    const PieceList& enemyPieces, const PieceList& enemyPiecesAscending,
    const std::string& gameName, bool side, bool inLookahead);

}  // namespace com::brenod::quillmarch
