#pragma once

#include "board/board_record.h"

namespace com::brenod::quillmarch {

// The orientation rule shared by orientedBoard and the check queries in game mode 1: with c the
// colour of the first piece of the board's first side list and W its firstSideIsWhite (0 or 1),
// the two side lists trade places when flag is set and c != W, or when flag is clear and
// c == W. On every board addPiece builds the first side has colour 1 - W, so this is "swapped
// exactly when flag is set"; a board whose first side list is empty is read that way too, since
// there is no first piece to look at.
bool sidesSwapped(const BoardRecord& board, bool flag);

}  // namespace com::brenod::quillmarch
