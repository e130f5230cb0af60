// The piece factory: the first name prefix found picks the class and colour.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/chess_piece.h"
#include "board/strategy.h"

namespace com::brenod::quillmarch {
namespace {

// Every case starts a new game, so the one created piece is the whole board; the expected name is
// the matched prefix followed by the square, and in the last case "KingWhite+pawnBlack" gives a
// black pawn, so the pawn prefix is tried before the king's.
TEST(CreatePiece, PrefixesPickClassColourAndName) {
    struct Case {
        std::string prefixText;
        int square;
        bool firstSide;
        std::string typeName;
        int color;
        std::string name;
    };
    // The type name carries this dotted prefix before the class name.
    const std::string pkg = "com.brenod.quillmarch.";
    const std::vector<Case> cases = {
        {"PawnWhite", 46, false, pkg + "ChessPawn", 0, "PawnWhite46"},
        {"pawnBlack", 11, true, pkg + "ChessPawn", 1, "pawnBlack11"},
        {"NknightWhite", 67, false, pkg + "ChessKnight", 0, "NknightWhite67"},
        {"nknightBlack", 10, true, pkg + "ChessKnight", 1, "nknightBlack10"},
        {"BishopWhite", 27, false, pkg + "ChessBishop", 0, "BishopWhite27"},
        {"bishopBlack", 20, true, pkg + "ChessBishop", 1, "bishopBlack20"},
        {"RookWhite", 77, false, pkg + "ChessRook", 0, "RookWhite77"},
        {"rookBlack", 0, true, pkg + "ChessRook", 1, "rookBlack0"},
        {"QueenWhite", 37, false, pkg + "ChessQueen", 0, "QueenWhite37"},
        {"queenBlack", 30, true, pkg + "ChessQueen", 1, "queenBlack30"},
        {"KingWhite", 47, false, pkg + "ChessKing", 0, "KingWhite47"},
        {"KingBlack", 40, true, pkg + "ChessKing", 1, "KingBlack40"},
        // A full name matches by its prefix; the name is rebuilt from the prefix constant.
        {"PawnWhite4646", 46, false, pkg + "ChessPawn", 0, "PawnWhite46"},
        // The table order decides when a text holds two prefixes.
        {"KingWhite+pawnBlack", 33, true, pkg + "ChessPawn", 1, "pawnBlack33"},
    };
    for (const Case& c : cases) {
        WowChessStrategy strategy;
        strategy.newGame("UCI");
        // The last argument turns on the per-side limit tested in AFullSideGetsNoOwnerlessPiece; a
        // single piece stays far under it.
        strategy.createPiece(c.firstSide, 0, c.prefixText, c.square, "UCI", true);
        const BoardRecord* board = strategy.currentBoard();
        ASSERT_EQ(board->allPieces.size(), 1u) << c.prefixText;
        const ChessPiece* piece = board->allPieces.front();
        EXPECT_EQ(piece->typeName(), c.typeName) << c.prefixText;
        EXPECT_EQ(piece->color, c.color) << c.prefixText;
        EXPECT_EQ(piece->name, c.name) << c.prefixText;
        EXPECT_EQ(piece->square, c.square) << c.prefixText;
        EXPECT_EQ(piece->strategy, &strategy) << c.prefixText;
        EXPECT_EQ(piece->topSide, c.firstSide) << c.prefixText;
        // The side list chosen by firstSide must hold just this piece, the same pointer that
        // allPieces holds.
        const PieceList& side = c.firstSide ? board->firstSidePieces : board->secondSidePieces;
        EXPECT_EQ(side, PieceList{board->allPieces.front()}) << c.prefixText;
    }
}

TEST(CreatePiece, PawnsGetValueOne) {
    WowChessStrategy strategy;
    strategy.newGame("UCI");
    strategy.createPiece(false, 0, "PawnWhite", 46, "UCI", true);
    EXPECT_EQ(strategy.pieceAt(46)->value, 1);
}

TEST(CreatePiece, UnknownPrefixCreatesNothing) {
    WowChessStrategy strategy;
    strategy.newGame("UCI");
    // Matching is case-sensitive and needs the whole prefix: "pawnWhite" and "kingBlack" differ
    // from PawnWhite and KingBlack only in case, "Bishop" stops short of BishopWhite, and the
    // empty text matches nothing.
    for (const std::string text : {"Bishop", "", "pawnWhite", "kingBlack"}) {
        strategy.createPiece(true, 0, text, 20, "UCI", true);
    }
    EXPECT_TRUE(strategy.currentBoard()->allPieces.empty());
}

TEST(CreatePiece, AFullSideGetsNoOwnerlessPiece) {
    WowChessStrategy strategy;
    strategy.newGame("UCI");
    for (int i = 0; i < 16; ++i) {
        // i / 2 * 10 + i % 2 gives 0, 1, 10, 11 and so on up to 70, 71: sixteen distinct squares,
        // which fill the side before the queen is tried.
        strategy.createPiece(true, 0, "pawnBlack", i / 2 * 10 + i % 2, "UCI", true);
    }
    // The seventeenth piece of a full side is refused outright: it joins no list, and square 33
    // stays empty.
    strategy.createPiece(true, 0, "queenBlack", 33, "UCI", true);
    EXPECT_EQ(strategy.currentBoard()->allPieces.size(), 16u);
    EXPECT_EQ(strategy.pieceAt(33), nullptr);
    // Without the limit the side takes it.
    strategy.createPiece(true, 0, "queenBlack", 33, "UCI", false);
    // With firstSide true the queen joins firstSidePieces, which is now seventeen long.
    EXPECT_EQ(strategy.currentBoard()->firstSidePieces.size(), 17u);
}

}  // namespace
}  // namespace com::brenod::quillmarch
