#pragma once

#include <string>

#include "board/board_record.h"

namespace com::brenod::quillmarch {

class WowChessStrategy;

// Capture analysis: for every victim of one side and every attacker of the other side that
// reaches it, plays the capture and the chain of recaptures on the victim's square on the live
// pieces, keeps each capture that wins material and writes the result into the victims'
// exchange scratch fields (exchangeGain/2/3, their has-flags, captureRecordIndex/2/3,
// exchangeCount). Every piece stands on its own square again when the call returns.
//
// Returns [victim, capturer] pairs (element 2k a victim, 2k + 1 its capturer), victims by
// exchangeGain then exchangeCount, both descending; exactly {nullptr, nullptr} when nothing wins
// material (also for an empty victims list, or when the victims have no king). Callers test for
// more than one pair as size() > 2.
//
//   deeper          play every exchange to its end, also when the victim outvalues the attacker
//   equalValueRule  an even trade counts as a full win when a defender was pinned to its king
//   kingTests       allows the king-safety tests of the capture and the recaptures
//   gameName        not used for the look-ups
//   clearResult     no effect: the result always starts empty
//   skipSquare      a victim on this square is not considered; -1 for none
//
// strategy.analysedPieces, which nothing reads, is emptied on every call and not stored into:
// it can neither grow across searches nor keep a piece that a real move later frees.
PieceList findCapturablePieces(WowChessStrategy& strategy, const PieceList& victims,
                               const PieceList& attackerSide, const PieceList& attackers,
                               bool deeper, bool equalValueRule, bool kingTests,
                               const std::string& gameName, bool clearResult, int skipSquare);

}  // namespace com::brenod::quillmarch
