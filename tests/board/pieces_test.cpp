// What all six piece classes share: nothing found off the board or without a board, type
// names, the process-wide direction orders, and the FEN fixture the piece tests build on.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "board/chess_bishop.h"
#include "board/chess_king.h"
#include "board/chess_knight.h"
#include "board/chess_pawn.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"
#include "board/constants.h"
#include "board/piece_direction_order.h"
#include "support/fen_fixture.h"
#include "support/piece_queries.h"

namespace com::brenod::quillmarch {
namespace {

// One piece of every class, each with something to find: d4 rook, e4 pawn with a target on
// d5, b1 knight, c1 bishop, e1 king with its rook, f3 queen; Black's pieces to capture.
constexpr const char* kEveryClass = "4k3/8/8/3p4/3RP3/5Q2/8/1NB1K2R w K -";
// Squares are coded as file times ten plus row, with row 0 being the eighth rank: d4 is 3*10+4 =
// 34, e1 is 4*10+7 = 47 and h1 is 77; these seven are the White pieces of kEveryClass.
constexpr int kEverySquare[] = {34, 44, 17, 27, 47, 55, 77};

// Runs each search a piece offers and wants -1 or an empty list from every one, using both flag
// values for findFreeStep and modes 0 to 5 for captures; offBoard false drops the castleMove check
// for pieces built without a board, and the king's answer there is checked on its own.
void expectNothingFound(ChessPiece* piece, const std::string& what, bool offBoard = true) {
    EXPECT_EQ(piece->findFreeStep(true, false), -1) << what;
    EXPECT_EQ(piece->findFreeStep(false, false), -1) << what;
    for (int mode = 0; mode <= 5; ++mode) {
        EXPECT_EQ(piece->findBestCapture(mode), -1) << what << " mode " << mode;
        EXPECT_EQ(piece->targetsWithGain(mode), SquareList{}) << what << " mode " << mode;
    }
    EXPECT_EQ(piece->freeTargets(), SquareList{}) << what;
    EXPECT_EQ(piece->enPassantTarget("d7d5"), -1) << what;
    if (offBoard) {
        // The rook rule is geometry alone: a rook or knight on the board answers it anyway.
        EXPECT_EQ(piece->castleMove(77, true, true), -1) << what;
    }
}

TEST(PieceSearches, EveryClassFindsSomethingOnTheFixture) {
    auto strategy = strategyFromFen(kEveryClass);
    for (int square : kEverySquare) {
        ChessPiece* piece = pieceOn(*strategy, square);
        // Free squares or a target with gain are each enough, so every class shows that its search
        // works on a real board before the later tests take the board away.
        EXPECT_FALSE(piece->freeTargets().empty() && piece->targetsWithGain(0).empty())
            << piece->typeName();
    }
    // The e4 pawn (44) takes the black pawn on d5 (33) in capture mode 1.
    EXPECT_EQ(pieceOn(*strategy, 44)->findBestCapture(1), 33);
    // The e1 king (47) castling toward the h1 rook (77) lands on g1, 6*10+7 = 67.
    EXPECT_EQ(pieceOn(*strategy, 47)->castleMove(77, true, true), 67);
}

TEST(PieceSearches, AfterPlaceOnMinusOneEverySearchFindsNothing) {
    auto strategy = strategyFromFen(kEveryClass);
    for (int square : kEverySquare) {
        ChessPiece* piece = pieceOn(*strategy, square);
        const std::string what = piece->typeName();
        piece->placeOn(-1);
        expectNothingFound(piece, what);
        EXPECT_EQ(piece->square, -1) << what << ": nothing moved it back";
        EXPECT_EQ(piece->reachableTarget(33), SquareList{}) << what;
        // Each piece goes back to its square before the next one is tested, so the pieces searched
        // after it see the fixture's board.
        piece->placeOn(square);
    }
}

TEST(PieceSearches, OffBoardTargetsAndSquaresGiveNothing) {
    auto strategy = strategyFromFen(kEveryClass);
    for (int square : kEverySquare) {
        ChessPiece* piece = pieceOn(*strategy, square);
        // A negative code, a row of 8 or 9 (8, 9, 48, 99) or a file of 8 (80, 88) names no square;
        // each must give no target and no castling square.
        for (int target : {-1, -11, -99, 8, 9, 48, 80, 88, 99}) {
            EXPECT_EQ(piece->reachableTarget(target), SquareList{})
                << piece->typeName() << " to " << target;
            EXPECT_EQ(piece->castleMove(target, true, true), -1)
                << piece->typeName() << " castling toward " << target;
        }
    }
    // A piece put on a code beyond the board (row 8) finds nothing either.
    ChessPiece* rook = pieceOn(*strategy, 34);
    // 38 is file d, row 8, one row past the last; from there the rook finds nothing.
    rook->placeOn(38);
    expectNothingFound(rook, "rook on row 8");
    EXPECT_EQ(rook->reachableTarget(37), SquareList{});
}

TEST(PieceSearches, APieceWithoutABoardFindsNothing) {
    // Built without an owner, as a promoted queen is until attachBoard: an unknown board is
    // not an empty one.
    ChessQueen queen(34, 0, QueenWhite, nullptr, "UCI");
    ChessKing king(47, 0, KingWhite, nullptr, "UCI");
    ChessPawn pawn(46, 0, PawnWhite, nullptr, "UCI", 46, 1);
    ChessKnight knight(17, 0, NknightWhite, nullptr, "UCI");
    ChessBishop bishop(27, 0, BishopWhite, nullptr, "UCI");
    ChessRook rook(7, 0, RookWhite, nullptr, "UCI");
    for (ChessPiece* piece :
         std::vector<ChessPiece*>{&queen, &king, &pawn, &knight, &bishop, &rook}) {
        expectNothingFound(piece, piece->typeName(), false);
    }
    EXPECT_EQ(king.castleMove(77, true, true), -1) << "no rook can be seen";
    // d4 to d1 (34 to 37) runs through d3 and d2, and only a board can show those squares empty.
    EXPECT_EQ(queen.reachableTarget(37), SquareList{}) << "the path cannot be checked";
    // b1 (17) to c3 (25) is a jump, so the knight answers without a board.
    EXPECT_EQ(knight.reachableTarget(25), (SquareList{25})) << "a jump needs no board";
}

TEST(PieceSearches, TypeNamesNamesAndCastlingPieces) {
    const struct {
        std::unique_ptr<ChessPiece> piece;
        const char* typeName;
        const char* name;
        int value;
        bool castling;
    } cases[] = {
        {std::make_unique<ChessPawn>(46, 0, PawnWhite, nullptr, "UCI", 46, 1),
         "com.brenod.quillmarch.ChessPawn", "PawnWhite46", 1, false},
        {std::make_unique<ChessKnight>(1, 1, nknightBlack, nullptr, "UCI"),
         "com.brenod.quillmarch.ChessKnight", "nknightBlack1", 3, false},
        {std::make_unique<ChessBishop>(-1, 1, bishopBlack, nullptr, "UCI"),
         "com.brenod.quillmarch.ChessBishop", "bishopBlack-1", 3, false},
        {std::make_unique<ChessRook>(0, 1, rookBlack, nullptr, "UCI"),
         "com.brenod.quillmarch.ChessRook", "rookBlack0", 5, true},
        {std::make_unique<ChessQueen>(37, 0, QueenWhite, nullptr, "UCI"),
         "com.brenod.quillmarch.ChessQueen", "QueenWhite37", 9, false},
        {std::make_unique<ChessKing>(47, 0, KingWhite, nullptr, "UCI"),
         "com.brenod.quillmarch.ChessKing", "KingWhite47", 10, true},
    };
    // The name is the prefix followed by the square as given, so square -1 gives "bishopBlack-1";
    // value and pieceValue start out equal for each class, and setValue must change both of them.
    for (const auto& c : cases) {
        EXPECT_EQ(c.piece->typeName(), c.typeName);
        EXPECT_EQ(c.piece->name, c.name);
        EXPECT_EQ(c.piece->label, c.name);
        EXPECT_EQ(c.piece->value, c.value) << c.name;
        EXPECT_EQ(c.piece->pieceValue, c.value) << c.name;
        EXPECT_EQ(c.piece->isCastlingPiece(), c.castling) << c.name;
        EXPECT_EQ(c.piece->previousSquare, -1) << c.name;
        EXPECT_FALSE(c.piece->onTopSide) << c.name;
        c.piece->setValue(7);
        EXPECT_EQ(c.piece->value, 7) << c.name;
        EXPECT_EQ(c.piece->pieceValue, 7) << c.name;
    }
}

// A DirectionOrder built with 9 hands out 8 entries, and one built with 5 hands out four, so the
// count is one less than the argument; before any draw, a call without a strategy gets nothing,
// and eight threads with eight different strategies must all see the same single draw.
TEST(DirectionOrderCache, WithoutAStrategyNothingIsCachedAndThreadsShareOneDraw) {
    DirectionOrder order(9);
    EXPECT_TRUE(order.get(nullptr).empty());

    std::vector<std::unique_ptr<WowChessStrategy>> strategies;
    for (int i = 0; i < 8; ++i) {
        strategies.push_back(std::make_unique<WowChessStrategy>());
    }
    std::vector<std::vector<int>> seen(strategies.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < strategies.size(); ++i) {
        // Each thread writes only its own slot of seen, which was sized before any thread started.
        threads.emplace_back([&, i] { seen[i] = order.get(strategies[i].get()); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    ASSERT_EQ(seen[0].size(), 8u);
    for (const std::vector<int>& s : seen) {
        EXPECT_EQ(s, seen[0]);
    }
    EXPECT_EQ(order.get(nullptr), seen[0]) << "once drawn it needs no strategy";
}

// While a FixedDirectionOrders object lives, every order reads 1 up to one less than its argument,
// whether it was drawn or not; scopes nest, so closing the inner one keeps the fixed orders in
// force.
TEST(DirectionOrderCache, AFixedScopeHandsOutTheFixedOrderAndThenTheDrawnOneAgain) {
    const std::vector<int> oneToEight = {1, 2, 3, 4, 5, 6, 7, 8};
    WowChessStrategy strategy;
    DirectionOrder drawnFirst(9);
    const std::vector<int> drawn = drawnFirst.get(&strategy);
    ASSERT_EQ(drawn.size(), 8u);
    // This order is asked for only while a fixed scope is open, so it must still be undrawn once
    // the scopes close.
    DirectionOrder neverDrawn(5);
    {
        const FixedDirectionOrders outer;
        EXPECT_EQ(drawnFirst.get(&strategy), oneToEight);
        {
            const FixedDirectionOrders inner;
            EXPECT_EQ(neverDrawn.get(nullptr), (std::vector<int>{1, 2, 3, 4}));
        }
        EXPECT_TRUE(FixedDirectionOrders::active()) << "the outer scope is still open";
        // Worker threads of a search read the orders while the scope is open.
        std::vector<std::vector<int>> seen(4);
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            threads.emplace_back([&, i] { seen[i] = drawnFirst.get(&strategy); });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        for (const std::vector<int>& s : seen) {
            EXPECT_EQ(s, oneToEight);
        }
        // Asking inside the scope draws nothing.
        EXPECT_EQ(neverDrawn.get(&strategy), (std::vector<int>{1, 2, 3, 4}));
    }
    EXPECT_FALSE(FixedDirectionOrders::active());
    // The order drawn before the scopes comes back: the fixed order hid it and did not replace it.
    EXPECT_EQ(drawnFirst.get(nullptr), drawn);
    EXPECT_TRUE(neverDrawn.get(nullptr).empty()) << "nothing was drawn inside the scope";
}

// The fixture puts Black on top and in firstSidePieces, 16 of the 32 pieces, and links the pieces
// to the strategy with an empty history; its names carry the square twice, as "rookBlack00" and
// "KingWhite4747" show.
TEST(FenFixture, BuildsTheBoardAsTheFrontEndDoes) {
    auto strategy = strategyFromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    ASSERT_NE(strategy->currentBoard(), nullptr);
    EXPECT_EQ(strategy->currentBoard()->allPieces.size(), 32u);
    EXPECT_EQ(strategy->currentBoard()->firstSidePieces.size(), 16u);
    ChessPiece* blackRook = pieceOn(*strategy, 0);
    EXPECT_EQ(blackRook->name, "rookBlack00");
    EXPECT_TRUE(blackRook->onTopSide);
    EXPECT_EQ(blackRook->strategy, strategy.get());
    ChessPiece* whiteKing = pieceOn(*strategy, 47);
    EXPECT_EQ(whiteKing->name, "KingWhite4747");
    EXPECT_FALSE(whiteKing->onTopSide);
    EXPECT_EQ(strategy->gameModeOf("UCI"), 1);
    EXPECT_TRUE(strategy->gameRecord.moveHistory.empty());
}

TEST(FenFixture, CastlingFieldClearsTheRightsItDoesNotGive) {
    // In "Kq", K keeps the rights of the e1 king (47) and the h1 rook (77), and q keeps those of
    // the e8 king (40) and the a8 rook (0); the h8 rook (7) and the a1 rook (70) lose theirs. A
    // "-" field clears the kings' rights too, and a FEN with no castling field keeps the rights.
    auto strategy = strategyFromFen("r3k2r/8/8/8/8/8/8/R3K2R w Kq -");
    EXPECT_TRUE(pieceOn(*strategy, 47)->castlingAllowed);
    EXPECT_TRUE(pieceOn(*strategy, 77)->castlingAllowed);
    EXPECT_FALSE(pieceOn(*strategy, 7)->castlingAllowed);
    EXPECT_TRUE(pieceOn(*strategy, 40)->castlingAllowed);
    EXPECT_TRUE(pieceOn(*strategy, 0)->castlingAllowed);
    EXPECT_FALSE(pieceOn(*strategy, 70)->castlingAllowed);
    auto none = strategyFromFen("r3k2r/8/8/8/8/8/8/R3K2R w - -");
    EXPECT_FALSE(pieceOn(*none, 47)->castlingAllowed);
    EXPECT_FALSE(pieceOn(*none, 40)->castlingAllowed);
    auto unsaid = strategyFromFen("r3k2r/8/8/8/8/8/8/R3K2R");
    EXPECT_TRUE(pieceOn(*unsaid, 47)->castlingAllowed);
    EXPECT_TRUE(pieceOn(*unsaid, 7)->castlingAllowed);
}

TEST(FenFixture, MalformedTextsAreRefused) {
    // Each text breaks one rule of FEN and must throw std::runtime_error instead of building a
    // board; the en-passant field is also checked through enPassantMoveText, where z9 names no
    // square.
    const char* texts[] = {
        "",
        "8/8/8/8/8/8/8",                        // seven ranks
        "8/8/8/8/8/8/8/8/8",                    // nine ranks
        "9/8/8/8/8/8/8/8",                      // nine squares
        "7/8/8/8/8/8/8/8",                      // seven squares
        "ppppppppp/8/8/8/8/8/8/8",              // nine pieces
        "8/8/8/8/8/8/8/7x",                     // no such piece
        "8/8/8/8/8/8/8/8 x",                    // no such side
        "8/8/8/8/8/8/8/8 w KK",                 // a right twice
        "8/8/8/8/8/8/8/8 w - e4",               // no en-passant rank
        "8/8/8/8/8/8/8/8 w - - x 1",            // no move number
        "8/8/8/8/8/8/8/8 w - - 0 99999999999",  // out of range
        "8/8/8/8/8/8/8/8 w - - 0 1 extra",      // seven fields
    };
    for (const char* text : texts) {
        EXPECT_THROW(strategyFromFen(text), std::runtime_error) << text;
    }
    EXPECT_THROW(enPassantMoveText("8/8/8/8/8/8/8/8 w - z9"), std::runtime_error);
}

}  // namespace
}  // namespace com::brenod::quillmarch
