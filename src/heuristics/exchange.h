#pragma once

#include <string>

#include "board/board_record.h"

namespace com::brenod::quillmarch {

class ChessPiece;
class WowChessStrategy;

// The small analyses most heuristics rest on. They own no state: they move pieces on trial
// through a TrialMoveGuard and always put every piece back before they return. The only lasting
// effects are the scratch fields exchangeGain (of the piece returned by exchangeOnSquare) and
// exchangeCount (of the victim), which the next analysis over the same pieces overwrites.
//
// A piece "reaches" a square when its reachableTarget for that square is not empty; a piece
// standing off the board reaches nothing.

// The first piece of the list, in list order, that reaches the piece's square; null when none
// does, when the list is empty, and when the piece is null or off the board (a lifted king is
// not attacked). With a side's king as the piece this is the check test.
ChessPiece* firstAttacker(const ChessPiece* piece, const PieceList& list);

// Plays out on the live pieces the capture of the victim by the first of `attackers` that reaches
// it, the recapture by `defenders`, a second capture and a second recapture. victimSide and
// attackerSide are the full lists of the two sides (their kings are looked up in them);
// defenders and attackers are the pieces allowed to take part, tried in list order. Returns the
// piece whose exchangeGain now holds the net gain (never above the victim's value), or null when
// no attacker reaches the victim or when the first one that does would leave its own king
// attacked. deeper lets a cheap first attacker's exchange continue past the first recapture.
// Sets the victim's exchangeCount to 0 in every case.
ChessPiece* exchangeOnSquare(ChessPiece* victim, const PieceList& victimSide,
                             const PieceList& defenders, const PieceList& attackerSide,
                             const PieceList& attackers, bool deeper);

// How many of the piece's options leave it without a losing exchange: standing still, each free
// square and each capture. gameName is only handed on to the board look-up.
int safetyScore(WowChessStrategy& strategy, ChessPiece* piece, const PieceList& ownSide,
                const PieceList& ownDefenders, const PieceList& enemySide,
                const PieceList& enemyAttackers, const std::string& gameName);

}  // namespace com::brenod::quillmarch
