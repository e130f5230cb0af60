/*
 * Exercises the read-only queries of `WowChessStrategy` and its snapshot/restore of piece squares.
 * Squares are numbered with the tens digit as the file (a = 0 … h = 7) and the units digit as the
 * row counted down from the 8th rank, so e2 is 46 and c1 is 27. Most tests build the start
 * position with `startPosition`, change a few pieces through `pieceAt`, and read the result back.
 * The snapshot tests depend on call order: `snapshotPieceSquares` must fill `ownPieceSquares` and
 * `enemyPieceSquares` before `restoreSnapshotSquares` reads those texts back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/chess_bishop.h"
#include "board/chess_king.h"
#include "board/chess_knight.h"
#include "board/chess_pawn.h"
#include "board/strategy.h"

namespace com::brenod::quillmarch {
namespace {

// Sets mode 1 only for "UCI", whatever `gameName` is, so any other game name is left with no mode;
// `attachBoard` comes last so `currentBoard()` points at the filled board.
std::unique_ptr<WowChessStrategy> startPosition(const std::string& gameName = "UCI") {
    auto strategy = std::make_unique<WowChessStrategy>();
    strategy->newGame(gameName);
    strategy->setGameMode("UCI", 1);
    strategy->setupStartPosition(gameName, true, true);
    strategy->attachBoard(gameName);
    return strategy;
}

// The first list's pieces are written as an uppercase letter plus square and the second list's as
// lowercase, in list order. For example, king 47 then parked pawn gives "K47P-1".
TEST(PositionKey, LettersSquaresAndKingsByList) {
    WowChessStrategy strategy;
    ChessKing blackKing(40, 1, "KingBlack40", nullptr, "UCI");
    ChessKnight blackKnight(10, 1, "nknightBlack10", nullptr, "UCI");
    ChessKing whiteKing(47, 0, "KingWhite47", nullptr, "UCI");
    ChessPawn parked(6, 0, "PawnWhite6", nullptr, "UCI", 6, 1);
    // Moves the pawn off the board, so its square becomes -1.
    parked.placeOn(-1);
    EXPECT_EQ(strategy.positionKey({}, {&blackKing, &blackKnight}), "k40n10");
    EXPECT_EQ(strategy.positionKey({&whiteKing, &parked}, {}), "K47P-1");
    EXPECT_EQ(strategy.positionKey({&blackKing}, {&whiteKing}), "K40k47");  // by list, not colour
}

// In mode 1 the first flag chooses the view: true swaps the two sides and sets `oriented` to 1,
// false keeps them. The returned view has no name and no `allPieces`.
TEST(OrientedBoard, ModeOneFollowsTheEngineSide) {
    auto strategy = startPosition();
    BoardRecord* current = strategy->currentBoard();
    {
        const BoardRecord white = strategy->orientedBoard(true, false, "UCI");
        EXPECT_EQ(white.firstSidePieces, current->secondSidePieces);
        EXPECT_EQ(white.secondSidePieces, current->firstSidePieces);
        EXPECT_TRUE(white.name.empty());
        EXPECT_TRUE(white.allPieces.empty());
        EXPECT_EQ(current->oriented, 1);
        const BoardRecord black = strategy->orientedBoard(false, true, "UCI");
        EXPECT_EQ(black.firstSidePieces, current->firstSidePieces);
    }
    // The unnamed views are gone and the pieces are still alive (ASan checks the reads).
    EXPECT_EQ(strategy->pieceAt(47)->name, "KingWhite4747");
}

// Without a mode the first flag is ignored and the second flag swaps the sides instead; `oriented`
// stays 0.
TEST(OrientedBoard, OtherGamesUseTheFallbackFlag) {
    auto strategy = startPosition("replay");
    BoardRecord* current = strategy->currentBoard();
    EXPECT_EQ(strategy->orientedBoard(true, false, "replay").firstSidePieces,
              current->firstSidePieces);
    EXPECT_EQ(strategy->orientedBoard(false, true, "replay").firstSidePieces,
              current->secondSidePieces);
    EXPECT_EQ(current->oriented, 0);
}

TEST(OrientedBoard, NoBoardOrAnEmptyFirstSide) {
    WowChessStrategy empty;
    // With no game at all, both lists in the view are empty instead of failing.
    const BoardRecord none = empty.orientedBoard(true, true, "UCI");
    EXPECT_TRUE(none.firstSidePieces.empty());
    EXPECT_TRUE(none.secondSidePieces.empty());

    WowChessStrategy oneSide;
    oneSide.newGame("UCI");
    oneSide.setGameMode("UCI", 1);
    oneSide.addPiece(new ChessKing(47, 0, "KingWhite47", &oneSide, "UCI"), false, "UCI", 1, true);
    // No first piece to read: the board counts as one addPiece built, swapped for flag set.
    EXPECT_EQ(oneSide.orientedBoard(true, false, "UCI").firstSidePieces.size(), 1u);
    EXPECT_TRUE(oneSide.orientedBoard(false, false, "UCI").firstSidePieces.empty());
}

TEST(BoardQueries, ScanCountRunawayPawnAndLastMove) {
    auto strategy = startPosition();
    // The sum adds every piece's scan count across both sides: 0 at the start, and 5 + 2 = 7 after
    // two bishops are set.
    EXPECT_EQ(strategy->scanCountSum(*strategy->currentBoard()), 0);
    strategy->pieceAt(27)->setScanCount(5);  // White's bishop on c1
    strategy->pieceAt(20)->setScanCount(2);  // Black's bishop on c8
    EXPECT_EQ(strategy->scanCountSum(*strategy->currentBoard()), 7);

    // `runawayPawn` returns whatever stands on `searchContext.runawayPawnSquare`, even a rook, and
    // nullptr on an empty square such as 33 (d5).
    EXPECT_EQ(strategy->runawayPawn(), strategy->pieceAt(0));  // the square starts on a8
    strategy->searchContext.runawayPawnSquare = 33;
    EXPECT_EQ(strategy->runawayPawn(), nullptr);
    strategy->searchContext.runawayPawnSquare = 41;
    EXPECT_EQ(strategy->runawayPawn()->name, "pawnBlack4141");

    // Before any move, `lastMove` gives an empty string; after one it gives the coordinate text,
    // here 46 to 44 as "e2e4".
    EXPECT_EQ(strategy->lastMove(), "");
    strategy->makeMove(46, 44, "UCI", "", true, "", true);
    EXPECT_EQ(strategy->lastMove(), "e2e4");
}

TEST(BoardQueries, Split) {
    WowChessStrategy strategy;
    // Empty fields between or after delimiters are dropped, so ",," and a trailing "," add
    // nothing; empty input gives an empty vector.
    EXPECT_EQ(strategy.split("e2e4,,e7e5,", ","), (std::vector<std::string>{"e2e4", "e7e5"}));
    EXPECT_TRUE(strategy.split("", ",").empty());
    EXPECT_EQ(strategy.split("e2e4", ","), std::vector<std::string>{"e2e4"});
    EXPECT_EQ(strategy.split("translate e2e4 x", " "),
              (std::vector<std::string>{"translate", "e2e4", "x"}));
}

TEST(OrderedTargets, NullPieceHasNone) {
    WowChessStrategy strategy;
    // A null piece returns an empty list even on a strategy with no game.
    EXPECT_TRUE(strategy.orderedTargets(nullptr, {}, {}, {}, {}, "UCI").empty());
}

TEST(Snapshot, TextsInReverseOrder) {
    auto strategy = startPosition();
    ChessPiece* king = strategy->pieceAt(47);
    ChessPiece* pawn = strategy->pieceAt(46);
    ChessPiece* blackPawn = strategy->pieceAt(11);
    blackPawn->placeOn(-1);
    // Each text is the square followed by the piece name, written in reverse list order, so the
    // pawn comes before the king; a parked piece gives "-1…".
    strategy->snapshotPieceSquares({king, pawn}, {blackPawn});
    EXPECT_EQ(strategy->ownPieceSquares,
              (std::vector<std::string>{"46PawnWhite4646", "47KingWhite4747"}));
    EXPECT_EQ(strategy->enemyPieceSquares, std::vector<std::string>{"-1pawnBlack1111"});
    // Calling again replaces both vectors instead of appending, so empty lists clear them.
    strategy->snapshotPieceSquares({}, {});
    EXPECT_TRUE(strategy->ownPieceSquares.empty());
    EXPECT_TRUE(strategy->enemyPieceSquares.empty());
}

TEST(Snapshot, RestorePutsPiecesBackByName) {
    auto strategy = startPosition();
    ChessPiece* king = strategy->pieceAt(47);
    ChessPiece* pawn = strategy->pieceAt(46);
    ChessPiece* blackPawn = strategy->pieceAt(11);
    ChessPiece* knight = strategy->pieceAt(17);
    ChessPiece* flagged = strategy->pieceAt(66);
    blackPawn->placeOn(-1);
    strategy->snapshotPieceSquares({king, pawn, flagged}, {blackPawn});

    king->placeOn(56);
    pawn->placeOn(-1);
    blackPawn->placeOn(13);
    knight->placeOn(25);      // not in the snapshot: stays where it is
    flagged->placeOn(64);
    flagged->captured = true;  // the look-ahead's queens are left alone
    // Pieces are matched to snapshot texts by name. The king gets both `square` and current square
    // back, and a piece marked `captured` is skipped even though it has a text.
    strategy->restoreSnapshotSquares({king, pawn, knight, flagged}, {blackPawn});

    EXPECT_EQ(king->square, 47);
    EXPECT_EQ(king->getCurrentSquare(), 47);
    EXPECT_EQ(pawn->square, 46);
    EXPECT_EQ(blackPawn->square, -1);  // a "-1" text parks the piece again
    EXPECT_EQ(knight->square, 25);
    EXPECT_EQ(flagged->square, 64);
}

TEST(Snapshot, RestoreSkipsTextsWithoutASquare) {
    auto strategy = startPosition();
    ChessPiece* king = strategy->pieceAt(47);
    // Only the last text starts with a number. The empty, letter-only and bare-minus texts are
    // skipped, so the king ends on 56.
    strategy->ownPieceSquares = {"", "x", "KingWhite4747", "-KingWhite4747", "56KingWhite4747"};
    strategy->restoreSnapshotSquares({king}, {});
    EXPECT_EQ(king->square, 56);
}

}  // namespace
}  // namespace com::brenod::quillmarch
