// Putting pieces on the current board, finding them by square and switching boards.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/chess_knight.h"
#include "board/chess_pawn.h"
#include "board/strategy.h"

namespace com::brenod::quillmarch {
namespace {

// Allocates a knight of the given colour on the given square; colour 0 gets the first name string,
// any other colour the second. The caller owns the pointer until a strategy takes it.
ChessPiece* knightOn(int square, int color) {
    return new ChessKnight(square, color, color == 0 ? "NknightWhite" : "nknightBlack", nullptr,
                           "UCI");
}

TEST(AddPiece, SideListLimit) {
    // Runs the same fill with the limit flag on and off. With it on, a seventeenth first-side
    // piece still joins allPieces and is found by pieceAt, but the side list and its count stop at
    // 16.
    for (bool limitFlag : {true, false}) {
        WowChessStrategy strategy;
        strategy.newGame("UCI");
        for (int i = 0; i < 16; ++i) {
            // The squares are i / 2 * 10 + i % 2, two per row in columns 0 and 1: i = 0 gives 0, i
            // = 5 gives 21 and i = 15 gives 71, so the 16 squares are distinct and none is 33.
            strategy.addPiece(knightOn(i / 2 * 10 + i % 2, 1), true, "UCI", 0, limitFlag);
        }
        std::unique_ptr<ChessPiece> extra(knightOn(33, 1));
        strategy.addPiece(extra.get(), true, "UCI", 0, limitFlag);
        const BoardRecord* board = strategy.currentBoard();
        EXPECT_EQ(board->allPieces.size(), 17u);
        EXPECT_EQ(board->allPieces.back(), extra.get());
        EXPECT_EQ(strategy.pieceAt(33), extra.get());
        // Only first-side pieces were added, so the second list stays empty while the copy matches
        // the first list in both modes.
        EXPECT_TRUE(board->secondSidePieces.empty());
        EXPECT_EQ(board->firstSideCopy, board->firstSidePieces);
        if (limitFlag) {
            EXPECT_EQ(board->firstSidePieces.size(), 16u);
            EXPECT_EQ(board->firstSideCount, 16);
            // Refused by the side list, the piece stays ours: the board must not delete it.
        } else {
            EXPECT_EQ(board->firstSidePieces.size(), 17u);
            EXPECT_EQ(board->firstSideCount, 17);
            extra.release();  // the board's side list owns it now
        }
    }
}

TEST(AddPiece, FirstSideIsWhiteOnlyForAWhiteFirstSidePiece) {
    struct Case {
        int color;
        bool firstSide;
        bool firstSideIsWhite;
    };
    // Only a colour-0 piece added to the first side turns the flag on; a colour-0 piece on the
    // second side leaves it off.
    for (const Case& c : std::vector<Case>{{0, true, true}, {1, true, false}, {0, false, false},
                                           {1, false, false}}) {
        WowChessStrategy strategy;
        strategy.newGame("UCI");
        strategy.addPiece(knightOn(34, c.color), c.firstSide, "UCI", 0, true);
        EXPECT_EQ(strategy.firstSideIsWhite(), c.firstSideIsWhite)
            << c.color << " " << c.firstSide;
        // The flag is never cleared by a later black piece.
        strategy.addPiece(knightOn(35, 1), true, "UCI", 0, true);
        EXPECT_EQ(strategy.firstSideIsWhite(), c.firstSideIsWhite);
    }
}

TEST(AddPiece, SetsTheTopSideFromTheSide) {
    WowChessStrategy strategy;
    strategy.newGame("UCI");
    ChessPiece* first = knightOn(47, 1);  // constructed off the start rows
    ChessPiece* second = knightOn(0, 0);  // constructed on a start row
    strategy.addPiece(first, true, "UCI", 0, true);
    strategy.addPiece(second, false, "UCI", 0, true);
    // The side argument decides the top-side flags, not the square: the piece built on 47 ends on
    // top and the one built on 0 does not.
    EXPECT_TRUE(first->topSide && first->onTopSide);
    EXPECT_FALSE(second->topSide || second->onTopSide);
    EXPECT_EQ(strategy.firstSidePieces(), PieceList{first});
    EXPECT_EQ(strategy.secondSidePieces(), PieceList{second});
}

TEST(AddPiece, LimitFlagEmptiesTheGameRecord) {
    for (bool limitFlag : {true, false}) {
        WowChessStrategy strategy;
        strategy.newGame("UCI");
        strategy.gameRecord.moveHistory = {"e2e4", "e7e5", "g1f3"};
        strategy.gameRecord.moveNotes = {"a", "b", "c"};
        strategy.gameRecord.moveCount = 3;
        // With the limit flag on, adding a piece empties the move history and notes and resets the
        // count to zero; with it off, the three recorded moves stay.
        strategy.addPiece(knightOn(34, 0), false, "UCI", 0, limitFlag);
        EXPECT_EQ(strategy.gameRecord.moveHistory.empty(), limitFlag);
        EXPECT_EQ(strategy.gameRecord.moveNotes.empty(), limitFlag);
        EXPECT_EQ(strategy.gameRecord.moveCount, limitFlag ? 0 : 3);
    }
}

TEST(AddPiece, MakesABoardWhenThereIsNone) {
    WowChessStrategy strategy;
    EXPECT_TRUE(strategy.firstSidePieces().empty());
    EXPECT_FALSE(strategy.firstSideIsWhite());
    strategy.addPiece(nullptr, true, "wow", 0, true);  // nothing to add
    // A null piece creates no board. The first real piece below creates one named by the third
    // argument, which also names the game record.
    EXPECT_TRUE(strategy.boards.empty());

    ChessPiece* piece = knightOn(34, 0);
    strategy.addPiece(piece, false, "wow", 0, true);
    ASSERT_EQ(strategy.boards.size(), 1u);
    EXPECT_EQ(strategy.currentBoard()->name, "wow");
    EXPECT_EQ(strategy.gameRecord.name, "wow");
    EXPECT_EQ(strategy.pieceAt(34), piece);
    EXPECT_EQ(strategy.allBoards(), strategy.boards);
}

TEST(PieceAt, FindsTheFirstAddedPieceOnASquare) {
    WowChessStrategy strategy;
    EXPECT_EQ(strategy.pieceAt(34), nullptr);  // no board
    strategy.newGame("UCI");
    ChessPiece* first = knightOn(34, 0);
    ChessPiece* second = knightOn(34, 1);
    ChessPiece* parked = knightOn(12, 1);
    strategy.addPiece(first, false, "UCI", 0, true);
    strategy.addPiece(second, true, "UCI", 0, true);
    strategy.addPiece(parked, true, "UCI", 0, true);
    // Both pieces share square 34, and pieceAt returns the one added earlier, whichever side each
    // went to.
    EXPECT_EQ(strategy.pieceAt(34), first);
    EXPECT_EQ(strategy.pieceAt(35), nullptr);
    EXPECT_EQ(strategy.pieceAt(-1), nullptr);
    // Moving the piece to -1 lets pieceAt(-1) find it and leaves its old square 12 empty.
    parked->placeOn(-1);
    EXPECT_EQ(strategy.pieceAt(-1), parked);
    EXPECT_EQ(strategy.pieceAt(12), nullptr);
}

TEST(SetCurrentBoard, KeepsOnlyTheGivenRecordUnderTheName) {
    WowChessStrategy strategy;
    strategy.newGame("UCI");
    strategy.newGame("UCI");
    ASSERT_EQ(strategy.boards.size(), 2u);
    // Two newGame calls give two records. Passing the one at index 1 drops every other record and
    // renames the kept one.
    BoardRecord* older = strategy.boards[1];
    strategy.setCurrentBoard("wow", older);
    ASSERT_EQ(strategy.boards.size(), 1u);
    EXPECT_EQ(strategy.currentBoard(), older);
    EXPECT_EQ(older->name, "wow");

    strategy.setCurrentBoard("wow", older);  // the current one again: only renamed, if at all
    EXPECT_EQ(strategy.boards, std::vector<BoardRecord*>{older});
}

TEST(SetCurrentBoard, ADroppedRecordLeavesTheKeptBoardsPiecesAlone) {
    WowChessStrategy strategy;
    strategy.newGame("UCI");
    ChessPiece* piece = knightOn(34, 0);
    strategy.addPiece(piece, false, "UCI", 0, true);
    // A second named record listing the same piece, then dropped in favour of the first.
    auto* twin = new BoardRecord(*strategy.currentBoard());
    BoardRecord* kept = strategy.currentBoard();
    // Putting the copy first makes it the record setCurrentBoard drops. The piece both records
    // list must survive, as the square read below shows.
    strategy.boards.insert(strategy.boards.begin(), twin);
    strategy.setCurrentBoard("UCI", kept);
    ASSERT_EQ(strategy.boards, std::vector<BoardRecord*>{kept});
    EXPECT_EQ(strategy.pieceAt(34), piece);
    EXPECT_EQ(piece->square, 34);  // still alive: the strategy deletes it once at the end
}

TEST(AttachBoard, GivesEveryPieceThisStrategy) {
    WowChessStrategy strategy;
    strategy.attachBoard("UCI");  // no board: nothing happens
    EXPECT_TRUE(strategy.boards.empty());
    strategy.newGame("UCI");
    // Owned here because the side list refuses it as the seventeenth first-side piece under the
    // limit flag. It still sits in allPieces, so the loop below checks that attachBoard set its
    // strategy too.
    std::unique_ptr<ChessPiece> refused(knightOn(55, 1));
    for (int i = 0; i < 16; ++i) {
        strategy.addPiece(knightOn(i / 2 * 10 + i % 2, 1), true, "UCI", 0, true);
    }
    strategy.addPiece(refused.get(), true, "UCI", 0, true);
    strategy.attachBoard("wow");
    for (const ChessPiece* piece : strategy.currentBoard()->allPieces) {
        EXPECT_EQ(piece->strategy, &strategy);
    }
    EXPECT_EQ(strategy.currentBoard()->name, "wow");
}

}  // namespace
}  // namespace com::brenod::quillmarch
