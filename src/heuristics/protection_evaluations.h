#pragma once

#include <cstdint>
#include <string>

#include "board/board_record.h"

namespace com::brenod::quillmarch {

class ChessPiece;
class WowChessStrategy;

// The six measures with which the protector capture (oppositePiecesProtecionCapture) judges a
// move that removes the protector of an enemy piece. Each answers in whole piece values. They
// all take the two sides as value-ordered lists in one order:
//   attackingAscending (A), attacking (B)  the side whose captures are measured
//   defending (C), defendingAscending (D)  the other side
// and use each list by its position. gameName, side and inLookahead are handed on to the
// analyses and heuristics called. A capture list is a findCapturablePieces result ([victim,
// capturer] pairs, or a single null pair). Every trial move is taken back; only the pieces'
// exchange scratch fields and the heuristics' per-thread records change.

// What the first victim V of the capture list is still worth to the attacking side after each
// of V's escapes: V's gain c, lowered to the "primaryWeight" of the attacking side's best
// capture after each escape; 0 as soon as one escape leaves no capture, lets V's square retake
// a piece worth at least V, leaves the attacking king attacked, or leaves the attacking side
// nothing profitable. The result is that value halved (toward zero). Without V, with c below 1,
// for a king or for a V without free squares it is c / 2.
int exchangeWeightForMoves(WowChessStrategy& strategy, const PieceList& captures,
                           const PieceList& attackingAscending, const PieceList& attacking,
                           const PieceList& defending, const PieceList& defendingAscending,
                           const std::string& gameName, bool side, bool inLookahead);

// With the defending king in check by the attacking side: what the attacking side wins after
// the defender's first answer to the check, less what the capture list and the answer (when
// it captures) already give; 0 when that is not positive or the king is not in check.
std::int16_t materialAfterCheckReply(WowChessStrategy& strategy, const PieceList& captures,
                                     const PieceList& attackingAscending,
                                     const PieceList& attacking, const PieceList& defending,
                                     const PieceList& defendingAscending,
                                     const std::string& gameName, bool side, bool inLookahead);

// 8 when the defending king is in check, has at most 6 answers, and after each of them the
// attacking side's promotion pattern still pushes a pawn onto its last row (and its own king
// is not attacked); otherwise 0.
int materialAfterMateThreat(WowChessStrategy& strategy, const PieceList& attackingAscending,
                            const PieceList& attacking, const PieceList& defending,
                            const PieceList& defendingAscending, const std::string& gameName,
                            bool side, bool inLookahead);

// With the defending king in check and at most 6 answers: after each answer the piece walks its
// free squares until one leaves both kings unattacked and two captures for the attacking side;
// the result is the least gain of the second of those captures over the answers, 0 when the
// piece cannot do so after some answer (or is null, or the king is not in check).
int materialAfterCheckingSequence(WowChessStrategy& strategy, ChessPiece* piece,
                                  const PieceList& attackingAscending, const PieceList& attacking,
                                  const PieceList& defending, const PieceList& defendingAscending,
                                  const std::string& gameName, bool side, bool inLookahead);

// A fork of two more valuable pieces by the piece: when it attacks two or more pieces worth
// more than itself, the defending side has no profitable capture (or only the piece itself),
// and another attacking piece also attacks one of those pieces while worth less than it, the
// smallest value gap found; 0 otherwise or for a null piece.
int countHigherValueTargets(WowChessStrategy& strategy, ChessPiece* piece,
                            const PieceList& attackingAscending, const PieceList& attacking,
                            const PieceList& defending, const PieceList& defendingAscending,
                            const std::string& gameName);

// The best exchangeWeightForMoves over the free squares of the capture list's first capturer
// (the capturer stepping away first); 0 when the list has no victim. Never negative.
int bestCaptureOverMoves(WowChessStrategy& strategy, const PieceList& captures,
                         const PieceList& attackingAscending, const PieceList& attacking,
                         const PieceList& defending, const PieceList& defendingAscending,
                         const std::string& gameName, bool side, bool inLookahead);

}  // namespace com::brenod::quillmarch
