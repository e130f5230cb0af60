#pragma once

#include <string>

#include "board/board_record.h"

namespace com::brenod::quillmarch {

class ChessPiece;
class TrialMoveGuard;
class WowChessStrategy;

// The piece stands on the board and can move to the (on-board) square.
bool reachesSquare(ChessPiece* piece, int square);

// Some piece of the list stands on the board and can move to the square.
bool anyReaches(const PieceList& pieces, int square);

// What playing out the line of captures on one target square came to.
struct CaptureLine {
    int balance = 0;              // net material of the line for the own side
    int firstRecapture = -20;     // victim - mover once the enemy recaptured; -20 without it
    int captures = 1;             // captures in the line, 1 to 4
    int lineCounter = 1;          // its parity tells whether the own side moves at the end (even)
    bool singleAttacker = false;  // at most one enemy piece reaches the target after the capture
    int recaptureThreat = 0;      // the opponent's best gain after the own re-recapture
};

// The pieces and lists one weighed capture works with. The capture stands on entry: the victim
// is lifted and the mover stands on target.
struct CaptureLineSetting {
    ChessPiece* mover = nullptr;
    ChessPiece* victim = nullptr;
    int target = -1;
    const PieceList& ownSide;
    const PieceList& enemySide;
    const PieceList& ownSideAscending;
    const PieceList& enemySideAscending;
    ChessPiece* ownKing = nullptr;    // whose safety decides whether the own re-recapture stands
    int ownKingSquare = -1;           // the own side's king square, -1 when it has none
    ChessPiece* enemyKing = nullptr;  // whose safety decides whether an enemy recapture stands
    const std::string& gameName;
};

// Capture-line weighing, part of buildMoveAnalyses: after a capture on the target square, plays
// the enemy's recapture, the own re-recapture and the enemy's second recapture, each by the
// cheapest piece (ascending lists) that can make it without exposing its own king, and returns
// the line's numbers. Every move of the line is recorded in `trial`, so the pieces stay where
// the line ends until the caller restores the guard after examining that position.
CaptureLine weighCaptureLine(WowChessStrategy& strategy, TrialMoveGuard& trial,
                             const CaptureLineSetting& setting);

}  // namespace com::brenod::quillmarch
