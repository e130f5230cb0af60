// The operations every piece class shares, observed through a knight and a pawn: construction,
// the moving and notification operations, the square helpers and the occupancy look-ups.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/chess_knight.h"
#include "board/chess_pawn.h"
#include "board/strategy.h"

namespace com::brenod::quillmarch {
namespace {

// A strategy with one game board and a white knight on d4 (square 34).
class PieceBaseTest : public ::testing::Test {
protected:
    // The knight joins the second side because `firstSide` is false; its name gets the square
    // appended, giving "NknightWhite34".
    void SetUp() override {
        strategy.newGame("UCI");
        knight = add(new ChessKnight(34, 0, "NknightWhite", &strategy, "UCI"), false);
    }

    // Returns the raw pointer so tests can keep a handle; the fixture never deletes the pieces it
    // adds.
    ChessPiece* add(ChessPiece* piece, bool firstSide) {
        strategy.addPiece(piece, firstSide, "UCI", 1, true);
        return piece;
    }

    WowChessStrategy strategy;
    ChessPiece* knight = nullptr;
};

// The constructor appends the start square to the name (11 gives "nknightBlack11"), copies it into
// `label`, copies `value` into `keptValue`, and sets every index field to -1.
TEST(PieceConstruction, SetsEveryBaseField) {
    ChessKnight knight(11, 1, "nknightBlack", nullptr, "UCI");
    EXPECT_EQ(knight.square, 11);
    EXPECT_EQ(knight.startSquare, 11);
    EXPECT_EQ(knight.color, 1);
    EXPECT_EQ(knight.name, "nknightBlack11");
    EXPECT_EQ(knight.label, knight.name);
    EXPECT_EQ(knight.clientType, "UCI");
    EXPECT_EQ(knight.keptValue, knight.value);
    EXPECT_EQ(knight.tag, -1);
    EXPECT_EQ(knight.enPassantSquare, -1);
    EXPECT_EQ(knight.captureRecordIndex, -1);
    EXPECT_EQ(knight.captureRecordIndex2, -1);
    EXPECT_EQ(knight.captureRecordIndex3, -1);
    EXPECT_EQ(knight.lastScannedSquare, -1);
    EXPECT_EQ(knight.auxValue, 30);
    EXPECT_FALSE(knight.captured);
    EXPECT_FALSE(knight.hasExchangeGain || knight.hasExchangeGain2 || knight.hasExchangeGain3);
    EXPECT_EQ(knight.exchangeGain + knight.exchangeGain2 + knight.exchangeGain3, 0);
    EXPECT_EQ(knight.exchangeCount, 0);
    EXPECT_EQ(knight.strategy, nullptr);
}

TEST(PieceConstruction, TopSideFollowsTheStartRowOnly) {
    struct Case {
        int square;
        bool topSide;
    };
    // Only on-board squares with units digit 0 or 1 (the top two rows) set `topSide`; 80 and 81
    // have those digits but file 8 is off the board.
    const std::vector<Case> cases = {{0, true}, {11, true}, {71, true}, {2, false},
                                     {47, false}, {-1, false}, {80, false}, {81, false}};
    for (const Case& c : cases) {
        ChessKnight knight(c.square, 0, "NknightWhite", nullptr, "UCI");
        EXPECT_EQ(knight.topSide, c.topSide) << c.square;
        // The move logic's copy waits for setTopSide.
        EXPECT_FALSE(knight.onTopSide) << c.square;
        EXPECT_FALSE(knight.isTopSide()) << c.square;
    }
}

TEST(PieceConstruction, TopSideCopiesAreSetTogetherOrApart) {
    ChessKnight knight(46, 0, "NknightWhite", nullptr, "UCI");
    // `setTopSide` sets both copies. `setBaseTopSide` changes only `topSide`, which
    // `isBaseTopSide` reads, while `isTopSide` keeps reading `onTopSide`.
    knight.setTopSide(true);
    EXPECT_TRUE(knight.topSide && knight.onTopSide && knight.isBaseTopSide());
    knight.setBaseTopSide(false);
    EXPECT_FALSE(knight.isBaseTopSide());
    EXPECT_TRUE(knight.isTopSide());
}

TEST(PieceSquares, LightSquares) {
    ChessKnight knight(46, 0, "NknightWhite", nullptr, "UCI");
    const std::vector<std::pair<int, bool>> cases = {
        {0, true}, {77, true}, {7, false}, {70, false}, {11, true}, {12, false}, {-1, false}};
    for (const auto& [square, light] : cases) {
        EXPECT_EQ(knight.isLightSquare(square), light) << square;
    }
}

TEST(PieceSquares, DiagonalKeys) {
    ChessKnight knight(46, 0, "NknightWhite", nullptr, "UCI");
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "i"}, {11, "i"}, {77, "i"}, {7, "b"}, {70, "p"}, {-1, "i"}, {16, "d"}};
    for (const auto& [square, key] : cases) {
        EXPECT_EQ(knight.diagonalKey(square), key) << square;
    }
}

