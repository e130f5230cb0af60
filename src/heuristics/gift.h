#pragma once

#include <string>

#include "board/board_record.h"
#include "board/move_proposal.h"

namespace com::brenod::quillmarch {

class WowChessStrategy;

// Gift to catch a bigger piece: a move after which the opponent's best capture is exactly the
// moved piece, only one enemy piece can take it, and after that taking the own side wins more
// than the gift through a capture the taker cannot dodge, or through a check together with a
// double attack or a protector capture. Nothing is proposed while the own side can already win
// material by a capture. Pieces are tried in the order of ownPiecesAscending (kings skipped),
// with withQuietMoves their free squares first, then their captures (captures only otherwise);
// the first candidate that passes is proposed.
//
// Returns the thread's record named "giveGiftToCatchBigger": move from square, "x" for a
// capture, to square; weight from the gain g: g when g <= 0, 1.96 (0.0 when the game record's
// searchSkillLevel is 3) when 0 < g < 3, 3.0 when g >= 3. Every trial move is taken back.
MoveProposal* giveGiftToCatchBigger(WowChessStrategy& strategy, const PieceList& ownPieces,
                                    const PieceList& ownPiecesAscending,
                                    const PieceList& enemyPieces,
                                    const PieceList& enemyPiecesAscending,
                                    const std::string& gameName, bool side, bool withQuietMoves,
                                    bool inLookahead);

}  // namespace com::brenod::quillmarch
