#pragma once

#include <string>

#include "board/board_record.h"
#include "board/chess_piece.h"

namespace com::brenod::quillmarch {

class WowChessStrategy;

// Small helpers the ending plans' move routines share: square geometry with "off the board"
// folded in, the first piece of a kind, and the safety questions the routines ask after a trial
// placement. None of them moves a piece for good; the analyses they call put every piece back.

// File (code / 10) and row (code % 10) of a square code; -1 for a negative code.
int fileOf(int square);
int rowOf(int square);

// sqrt(dfile^2 + drow^2) between two square codes.
double straightDistance(int a, int b);

// sqrt(2^|dfile| + 2^|drow|) between two square codes: 2.0 for a diagonal neighbour, sqrt(5)
// for two squares apart on a file or rank, so it grows quickly with distance.
double powerDistance(int a, int b);

// The first piece of the list of class Kind, or null.
template <typename Kind>
ChessPiece* firstOfKind(const PieceList& pieces) {
    for (ChessPiece* piece : pieces) {
        if (dynamic_cast<Kind*>(piece) != nullptr) {
            return piece;
        }
    }
    return nullptr;
}

// True when some piece of the list reaches the king's square (the check test); a missing king
// counts as attacked, so a routine never builds on it.
bool kingAttacked(const ChessPiece* king, const PieceList& attackers);

// True when some piece of `pieces` on the board names the square as its best capture
// (findBestCapture in look-only mode).
bool bestCaptureNames(const PieceList& pieces, int square);

// True when for some own piece on the board the exchange on its square (deeper) credits an
// attacker with a gain above 0.
bool ownPieceExposed(const PieceList& own, const PieceList& ownAscending, const PieceList& opponent,
                     const PieceList& opponentAscending);

// True when the capture analysis finds an own piece that the opponent wins.
bool ownPieceCanBeWon(WowChessStrategy& strategy, const PieceList& ownAscending,
                      const PieceList& opponent, const PieceList& opponentAscending,
                      const std::string& gameName);

// The ending plans' one refusal of a draw while ahead, asked of every move a plan chooses (its
// king steps, its pawn pushes and promotions, the heavy piece's placements, the knight's
// approach): true when moving the piece from the square it stands on to `square` ends the game in
// a draw while the piece's side has more material: a stalemate, or a threefold repetition the
// move completes or lets the opponent complete (drawsWhileAhead, board/draw_rules.h). A mate is
// never refused, nor a draw while level or behind. The test plays the move on trial itself, so
// ask it with the piece on its own square, after any trial of the routine is undone. A plan that
// refuses a move goes on to its next choice, as it does for any other refused move.
bool pieceStepDrawsWhileAhead(WowChessStrategy& strategy, const ChessPiece& piece, int square);

// Writes the current board's stored copies of its side lists back as its side lists, as a
// routine does before it hands out a move.
void reinstallSideLists(WowChessStrategy& strategy, const std::string& gameName);

}  // namespace com::brenod::quillmarch