TEST(PieceSquares, PromotionSquareFollowsTopSide) {
    ChessPawn pawn(46, 0, "PawnWhite", nullptr, "UCI", 46, 1);
    // A piece not on the top side promotes on row 0 (40 is e8); a top-side one promotes on row 7
    // (47 is e1).
    pawn.setTopSide(false);
    EXPECT_TRUE(pawn.isPromotionSquare(40));
    EXPECT_FALSE(pawn.isPromotionSquare(47));
    EXPECT_FALSE(pawn.isPromotionSquare(-1));
    EXPECT_FALSE(pawn.isPromotionSquare(-10));  // row 0 by C++ remainder, but off the board
    EXPECT_FALSE(pawn.isPromotionSquare(80));
    pawn.setBaseTopSide(true);  // only topSide counts, not the move logic's copy
    EXPECT_FALSE(pawn.isPromotionSquare(40));
    EXPECT_TRUE(pawn.isPromotionSquare(47));
}

TEST(PieceValues, BaseSetValueKeepsAPawnsValueUnlessItBecomesAQueen) {
    ChessPawn pawn(46, 0, "PawnWhite", nullptr, "UCI", 46, 1);
    // Setting 3 updates both `value` and `keptValue`.
    pawn.ChessPiece::setValue(3);
    EXPECT_EQ(pawn.value, 3);
    EXPECT_EQ(pawn.keptValue, 3);
    // Setting 9 changes only `value`, so `keptValue` still holds 3.
    pawn.ChessPiece::setValue(9);
    EXPECT_EQ(pawn.value, 9);
    EXPECT_EQ(pawn.keptValue, 3);

    ChessKnight knight(46, 0, "NknightWhite", nullptr, "UCI");
    const int kept = knight.keptValue;
    // For a knight, the base setter leaves `keptValue` at its constructed value.
    knight.ChessPiece::setValue(5);
    EXPECT_EQ(knight.value, 5);
    EXPECT_EQ(knight.keptValue, kept);
    knight.setBaseValue(7);
    EXPECT_EQ(knight.value, 7);
}

TEST(PieceValues, BaseTypeName) {
    ChessKnight knight(46, 0, "NknightWhite", nullptr, "UCI");
    // The explicit qualifier calls the base version, which returns a dotted qualified name instead
    // of the knight's override.
    EXPECT_EQ(knight.ChessPiece::typeName(), "com.brenod.quillmarch.ChessPiece");
}

TEST(PieceNotifications, WithoutAStrategyTheSquareStays) {
    ChessKnight knight(46, 0, "NknightWhite", nullptr, "UCI");
    // With a null strategy, none of the four notifications changes `square`.
    knight.onMoved(46, 55, true);
    knight.notifyMove(46, 55, true, -1);
    knight.notifyMoveSet(46, 55, -1);
    knight.onMovedTo(46, 50, 55);
    EXPECT_EQ(knight.square, 46);
}

TEST_F(PieceBaseTest, NotificationsMoveOnlyTheBoardSquare) {
    // Each notification moves only `square` to the destination; `currentSquare` is left as it was.
    knight->onMoved(34, 55, false);
    EXPECT_EQ(knight->square, 55);
    knight->notifyMove(55, 13, false, -1);
    EXPECT_EQ(knight->square, 13);
    knight->notifyMoveSet(13, 22, -1);
    EXPECT_EQ(knight->square, 22);
    // `onMovedTo` takes its third argument as the new square, so 99 is ignored and the knight ends
    // on 42.
    knight->onMovedTo(22, 99, 42);
    EXPECT_EQ(knight->square, 42);
    EXPECT_EQ(knight->currentSquare, knight->getCurrentSquare());
}

TEST_F(PieceBaseTest, MovingOperationsKeepBothSquaresTogether) {
    for (bool notify : {true, false}) {
        // `placeOn` resets to 34 each round, so `moveTo` records 34 as the previous square whether
        // or not it notifies.
        knight->placeOn(34);
        knight->moveTo(53, notify, 0, false);
        EXPECT_EQ(knight->previousSquare, 34);
        EXPECT_EQ(knight->currentSquare, 53);
        EXPECT_EQ(knight->square, 53);
    }

    // `stepTo` updates the same three fields: 53 becomes the previous square and 41 both current
    // squares.
    knight->stepTo(41);
    EXPECT_EQ(knight->previousSquare, 53);
    EXPECT_EQ(knight->currentSquare, 41);
    EXPECT_EQ(knight->square, 41);

    // The trial placement leaves previousSquare as the last real move left it.
    knight->placeOn(-1);
    EXPECT_EQ(knight->currentSquare, -1);
    EXPECT_EQ(knight->square, -1);
    EXPECT_EQ(knight->previousSquare, 53);
}

