#pragma once

#include <string>

#include "board/board_record.h"
#include "board/move_proposal.h"

namespace com::brenod::quillmarch {

class WowChessStrategy;

// Promotion pattern: pushes the most advanced pawn of the own side (the first two lists) whose
// way to the last row is open. It proposes the pawn's first capture or its first step forward
// when the move does not give the opponent as much as it can already win and allows no mate
// (prepareOrPerformMate of the opponent weighing 5.0 or more). A blocked pawn whose way an own
// piece can open ends the search with an empty proposal.
//
//   side         set: the pawns advance toward row 0 (White in the normal orientation);
//                clear: toward row 7. It orders the pawns and picks the square ahead.
//   inLookahead  handed on to prepareOrPerformMate
//   oneStepOnly  only pawns one step from promotion are candidates
//
// Weights: the current threat (the opponent's best capture gain now) + 8.0 for a move onto the
// last row, + 1.08 (0.95 at Skill Level 3) otherwise; a capture adds the captured value; the
// threat after the move is taken off. Returns the thread's record named "promotionPattern",
// reset on every call. An empty list or a side without its king finds nothing. Every trial move
// is taken back.
MoveProposal* promotionPattern(WowChessStrategy& strategy, const PieceList& ownPieces,
                               const PieceList& ownPiecesAscending, const PieceList& enemyPieces,
                               const PieceList& enemyPiecesAscending, const std::string& gameName,
                               bool side, bool inLookahead, bool oneStepOnly);

}  // namespace com::brenod::quillmarch
