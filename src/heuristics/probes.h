#pragma once

#include <cstdint>
#include <string>

#include "board/board_record.h"
#include "board/chess_piece.h"

namespace com::brenod::quillmarch {

class WowChessStrategy;

// Square and exchange probes shared by the decision steps, the look-ahead and the heuristics.
// Only bestExchangeOnSquare moves pieces (for a trial, all put back before it returns); the
// others only query. Every out list is emptied first and filled in the order of the list
// searched. A null piece, an empty list or an off-board square means "nothing found".

// The pieces of `pieces` that reach `square`; empty when a piece of the colour of
// colourList's first piece stands on the square, when colourList is empty or the square is off
// the board.
void attackersOfSquare(WowChessStrategy& strategy, PieceList& out, int square,
                       const PieceList& colourList, const PieceList& pieces,
                       const std::string& gameName);

// Does the pawn shelter the king (the first ChessKing of kingList)? Reads the strategy's castled
// flags. A pawn off the board (square -1) or a list without a king never gives true.
bool isKingShelterPawn(WowChessStrategy& strategy, ChessPiece* pawn, const PieceList& kingList);

// Tries every attacker that reaches the victim's square with one recapture, a second capture
// and a second recapture; credits each standing attacker with its gain in exchangeGain and
// counts the winning ones in the victim's exchangeCount. Returns the first credited attacker
// (its exchangeGain overwritten by the best gain found) or null.
ChessPiece* bestExchangeOnSquare(ChessPiece* victim, const PieceList& victimSide,
                                 const PieceList& defenders, const PieceList& attackerSide,
                                 const PieceList& attackers);

// The candidate squares with those not covered along a line by an own queen (the piece's
// colour) first, both groups in their given order. ownSide is not read.
void orderSquaresBySliderCover(WowChessStrategy& strategy, SquareList& out, ChessPiece* piece,
                               const PieceList& ownSide, const SquareList& candidates,
                               const std::string& gameName);
SquareList orderSquaresBySliderCover(WowChessStrategy& strategy, ChessPiece* piece,
                                     const PieceList& ownSide, const SquareList& candidates,
                                     const std::string& gameName);

// The pieces of the list, in list order, that reach the target piece's square; empty for a
// null target or a target off the board.
void collectPiecesReaching(PieceList& out, ChessPiece* target, const PieceList& pieces);
PieceList collectPiecesReaching(ChessPiece* target, const PieceList& pieces);

// collectPiecesReaching over the range [first, last) of a piece list.
void collectPiecesReachingRange(PieceList& out, ChessPiece* target,
                                PieceList::const_iterator first, PieceList::const_iterator last);
PieceList collectPiecesReachingRange(ChessPiece* target, PieceList::const_iterator first,
                                     PieceList::const_iterator last);

// How many pieces of listA can step onto the (empty) square minus how many of listB can.
std::int16_t piecesTargetingSquare(int square, const PieceList& listA, const PieceList& listB);

}  // namespace com::brenod::quillmarch
