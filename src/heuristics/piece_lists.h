#pragma once

#include "board/board_record.h"

namespace com::brenod::quillmarch {

// True when the side of ownSide has no move by its own rules; ownSide holds the side's king.
bool hasNoLegalMove(const PieceList& ownSide, const PieceList& enemySide);

}  // namespace com::brenod::quillmarch