TEST_F(PieceBaseTest, SingleFieldSetters) {
    knight->placeOn(34);
    // `setCurrentSquare` touches only `currentSquare`; `setSquare`, `setBoardSquare` and
    // `setTagAndSquare` touch only `square` (and `tag`), so `currentSquare` stays 20.
    knight->setCurrentSquare(20);
    EXPECT_EQ(knight->currentSquare, 20);
    EXPECT_EQ(knight->square, 34);
    knight->setSquare(21);
    EXPECT_EQ(knight->square, 21);
    knight->setBoardSquare(22);
    EXPECT_EQ(knight->square, 22);
    knight->setTagAndSquare(7, 23);
    EXPECT_EQ(knight->tag, 7);
    EXPECT_EQ(knight->square, 23);
    EXPECT_EQ(knight->currentSquare, 20);
    knight->setScanCount(12);
    EXPECT_EQ(knight->getScanCount(), 12);
    EXPECT_EQ(knight->getStrategy(), &strategy);
    // `getOwner` returns the same pointer as `getStrategy`, and `setStrategy(nullptr)` clears what
    // both return.
    EXPECT_EQ(knight->getOwner(), &strategy);
    knight->setStrategy(nullptr);
    EXPECT_EQ(knight->getOwner(), nullptr);
}

TEST_F(PieceBaseTest, PieceNameAtReadsTheBoard) {
    ChessPiece* enemy = add(new ChessPawn(33, 1, "pawnBlack", &strategy, "UCI", 33, 1), true);
    enemy->label = "pawnBlackLabel";
    // The name comes from the occupant's `label`, not its `name`. Empty squares, parked pieces' -1
    // and a piece with no strategy all give "fieldBlack".
    EXPECT_EQ(knight->pieceNameAt(33), "pawnBlackLabel");
    EXPECT_EQ(knight->pieceNameAt(34), knight->label);
    EXPECT_EQ(knight->pieceNameAt(35), "fieldBlack");

    // A parked piece stands on no square.
    enemy->placeOn(-1);
    EXPECT_EQ(knight->pieceNameAt(-1), "fieldBlack");

    ChessKnight loose(34, 0, "NknightWhite", nullptr, "UCI");
    EXPECT_EQ(loose.pieceNameAt(34), "fieldBlack");
}

TEST_F(PieceBaseTest, OccupancyAndGain) {
    ChessPiece* own = add(new ChessKnight(22, 0, "NknightWhite", &strategy, "UCI"), false);
    ChessPiece* enemy = add(new ChessPawn(42, 1, "pawnBlack", &strategy, "UCI", 42, 1), true);
    ChessPiece* second = add(new ChessPawn(42, 1, "pawnBlack", &strategy, "UCI", 42, 1), true);
    second->setBaseValue(5);

    // Two pieces share 42, and the look-up returns the one added earlier.
    EXPECT_EQ(knight->occupantOf(42), enemy);  // the first added wins
    // `gainOf` returns the enemy occupant's value, 0 for an empty square, and -1 for an own piece
    // or an off-board square.
    EXPECT_EQ(knight->gainOf(42), enemy->value);
    EXPECT_EQ(knight->gainOf(22), -1);  // own piece
    EXPECT_EQ(knight->gainOf(35), 0);   // empty
    EXPECT_EQ(own->occupantOf(34), knight);
    // 8 has row 8, past the last row 7; 80 and 99 have files 8 and 9; -1 and -11 are negative.
    for (int offBoard : {-1, -11, 8, 80, 99}) {
        EXPECT_EQ(knight->gainOf(offBoard), -1) << offBoard;
        EXPECT_EQ(knight->occupantOf(offBoard), nullptr) << offBoard;
    }

    // The friend-or-enemy test reads the move logic's colour copy.
    knight->pieceColor = 1;
    // With `pieceColor` flipped to 1, the black pawn counts as own (-1) and the white knight on 22
    // as an enemy worth its value.
    EXPECT_EQ(knight->gainOf(42), -1);
    EXPECT_EQ(knight->gainOf(22), own->value);
}

}  // namespace
}  // namespace com::brenod::quillmarch
