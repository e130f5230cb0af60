/*
 * Checks that `clone` builds an independent copy of the current game: every piece is copied with
 * the same type, colour, value, square and start data, and points back at the clone. Moves and
 * placements made in the clone don't reach the parent, and destroying the clone leaves the
 * parent's pieces usable. Castling flags, tags, en passant squares, candidate moves, saved
 * history, game modes, move history, move count and skill level are carried over, while the
 * record's name, notes, look-ahead moves and first counter start empty or zero. Copy names get the
 * square appended, with a separator when two names would collide, so `restoreSnapshotSquares` can
 * match each copy by name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "board/chess_king.h"
#include "board/chess_pawn.h"
#include "board/chess_piece.h"
#include "board/strategy.h"
#include "support/fen_fixture.h"
#include "uci/uci_test_support.h"

namespace com::brenod::quillmarch {
namespace {

// Builds the standard "UCI" start position in mode 1 with the board attached; every test clones
// from a position built this way or from a FEN.
std::unique_ptr<WowChessStrategy> startPosition() {
    auto strategy = std::make_unique<WowChessStrategy>();
    strategy->newGame("UCI");
    strategy->setGameMode("UCI", 1);
    strategy->setupStartPosition("UCI", true, true);
    strategy->attachBoard("UCI");
    return strategy;
}

TEST(Clone, StartPositionCopiesEveryPiece) {
    auto parent = startPosition();
    // The second argument becomes the instance name suffix: 0 gives "cloned0", 3 gives "cloned3".
    // The tests wrap the returned pointer in `unique_ptr` and delete the clone themselves.
    std::unique_ptr<WowChessStrategy> clone(parent->clone("UCI", 0));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getInstanceName(), "cloned0");
    EXPECT_EQ(std::unique_ptr<WowChessStrategy>(parent->clone("UCI", 3))->getInstanceName(),
              "cloned3");

    const BoardRecord& mine = *clone->currentBoard();
    const BoardRecord& theirs = *parent->currentBoard();
    ASSERT_EQ(mine.allPieces.size(), 32u);
    ASSERT_EQ(mine.secondSidePieces.size(), 16u);
    ASSERT_EQ(mine.firstSidePieces.size(), 16u);

    const std::unordered_set<const ChessPiece*> parentPieces(theirs.allPieces.begin(),
                                                             theirs.allPieces.end());
    // `allPieces` in the clone lists the second side's copies first (indices 0–15), then the first
    // side's (16–31).
    for (std::size_t i = 0; i < 16; ++i) {
        // allPieces: the copies of the second side first, then those of the first side.
        EXPECT_EQ(mine.allPieces[i], mine.secondSidePieces[i]);
        EXPECT_EQ(mine.allPieces[16 + i], mine.firstSidePieces[i]);
    }
    for (const ChessPiece* original : theirs.allPieces) {
        const ChessPiece* copy = clone->pieceAt(original->square);
        ASSERT_NE(copy, nullptr) << original->name;
        // A copy must be a new object: no piece pointer may also appear in the parent's board.
        EXPECT_EQ(parentPieces.count(copy), 0u) << "shares " << original->name;
        EXPECT_TRUE(typeid(*copy) == typeid(*original)) << original->name;
        EXPECT_EQ(copy->color, original->color);
        EXPECT_EQ(copy->value, original->value);
        // The copy's name is the original's name plus its square, so "KingWhite4747" on 47 becomes
        // "KingWhite474747".
        EXPECT_EQ(copy->name, original->name + std::to_string(original->square));
        EXPECT_EQ(copy->getStrategy(), clone.get()) << original->name;
        EXPECT_EQ(copy->topSide, original->topSide);
        EXPECT_EQ(copy->startSquare, original->startSquare);
    }
    EXPECT_EQ(clone->pieceAt(47)->name, "KingWhite474747");

    // Cloning also fills the snapshot texts, each being the square followed by the copy's name,
    // for example 77 plus "RookWhite777777".
    ASSERT_EQ(clone->ownPieceSquares.size(), 16u);
    ASSERT_EQ(clone->enemyPieceSquares.size(), 16u);
    EXPECT_EQ(clone->ownPieceSquares.front(), "77RookWhite777777");
    EXPECT_EQ(clone->enemyPieceSquares.front(), "71pawnBlack717171");
}

TEST(Clone, IsIndependentOfItsParent) {
    auto parent = startPosition();
    ChessPiece* parentPawn = parent->pieceAt(46);
    std::unique_ptr<WowChessStrategy> clone(parent->clone("UCI", 1));

    clone->makeMove(46, 44, "UCI", "", true, "", true);
    // Moves a knight in the clone to check that the parent's piece on 17 is a separate object.
    clone->pieceAt(17)->placeOn(25);
    EXPECT_EQ(parentPawn->square, 46);
    EXPECT_EQ(parent->pieceAt(17)->name, "NknightWhite1717");
    EXPECT_TRUE(parent->gameRecord.moveHistory.empty());

    clone.reset();  // destroying the clone frees only its own pieces
    EXPECT_EQ(parent->currentBoard()->allPieces.size(), 32u);
    for (const ChessPiece* piece : parent->currentBoard()->allPieces) {
        EXPECT_EQ(piece->getStrategy(), parent.get());
        EXPECT_NE(piece->square, -99);
    }
    // After the clone is gone, the parent's own pawn still moves from 46 to 44.
    parent->makeMove(46, 44, "UCI", "", true, "", true);
    EXPECT_EQ(parentPawn->square, 44);
}

TEST(Clone, CarriesMoveStateRecordsAndMaps) {
    auto parent = startPosition();
    parent->makeMove(46, 44, "UCI", "", true, "", true);  // e2e4
    parent->makeMove(31, 33, "UCI", "", true, "", true);  // d7d5
    ChessPiece* king = parent->pieceAt(47);
    king->castlingAllowed = false;
    king->tag = 7;
    ChessPiece* pawn = parent->pieceAt(44);
    pawn->enPassantSquare = 32;
    parent->whiteCastled = true;
    parent->candidateMoves = {"e4xd5", "g1f3"};
    parent->setSavedMoveHistory({"e2e4"});
    // The look-ahead moves and `firstCounter` set here are not copied; the clone starts them empty
    // and at 0.
    parent->gameRecord.lookaheadMoves = {"x"};
    parent->gameRecord.searchSkillLevel = 3;
    parent->gameRecord.firstCounter = 4;

    std::unique_ptr<WowChessStrategy> clone(parent->clone("UCI", 2));
    const ChessPiece* kingCopy = clone->pieceAt(47);
    EXPECT_FALSE(kingCopy->castlingAllowed);
    EXPECT_EQ(kingCopy->tag, 7);
    const ChessPiece* pawnCopy = clone->pieceAt(44);
    EXPECT_EQ(pawnCopy->enPassantSquare, 32);
    EXPECT_EQ(pawnCopy->previousSquare, pawn->previousSquare);
    EXPECT_EQ(pawnCopy->startSquare, 46);

    EXPECT_TRUE(clone->whiteCastled);
    EXPECT_FALSE(clone->blackCastled);
    EXPECT_EQ(clone->candidateMoves, parent->candidateMoves);
    EXPECT_EQ(clone->getSavedMoveHistory(), std::vector<std::string>{"e2e4"});
    EXPECT_EQ(clone->gameModes, parent->gameModes);
    EXPECT_EQ(clone->gameRecord.moveHistory, parent->gameRecord.moveHistory);
    // Two moves were made in the parent, so the copied count is 2.
    EXPECT_EQ(clone->gameRecord.moveCount, 2);
    EXPECT_EQ(clone->gameRecord.searchSkillLevel, 3);
    EXPECT_TRUE(clone->gameRecord.name.empty());
    EXPECT_TRUE(clone->gameRecord.moveNotes.empty());
    EXPECT_TRUE(clone->gameRecord.lookaheadMoves.empty());
    EXPECT_EQ(clone->gameRecord.firstCounter, 0);

    // The clone's maps are its own.
    clone->gameModes["UCI"] = 0;
    EXPECT_EQ(parent->gameModes["UCI"], 1);
}

TEST(Clone, AfterAPromotionAndOfAnEmptyBoard) {
    auto parent = strategyFromFen("k7/4P3/8/8/8/8/8/4K3 w - - 0 1");
    // The pawn on e7 (41) reaches e8 (40) and becomes a queen, which the clone copies as a queen
    // worth 9.
    parent->makeMove(41, 40, "UCI", "", true, "", true);
    std::unique_ptr<WowChessStrategy> clone(parent->clone("UCI", 0));
    EXPECT_EQ(clone->pieceAt(40)->name, "QueenWhite4040");
    EXPECT_EQ(clone->pieceAt(40)->value, 9);

    WowChessStrategy empty;
    empty.newGame("UCI");
    // Cloning a game with no pieces still gives the clone a current board, with an empty piece
    // list.
    std::unique_ptr<WowChessStrategy> emptyClone(empty.clone("UCI", 1));
    ASSERT_NE(emptyClone->currentBoard(), nullptr);
    EXPECT_TRUE(emptyClone->currentBoard()->allPieces.empty());
    EXPECT_TRUE(emptyClone->gameRecord.moveHistory.empty());
}

// A queen promoted on a1 ("queenBlack7") standing on h3 (75) and one promoted on h1
// ("queenBlack77") standing on a3 (5) would both be copied as "queenBlack775". The look-ahead
// puts a worker's pieces back by name before every candidate, so each copy needs a name of its
// own: restored, every piece stands on its own square again.
TEST(Clone, CopiesWhoseNamesWouldRunTogetherStayApart) {
    // Black promotes on a1 (7) and h1 (77), and promoted pieces are named from their promotion
    // square; the queens then end on h3 (75) and a3 (5). An empty error means every move was
    // applied.
    testing::UciPosition game = testing::uciPosition(
        "4k3/8/8/8/2K5/8/p6p/8 b - - 0 1", {"a2a1q", "c4c5", "h2h1q", "c5c4", "a1h8", "c4c5",
                                            "h8h3", "c5c4", "h1a8", "c4c5", "a8a3"});
    ASSERT_EQ(game.replay.error, "");
    WowChessStrategy& parent = *game.strategy;
    ASSERT_EQ(parent.pieceAt(75)->name, "queenBlack7");
    ASSERT_EQ(parent.pieceAt(5)->name, "queenBlack77");

    std::unique_ptr<WowChessStrategy> clone(parent.clone("UCI", 1));
    const BoardRecord& board = *clone->currentBoard();
    ASSERT_EQ(board.allPieces.size(), 4u);
    std::unordered_set<std::string> names;
    // `insert` reports false on a repeated name, which catches two copies named alike.
    for (const ChessPiece* piece : board.allPieces) {
        EXPECT_TRUE(names.insert(piece->name).second) << "two pieces named " << piece->name;
    }
    // The first keeps the name followed by its square; the second gets a separator.
    EXPECT_EQ(clone->pieceAt(75)->name, "queenBlack775");
    EXPECT_EQ(clone->pieceAt(5)->name, "queenBlack77_5");

    // Restoring from the clone's own snapshot texts must put each copy back on the square the
    // parent's matching piece stands on.
    clone->restoreSnapshotSquares(board.secondSidePieces, board.firstSidePieces);
    for (const ChessPiece* original : parent.currentBoard()->allPieces) {
        const ChessPiece* copy = clone->pieceAt(original->square);
        ASSERT_NE(copy, nullptr) << "nothing on " << original->square;
        EXPECT_TRUE(typeid(*copy) == typeid(*original)) << original->name;
        EXPECT_EQ(copy->color, original->color) << original->name;
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
