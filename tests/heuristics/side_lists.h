#pragma once

#include <algorithm>
#include <string>

#include "board/board_record.h"
#include "board/chess_piece.h"
#include "board/strategy.h"

namespace com::brenod::quillmarch::test {

// One colour's pieces of a test position as the heuristics take them: by value descending (king
// first) and by value ascending, equal values by the lower square first.
struct SideLists {
    PieceList descending;
    PieceList ascending;
};

// The pieces of the given colour (0 white, 1 black) on the strategy's current board.
inline SideLists sideListsOf(const WowChessStrategy& strategy, int colour) {
    SideLists lists;
    for (ChessPiece* piece : strategy.currentBoard()->allPieces) {
        if (piece != nullptr && piece->color == colour) lists.descending.push_back(piece);
    }
    lists.ascending = lists.descending;
    std::sort(lists.descending.begin(), lists.descending.end(),
              [](const ChessPiece* a, const ChessPiece* b) {
                  return a->value != b->value ? a->value > b->value : a->square < b->square;
              });
    std::sort(lists.ascending.begin(), lists.ascending.end(),
              [](const ChessPiece* a, const ChessPiece* b) {
                  return a->value != b->value ? a->value < b->value : a->square < b->square;
              });
    return lists;
}

// The square code of a square text such as "e4" (file * 10 + 8 - rank).
inline int sq(const std::string& text) { return (text[0] - 'a') * 10 + ('8' - text[1]); }

}  // namespace com::brenod::quillmarch::test
