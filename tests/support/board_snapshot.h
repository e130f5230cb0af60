#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/board_record.h"

namespace com::brenod::quillmarch {

class WowChessStrategy;

// A test's record of a position: the current board's piece lists (which objects, in which
// order) with every piece's squares, the strategy's four value-ordered lists and the game's
// move history. Take one before a call and check the board against it afterwards:
//
//     BoardSnapshot before = takeBoardSnapshot(*strategy);
//     castling(*strategy, ...);
//     EXPECT_TRUE(boardUnchanged(before, *strategy));
struct BoardSnapshot {
    // One piece of a list as it stood: the object and both of its square fields.
    struct Entry {
        const ChessPiece* piece = nullptr;
        int square = -1;
        int currentSquare = -1;
    };
    std::vector<Entry> allPieces;
    std::vector<Entry> firstSidePieces;
    std::vector<Entry> secondSidePieces;
    PieceList ownPieces;
    PieceList ownPiecesAscending;
    PieceList enemyPieces;
    PieceList enemyPiecesAscending;
    std::vector<std::string> moveHistory;
};

BoardSnapshot takeBoardSnapshot(const WowChessStrategy& strategy);

// Success when the strategy's board matches the snapshot; otherwise a message naming the first
// list and position that differ.
::testing::AssertionResult boardUnchanged(const BoardSnapshot& before,
                                          const WowChessStrategy& strategy);

}  // namespace com::brenod::quillmarch
