#pragma once

#include <string>

#include "board/board_record.h"
#include "board/move_proposal.h"

namespace com::brenod::quillmarch {

class WowChessStrategy;

// A quiet check that leaves the opponent exactly two answers, neither a capture, after one of
// which the side to move can win material by a capture. The check must not repeat the game
// (isRepeatingMove, mode 3) nor leave an own piece to be won. Returns the thread's record named
// "forceCaptureAfterChecking": move from square and to square, weight 1.95 (0.0 when the game
// record's searchSkillLevel is 3); an empty move when no check qualifies or a king is missing.
MoveProposal* forceCaptureAfterChecking(WowChessStrategy& strategy, const PieceList& ownPieces,
                                        const PieceList& ownPiecesAscending,
                                        const PieceList& enemyPieces,
                                        const PieceList& enemyPiecesAscending,
                                        const std::string& gameName, bool side, bool inLookahead);

}  // namespace com::brenod::quillmarch
