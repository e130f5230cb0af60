#pragma once

#include <string>

#include "board/board_record.h"
#include "board/move_proposal.h"

namespace com::brenod::quillmarch {

class WowChessStrategy;

// Looks for a mate within the side to move's next two moves, in this order:
//   direct mate   a checking move that mates at once: move with capture mark, weight 10.0;
//   forced mate   a safe check after which every answer can be mated: move without capture
//                 mark, weight 4.5 (3.0 inside the look-ahead); searched only outside the
//                 look-ahead or below ply 4;
//   mate threat   a quiet move after which some own move mates, the one landing farthest from
//                 the enemy king: move with capture mark, weight 4.5 (2.0 inside the look-ahead);
//                 searched only outside the look-ahead or up to ply 3.
// Empty with fewer than two own pieces, without a safe check, or without a king on either side.
// Returns the thread's record named "performMateInTwo"; every piece is back on its square.
MoveProposal* performMateInTwo(WowChessStrategy& strategy, const PieceList& ownPieces,
                               const PieceList& ownPiecesAscending, const PieceList& enemyPieces,
                               const PieceList& enemyPiecesAscending, const std::string& gameName,
                               bool side, bool inLookahead, int lookaheadPly);

}  // namespace com::brenod::quillmarch
