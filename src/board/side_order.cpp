/*
 * Decides whether a board's two side lists trade places, from the first piece's colour,
 * firstSideIsWhite and flag.
 */
#include "board/side_order.h"

#include "board/chess_piece.h"

namespace com::brenod::quillmarch {

bool sidesSwapped(const BoardRecord& board, bool flag) {
    const int w = board.firstSideIsWhite ? 1 : 0;
    const ChessPiece* first =
        board.firstSidePieces.empty() ? nullptr : board.firstSidePieces.front();
    // With no first piece, c is 1 - w, so the result equals flag.
    const int c = first != nullptr ? first->color : 1 - w;
    return flag ? c != w : c == w;
}

}  // namespace com::brenod::quillmarch
