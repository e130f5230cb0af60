// The sliding pieces: free steps, captures that see through cheaper pieces in the value modes,
// attacked squares, free squares and the path check of reachableTarget with its bookkeeping.

#include <gtest/gtest.h>

#include "board/chess_bishop.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"
#include "support/fen_fixture.h"
#include "support/piece_queries.h"

namespace com::brenod::quillmarch {
namespace {

TEST(ChessBishop, FreeStepIsTheOnlyOpenSquareOrAFreeDistance) {
    // c1 with an own pawn on b2 and a piece on e3: d2 is the only free square.
    auto strategy = strategyFromFen("8/8/8/8/8/4n3/1P6/2B5 w - -");
    ChessPiece* bishop = pieceOn(*strategy, 27);
    bishop->previousSquare = 99;
    EXPECT_EQ(bishop->findFreeStep(true, false), 36);
    EXPECT_EQ(bishop->previousSquare, 27);
    EXPECT_EQ(bishop->square, 27);

    // With e3 free and f4 held the run is two: d2 or e3, by the distance order.
    auto longer = strategyFromFen("8/8/8/8/5n2/8/1P6/2B5 w - -");
    const int step = pieceOn(*longer, 27)->findFreeStep(true, false);
    EXPECT_TRUE(step == 36 || step == 45) << step;
    EXPECT_EQ(pieceOn(*longer, 27)->findFreeStep(true, true), step);
    EXPECT_EQ(pieceOn(*longer, step)->previousSquare, 27);
}

TEST(ChessBishop, CaptureModesAndTargets) {
    // c1, a black pawn on d2 and a black queen on e3 behind it.
    auto strategy = strategyFromFen("8/8/8/8/8/4q3/3p4/2B5 w - -");
    ChessPiece* bishop = pieceOn(*strategy, 27);
    EXPECT_EQ(bishop->findBestCapture(1), 36);
    EXPECT_EQ(bishop->findBestCapture(0), 45) << "the pawn (1 < 3) does not stop the walk";
    EXPECT_EQ(bishop->square, 27);
    EXPECT_EQ(bishop->targetsWithGain(0), (SquareList{36}));
    EXPECT_EQ(bishop->targetsWithGain(1), (SquareList{36}));

    // Mode 3 moves onto the square found and leaves the enemy where it stands.
    EXPECT_EQ(bishop->findBestCapture(3), 36);
    EXPECT_EQ(bishop->square, 36);
    EXPECT_EQ(bishop->currentSquare, 36);
    EXPECT_EQ(bishop->previousSquare, 27);
    EXPECT_EQ(pieceOn(*strategy, 36)->typeName(), "com.brenod.quillmarch.ChessPawn");

    // An own piece directly in front closes its diagonal.
    auto blocked = strategyFromFen("8/8/8/8/8/4q3/3P4/2B5 w - -");
    EXPECT_EQ(pieceOn(*blocked, 27)->targetsWithGain(1), SquareList{});
    EXPECT_EQ(pieceOn(*blocked, 27)->findBestCapture(1), -1);
}

TEST(ChessBishop, EqualCapturesFollowTheDrawnOrder) {
    auto strategy = strategyFromFen("8/8/8/8/8/8/1n1n4/2B5 w - -");
    ChessPiece* bishop = pieceOn(*strategy, 27);
    const int first = bishop->findBestCapture(1);
    EXPECT_TRUE(first == 16 || first == 36) << first;
    EXPECT_EQ(bishop->findBestCapture(1), first);
    EXPECT_EQ(bishop->targetsWithGain(1), (SquareList{16, 36}));
}

TEST(ChessBishop, ReachableTargetCountsOnlyTowardHigherFileAndRow) {
    const struct {
        const char* fen;
        int from;
        int target;
        SquareList result;
        long scanAdded;
        int lastScanned;
    } cases[] = {
        {"B7/8/8/8/8/8/8/8 w - -", 0, 77, {77}, 6, 11},
        {"B7/8/8/3n4/8/8/8/8 w - -", 0, 77, {}, 4, 33},
        {"B7/8/8/8/8/8/8/8 w - -", 0, 11, {11}, 0, -1},  // adjacent: nothing examined
        {"B7/8/8/8/8/8/8/8 w - -", 0, 0, {}, 0, -1},
        {"B7/8/8/8/8/8/8/8 w - -", 0, 1, {}, 0, -1},     // not on a diagonal
        {"8/8/8/8/8/8/8/7B w - -", 77, 0, {0}, 0, -1},   // toward a8: not counted
        {"8/8/8/8/8/8/6P1/7B w - -", 77, 66, {66}, 0, -1},  // an own piece on the target
    };
    for (const auto& c : cases) {
        auto strategy = strategyFromFen(c.fen);
        ChessPiece* bishop = pieceOn(*strategy, c.from);
        EXPECT_EQ(bishop->reachableTarget(c.target), c.result) << c.fen << " to " << c.target;
        EXPECT_EQ(bishop->getScanCount(), c.scanAdded) << c.fen << " to " << c.target;
        EXPECT_EQ(bishop->lastScannedSquare, c.lastScanned) << c.fen << " to " << c.target;
    }
}

TEST(ChessRook, StartPositionRookHasNothing) {
    auto strategy = strategyFromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    for (int square : {7, 37}) {  // the a1 rook and the d1 queen
        ChessPiece* piece = pieceOn(*strategy, square);
        EXPECT_EQ(piece->freeTargets(), SquareList{}) << square;
        EXPECT_EQ(piece->findFreeStep(true, false), -1) << square;
        EXPECT_EQ(piece->findBestCapture(1), -1) << square;
        EXPECT_EQ(piece->targetsWithGain(1), SquareList{}) << square;
    }
}

TEST(ChessRook, CapturesTargetsAndFreeSquares) {
    // d4, a black pawn on d7, a black knight on h4.
    auto strategy = strategyFromFen("8/3p4/8/8/3R3n/8/8/8 w - -");
    ChessPiece* rook = pieceOn(*strategy, 34);
    EXPECT_EQ(rook->findBestCapture(1), 74);
    EXPECT_EQ(rook->targetsWithGain(1), (SquareList{31, 74}));
    EXPECT_EQ(sorted(rook->freeTargets()),
              (SquareList{4, 14, 24, 32, 33, 35, 36, 37, 44, 54, 64}));

    // A black pawn on d5 and a black queen on d8: mode 0 (least value 5) looks through.
    auto file = strategyFromFen("3q4/8/8/3p4/3R4/8/8/8 w - -");
    EXPECT_EQ(pieceOn(*file, 34)->findBestCapture(1), 33);
    EXPECT_EQ(pieceOn(*file, 34)->findBestCapture(0), 30);
}

TEST(ChessRook, ReachableTargetAndItsLastScannedSquare) {
    const struct {
        const char* fen;
        int target;
        SquareList result;
        int lastScanned;
    } cases[] = {
        {"8/8/3n4/8/3R4/8/8/8 w - -", 30, {}, 32},    // walk from d5 stops at d6
        {"8/8/8/8/3R4/8/8/8 w - -", 30, {30}, 31},    // d5, d6, d7
        {"8/8/8/8/3R4/8/8/8 w - -", 37, {37}, 35},    // toward rank 1: starts next to d1
        {"8/8/8/8/3R4/8/8/8 w - -", 70, {}, -1},      // neither file nor row
        {"8/8/8/8/3R4/8/8/8 w - -", 35, {35}, -1},    // adjacent
        {"8/8/8/8/3R4/8/8/8 w - -", 34, {}, -1},      // its own square
    };
    for (const auto& c : cases) {
        auto strategy = strategyFromFen(c.fen);
        ChessPiece* rook = pieceOn(*strategy, 34);
        EXPECT_EQ(rook->reachableTarget(c.target), c.result) << c.fen << " to " << c.target;
        EXPECT_EQ(rook->lastScannedSquare, c.lastScanned) << c.fen << " to " << c.target;
        EXPECT_EQ(rook->getScanCount(), 0);
    }
}

TEST(ChessQueen, CapturesTargetsAndTies) {
    // d4, a black rook on d7 and a black bishop on g7.
    auto strategy = strategyFromFen("8/3r2b1/8/8/3Q4/8/8/8 w - -");
    ChessPiece* queen = pieceOn(*strategy, 34);
    EXPECT_EQ(queen->findBestCapture(1), 31);
    EXPECT_EQ(queen->targetsWithGain(1), (SquareList{31, 61}));
    EXPECT_EQ(queen->targetsWithGain(0), (SquareList{31, 61}));

    auto tie = strategyFromFen("8/3r4/8/8/r2Q4/8/8/8 w - -");
    const int first = pieceOn(*tie, 34)->findBestCapture(1);
    EXPECT_TRUE(first == 31 || first == 4) << first;
    EXPECT_EQ(pieceOn(*tie, 34)->findBestCapture(1), first);
    EXPECT_EQ(pieceOn(*tie, 34)->findBestCapture(0), -1) << "rooks are worth less than 9";
}

TEST(ChessQueen, ReachableTargetAndItsLastScannedSquare) {
    const struct {
        const char* fen;
        int from;
        int target;
        SquareList result;
        int lastScanned;
    } cases[] = {
        {"Q7/8/8/8/8/8/8/8 w - -", 0, 77, {77}, 11},
        {"8/8/8/8/8/8/8/7Q w - -", 77, 0, {0}, -1},    // toward a8: not kept
        {"8/8/8/8/3Q4/8/8/8 w - -", 34, 42, {}, -1},   // a knight's jump away
        {"8/8/8/8/3Q4/8/8/8 w - -", 34, 52, {52}, -1}, // f6: only e5 examined, not kept
        {"8/8/8/8/3Q4/8/8/8 w - -", 34, 74, {74}, 44}, // toward h4: starts next to h4
        {"8/8/8/8/3Q4/8/8/8 w - -", 34, 4, {4}, 14},   // toward a4: starts next to the queen
        {"8/8/8/8/3Q4/8/5n2/8 w - -", 34, 67, {}, 56}, // g1 behind a knight on f2
    };
    for (const auto& c : cases) {
        auto strategy = strategyFromFen(c.fen);
        ChessPiece* queen = pieceOn(*strategy, c.from);
        EXPECT_EQ(queen->reachableTarget(c.target), c.result) << c.fen << " to " << c.target;
        EXPECT_EQ(queen->lastScannedSquare, c.lastScanned) << c.fen << " to " << c.target;
    }
}

TEST(ChessQueen, FreeTargetsStopAtThePiecesAroundIt) {
    auto strategy = strategyFromFen("8/8/8/2nnn3/2nQn3/2nnn3/8/8 w - -");
    ChessPiece* queen = pieceOn(*strategy, 34);
    EXPECT_EQ(queen->freeTargets(), SquareList{});
    EXPECT_EQ(queen->findFreeStep(true, false), -1);
    EXPECT_EQ(queen->targetsWithGain(1), (SquareList{23, 24, 25, 33, 35, 43, 44, 45}));
}

}  // namespace
}  // namespace com::brenod::quillmarch
