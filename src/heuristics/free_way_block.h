#pragma once

#include <string>

#include "board/board_record.h"
#include "board/move_proposal.h"

namespace com::brenod::quillmarch {

class WowChessStrategy;

// Stops an enemy pawn that would otherwise run to promotion. For each enemy pawn that cannot be
// won now and whose way to the promotion row is free (slideAlongFile), nearest to promotion
// first, it proposes a queen or rook move onto the pawn's file in front of it after which the
// pawn falls, or else a step of the own king strictly closer to the pawn's promotion square.
// The enemy pawns promote on row 0 when side is clear and on row 7 when it is set.
//
// Returns the thread's record named "preventFreeWayToPromotion": move from square and to square
// (no capture mark), weight 2.5 for a pawn within two rows of promotion or for a king step,
// otherwise 1.05 (0.9 with inLookahead); an empty move when nothing qualifies. A heavy-piece
// move far from promotion is only proposed while strategy.deciding is clear. An answer
// reinstalls the current board's side-list copies as its side lists (sortedPieceLists).
// Every piece is back on its square when it returns.
MoveProposal* preventFreeWayToPromotion(WowChessStrategy& strategy,
                                        const PieceList& ownPiecesAscending,
                                        const PieceList& ownPieces, const PieceList& enemyPieces,
                                        const PieceList& enemyPiecesAscending, bool side,
                                        const std::string& gameName, bool inLookahead);

}  // namespace com::brenod::quillmarch
