#pragma once

#include <string>

#include "board/board_record.h"

namespace com::brenod::quillmarch {

class ChessPiece;
class WowChessStrategy;

// Double-attack finder: a free move of the moving side (pieces of movingAscending in order, each
// piece's free squares in order) after which the moved piece attacks the target piece without
// exposing its own king, and which either lets giveGiftToCatchBigger (asked for the target
// side's lists) find a move, or leaves the moved piece, the second piece and the target side no
// profitable exchange (the moved piece not standing on the second piece's square). Returns the
// larger of the gift's weight (truncated) and the exchange gain on the target for the first such
// move; 0 when no move qualifies or the target is null.
//
// The lists are used by position: targetAscending (A), targetSide (B) are the target side,
// moving (C, its king first) and movingAscending (D) the moving side. The answer to a check
// passes them in this order. Every trial move is taken back.
int findDoubleAttack(WowChessStrategy& strategy, ChessPiece* target, ChessPiece* secondPiece,
                     const PieceList& targetAscending, const PieceList& targetSide,
                     const PieceList& moving, const PieceList& movingAscending,
                     const std::string& gameName, bool inLookahead, bool side);

}  // namespace com::brenod::quillmarch
