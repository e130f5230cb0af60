#pragma once

#include <memory>
#include <string>

#include "board/board_record.h"

namespace com::brenod::quillmarch {

class ChessPiece;
class WowChessStrategy;

// Hands a freshly built piece to the strategy's addPiece so that exactly one owner holds it
// whatever happens. After a normal return the current board owns the piece (or, when a full
// side list refused it, the piece sits only in allPieces as addPiece leaves it, and nothing
// owns it). When addPiece throws, a piece that reached a side list stays with the board; a
// piece that did not is taken out of allPieces and the side-list copies again and freed, so no
// list is left holding a freed piece. The exception then propagates.
void adoptPiece(WowChessStrategy& strategy, std::unique_ptr<ChessPiece> piece, bool firstSide,
                const std::string& gameName, int spare, bool limitFlag);

// Erases the first entry equal to piece from the list. True when one was found; a list that
// does not hold the piece is left alone.
bool eraseFromList(PieceList& list, const ChessPiece* piece);

// True when the list holds the piece.
bool listHolds(const PieceList& list, const ChessPiece* piece);

}  // namespace com::brenod::quillmarch
