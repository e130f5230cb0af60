/*
 * Checks that setupStartPosition fills a freshly started game with the thirty-two pieces on
 * squares numbered file * 10 + row, with the expected class, colour, name, owning strategy and
 * client type, in both orientations. freshGame starts a game and sets its mode before any set-up,
 * and expectPieces compares a listed subset of squares. Further tests check that the set-up
 * empties the move record, and that a runtime error thrown while adding one piece is written to
 * stderr while the other pieces are still placed.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "board/chess_bishop.h"
#include "board/chess_king.h"
#include "board/chess_knight.h"
#include "board/chess_pawn.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"
#include "board/strategy.h"

namespace com::brenod::quillmarch {
namespace {

// Starts the game, then sets mode 1 for the same client name, before a test calls
// setupStartPosition.
std::unique_ptr<WowChessStrategy> freshGame() {
    auto strategy = std::make_unique<WowChessStrategy>();
    strategy->newGame("UCI");
    strategy->setGameMode("UCI", 1);
    return strategy;
}

struct Expected {
    int square;
    // Holding a reference is fine here because the objects typeid yields live for the whole
    // program.
    const std::type_info& type;
    int color;
    const char* name;
};

// Each piece's name and label must both be the base name followed by its square written twice, so
// square 47 gives "KingWhite4747" and square 0 gives "rookBlack00".
void expectPieces(const WowChessStrategy& strategy, std::initializer_list<Expected> pieces) {
    for (const Expected& e : pieces) {
        const ChessPiece* piece = strategy.pieceAt(e.square);
        // ASSERT_NE leaves only this helper on failure, so the test goes on; the square number is
        // streamed to tell which entry failed.
        ASSERT_NE(piece, nullptr) << e.square;
        // typeid on the dereferenced piece gives its dynamic class, so only that exact class
        // matches and a subclass would fail.
        EXPECT_TRUE(typeid(*piece) == e.type) << e.square;
        EXPECT_EQ(piece->color, e.color) << e.square;
        EXPECT_EQ(piece->name, e.name) << e.square;
        EXPECT_EQ(piece->label, e.name) << e.square;
        EXPECT_EQ(piece->getStrategy(), &strategy) << e.square;
        EXPECT_EQ(piece->clientType, "UCI") << e.square;
    }
}

TEST(StartPosition, NormalOrientation) {
    auto strategy = freshGame();
    EXPECT_TRUE(strategy->setupStartPosition("UCI", true, true));
    expectPieces(*strategy, {
                                {47, typeid(ChessKing), 0, "KingWhite4747"},
                                {40, typeid(ChessKing), 1, "KingBlack4040"},
                                {37, typeid(ChessQueen), 0, "QueenWhite3737"},
                                {30, typeid(ChessQueen), 1, "queenBlack3030"},
                                {0, typeid(ChessRook), 1, "rookBlack00"},
                                {77, typeid(ChessRook), 0, "RookWhite7777"},
                                {10, typeid(ChessKnight), 1, "nknightBlack1010"},
                                {57, typeid(ChessBishop), 0, "BishopWhite5757"},
                                {16, typeid(ChessPawn), 0, "PawnWhite1616"},
                                {1, typeid(ChessPawn), 1, "pawnBlack11"},
                            });
    EXPECT_EQ(strategy->pieceAt(16)->value, 1);
    // Rows 2 to 5 of every file must stay empty, for example squares 2 to 5 and 72 to 75.
    for (int file = 0; file < 8; ++file) {
        for (int row = 2; row <= 5; ++row) {
            EXPECT_EQ(strategy->pieceAt(file * 10 + row), nullptr) << file * 10 + row;
        }
    }
    const BoardRecord& board = *strategy->currentBoard();
    ASSERT_EQ(board.firstSidePieces.size(), 16u);
    ASSERT_EQ(board.secondSidePieces.size(), 16u);
    EXPECT_EQ(board.allPieces.size(), 32u);
    // The first side is listed from the rook on square 0 to the pawn on 71, file by file.
    EXPECT_EQ(board.firstSidePieces.front()->name, "rookBlack00");
    EXPECT_EQ(board.firstSidePieces.back()->name, "pawnBlack7171");
    EXPECT_EQ(board.secondSidePieces.front()->name, "PawnWhite66");  // pawns first, then row 7
    EXPECT_EQ(board.secondSidePieces.back()->name, "RookWhite7777");
    // With the first flag true, the first side holds black on rows 0 and 1 and every piece there
    // is marked as top side.
    EXPECT_FALSE(board.firstSideIsWhite);
    for (const ChessPiece* piece : board.firstSidePieces) {
        EXPECT_TRUE(piece->topSide);
        EXPECT_EQ(piece->color, 1);
    }
}

TEST(StartPosition, TurnedOrientation) {
    auto strategy = freshGame();
    // With the first flag false the colours swap rows, and the kings and queens trade files: the
    // white king goes to 30 and the black queen to 47.
    EXPECT_TRUE(strategy->setupStartPosition("UCI", false, true));
    expectPieces(*strategy, {
                                {30, typeid(ChessKing), 0, "KingWhite3030"},
                                {40, typeid(ChessQueen), 0, "QueenWhite4040"},
                                {37, typeid(ChessKing), 1, "KingBlack3737"},
                                {47, typeid(ChessQueen), 1, "queenBlack4747"},
                                {1, typeid(ChessPawn), 0, "PawnWhite11"},
                                {0, typeid(ChessRook), 0, "RookWhite00"},
                            });
    const BoardRecord& board = *strategy->currentBoard();
    EXPECT_EQ(board.firstSidePieces.size(), 16u);
    EXPECT_EQ(board.secondSidePieces.size(), 16u);
    EXPECT_EQ(board.firstSidePieces.front()->name, "RookWhite00");
    EXPECT_TRUE(board.firstSideIsWhite);
}

// The set-up must empty the history, the notes and the move counter that an earlier game left
// behind.
TEST(StartPosition, LeavesAnEmptyGameRecord) {
    auto strategy = freshGame();
    strategy->gameRecord.moveHistory = {"e2e4", "e7e5", "g1f3"};
    strategy->gameRecord.moveNotes = {"UCI", "UCI", "UCI"};
    strategy->gameRecord.moveCount = 3;
    strategy->setupStartPosition("UCI", true, true);
    EXPECT_TRUE(strategy->gameRecord.moveHistory.empty());
    EXPECT_TRUE(strategy->gameRecord.moveNotes.empty());
    EXPECT_EQ(strategy->gameRecord.moveCount, 0);
}

// A strategy whose board refuses the piece on d1 with a runtime error.
class RefusingStrategy : public WowChessStrategy {
public:
    // Throws only for the piece on square 37; every other piece goes on to the base class
    // unchanged.
    void addPiece(ChessPiece* piece, bool firstSide, const std::string& name, int spare,
                  bool limitFlag) override {
        if (piece != nullptr && piece->square == 37) {
            throw std::runtime_error("no room on d1");
        }
        WowChessStrategy::addPiece(piece, firstSide, name, spare, limitFlag);
    }
};

TEST(StartPosition, ARuntimeErrorLeavesOnePieceOut) {
    RefusingStrategy strategy;
    strategy.newGame("UCI");
    testing::internal::CaptureStderr();
    // Even with one piece refused the set-up reports success; the error text must reach stderr
    // with a trailing newline.
    EXPECT_TRUE(strategy.setupStartPosition("UCI", true, true));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "no room on d1\n");
    // One piece fewer than a full board, and square 37 is empty.
    EXPECT_EQ(strategy.currentBoard()->allPieces.size(), 31u);
    EXPECT_EQ(strategy.pieceAt(37), nullptr);
    EXPECT_NE(strategy.pieceAt(47), nullptr);  // the set-up went on after the refused piece
    // The refused queen was freed, not leaked (the ASan build checks this).
}

}  // namespace
}  // namespace com::brenod::quillmarch
