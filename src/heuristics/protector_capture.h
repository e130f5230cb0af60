#pragma once

#include <string>

#include "board/board_record.h"
#include "board/move_proposal.h"

namespace com::brenod::quillmarch {

class ChessPiece;
class WowChessStrategy;

// Protector capture: moves an own bishop, rook, queen or knight (in the order of
// ownPiecesAscending; free squares first, then captures) so that afterwards the own side has a
// capture the opponent cannot parry. Each candidate that leaves the own king unattacked, gives
// the own side a capture and the opponent no capture worth 2 or more is scored by the largest of
// the protection measures (exchangeWeightForMoves, materialAfterCheckReply,
// materialAfterMateThreat, materialAfterCheckingSequence, countHigherValueTargets and, with
// extended, bestCaptureOverMoves while the opponent can trap the own king). The best candidate
// whose score beats the own side's current best capture and the measures of the current
// position is proposed; with extended it must also leave the opponent no mate.
//
//   onlyPiece  when given, only the mover standing on its square is tried
//   extended   adds the sixth measure and the opponent's mate test
//
// Nothing is proposed while the game's recent history already repeats. Returns the thread's
// record named "oppositePiecesProtecionCapture": move from square, "x" for a capture, to square;
// weight max(1.5, score), 0.0 in place of 1.5 when the game record's searchSkillLevel is 3.
// Every trial move is taken back.
MoveProposal* oppositePiecesProtecionCapture(
    WowChessStrategy& strategy, const PieceList& ownPieces, const PieceList& ownPiecesAscending,
    const PieceList& enemyPieces, const PieceList& enemyPiecesAscending,
    const std::string& gameName, bool side, bool inLookahead, ChessPiece* onlyPiece, bool extended);

}  // namespace com::brenod::quillmarch
