// The pawn: steps and double steps, captures in its own direction, attack geometry, en passant
// (from the last move text) and the value rule of its moves.

#include "board/chess_pawn.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "board/constants.h"
#include "support/fen_fixture.h"
#include "support/piece_queries.h"

namespace com::brenod::quillmarch {
namespace {

TEST(ChessPawn, StartSquareComesFromItsRowOrColour) {
    const struct {
        int square;
        int color;
        int startSquare;
    } cases[] = {
        {43, 1, 41},  // e5, black: e7
        {43, 0, 46},  // e5, white: e2
        {41, 0, 41},  // on row 1 itself
        {46, 1, 46},  // on row 6 itself
        {-1, 0, -1},  // no square
        {88, 0, -1},  // no file
    };
    for (const auto& c : cases) {
        ChessPawn pawn(c.square, c.color, PawnWhite, nullptr, "UCI", c.square, 1);
        EXPECT_EQ(pawn.startSquare, c.startSquare) << c.square << "/" << c.color;
        EXPECT_EQ(pawn.name, PawnWhite + std::to_string(c.square));
    }
}

TEST(ChessPawn, FreeStepPrefersTheDoubleStepFromTheStartRow) {
    const struct {
        const char* fen;
        int square;
        int step;
    } cases[] = {
        {"4k3/8/8/8/8/8/4P3/4K3 w - -", 46, 44},    // e2: e4
        {"4k3/8/8/8/4n3/8/4P3/4K3 w - -", 46, 45},  // e4 held: e3
        {"4k3/8/8/8/8/4n3/4P3/4K3 w - -", 46, -1},  // e3 held: nothing
        {"4k3/8/8/8/8/4P3/8/4K3 w - -", 45, 44},    // off the start row: one step
        {"4k3/4p3/8/8/8/8/8/4K3 b - -", 41, 43},    // black e7: e5
        {"P3k3/8/8/8/8/8/8/4K3 w - -", 0, -1},      // nothing ahead of a pawn on rank 8
    };
    for (const auto& c : cases) {
        auto strategy = strategyFromFen(c.fen);
        ChessPiece* pawn = pieceOn(*strategy, c.square);
        EXPECT_EQ(pawn->findFreeStep(true, false), c.step) << c.fen;
        EXPECT_EQ(pawn->square, c.square) << "reporting must not move the pawn";
        EXPECT_EQ(pawn->previousSquare, c.square);
    }
}

TEST(ChessPawn, FreeTargetsHoldTheDoubleStepOnlyFromTheStartRow) {
    auto strategy = strategyFromFen("4k3/8/8/8/8/8/4P3/4K3 w - -");
    EXPECT_EQ(sorted(pieceOn(*strategy, 46)->freeTargets()), (SquareList{44, 45}));
    auto moved = strategyFromFen("4k3/8/8/8/8/4P3/8/4K3 w - -");
    EXPECT_EQ(pieceOn(*moved, 45)->freeTargets(), (SquareList{44}));
    auto blocked = strategyFromFen("4k3/8/8/8/4n3/8/4P3/4K3 w - -");
    EXPECT_EQ(pieceOn(*blocked, 46)->freeTargets(), (SquareList{45}));
}

TEST(ChessPawn, CapturesForwardOnlyAndOnlyEnemies) {
    // White e4 with a black knight on d5, a black rook on f5 and its own pieces behind.
    auto strategy = strategyFromFen("4k3/8/8/3n1r2/4P3/3N1N2/8/4K3 w - -");
    ChessPiece* pawn = pieceOn(*strategy, 44);
    EXPECT_EQ(pawn->findBestCapture(1), 53);  // the rook is worth more
    EXPECT_EQ(pawn->findBestCapture(0), 53);
    EXPECT_EQ(pawn->targetsWithGain(1), (SquareList{33, 53}));
    EXPECT_EQ(pawn->targetsWithGain(0), (SquareList{33, 53}));
    EXPECT_EQ(pawn->square, 44);

    // A black pawn on e5 takes toward rank 1: d4 is a target, f6 behind it is not.
    auto black = strategyFromFen("4k3/8/5N2/4p3/3N4/8/8/4K3 b - -");
    ChessPiece* blackPawn = pieceOn(*black, 43);
    EXPECT_EQ(blackPawn->targetsWithGain(1), (SquareList{34}));
    EXPECT_EQ(blackPawn->findBestCapture(1), 34);
    EXPECT_EQ(blackPawn->reachableTarget(52), SquareList{});
    EXPECT_EQ(blackPawn->reachableTarget(34), (SquareList{34}));
}

TEST(ChessPawn, EqualCapturesFollowTheDrawnOrderInModesOneAndThree) {
    auto strategy = strategyFromFen("4k3/8/8/3n1n2/4P3/8/8/4K3 w - -");
    ChessPiece* pawn = pieceOn(*strategy, 44);
    const int first = pawn->findBestCapture(1);
    EXPECT_TRUE(first == 33 || first == 53) << first;
    EXPECT_EQ(pawn->findBestCapture(1), first);  // the order is kept, not drawn again
    EXPECT_EQ(pawn->findBestCapture(0), 33);     // the other modes look at file - 1 first
}

TEST(ChessPawn, CaptureModesTwoAndUpMoveThePawnOnly) {
    auto strategy = strategyFromFen("4k3/8/8/5r2/4P3/8/8/4K3 w - -");
    ChessPiece* pawn = pieceOn(*strategy, 44);
    ChessPiece* rook = pieceOn(*strategy, 53);
    EXPECT_EQ(pawn->findBestCapture(3), 53);
    EXPECT_EQ(pawn->square, 53);
    EXPECT_EQ(pawn->currentSquare, 53);
    EXPECT_EQ(pawn->previousSquare, 44);
    EXPECT_EQ(rook->square, 53) << "the captured piece is left to the caller";
}

TEST(ChessPawn, ASeventhRankPawnAttacksAndStepsTowardItsPromotion) {
    // A white pawn set up on d7 (row 1, Black's start row) keeps White's direction.
    auto strategy = strategyFromFen("k1n1r3/3P4/8/8/8/8/8/4K3 w - -");
    ChessPiece* pawn = pieceOn(*strategy, 31);
    EXPECT_EQ(pawn->reachableTarget(20), (SquareList{20}));  // c8
    EXPECT_EQ(pawn->reachableTarget(40), (SquareList{40}));  // e8
    EXPECT_EQ(pawn->reachableTarget(22), SquareList{});      // c6 is behind it
    EXPECT_EQ(pawn->targetsWithGain(1), (SquareList{20, 40}));
    EXPECT_EQ(pawn->findFreeStep(true, false), 30);
    EXPECT_TRUE(pawn->isPromotionSquare(30));
    EXPECT_FALSE(pawn->isPromotionSquare(37));
    ChessPiece* blackPawn = nullptr;
    auto black = strategyFromFen("4k3/8/8/8/8/8/3p4/4K3 b - -");
    blackPawn = pieceOn(*black, 36);
    EXPECT_TRUE(blackPawn->isPromotionSquare(37));
    EXPECT_FALSE(blackPawn->isPromotionSquare(30));
}

TEST(ChessPawn, EnPassantTargetAfterAnEnemyDoubleStep) {
    const struct {
        const char* fen;
        int pawnSquare;
        const char* lastMove;
        int target;
    } cases[] = {
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", 43, "d7d5", 32},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", 43, "d7d6", -1},   // a single step
        {"4k3/8/3n4/3pP3/8/8/8/4K3 w - -", 43, "d7d5", -1},  // d6 occupied
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", 44, "d7d5", -1},   // not beside it
        {"4k3/8/8/3PP3/8/8/8/4K3 w - -", 43, "d7d5", -1},    // an own pawn on d5
        {"4k3/8/8/3nP3/8/8/8/4K3 w - -", 43, "d7d5", -1},    // not a pawn
        {"4k3/8/8/4Pp2/8/8/8/4K3 w - f6", 43, "f7f5", 52},
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e3", 34, "e2e4", 45},  // Black takes toward rank 1
        {"4k3/8/8/3pP3/8/8/8/4K3 w - -", 43, "d9d5", -1},   // from off the board
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", 43, "O-O", -1},   // castlings have no target
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", 43, "O-O-O", -1},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", 43, "e8g8", -1},
    };
    for (const auto& c : cases) {
        auto strategy = strategyFromFen(c.fen);
        EXPECT_EQ(pieceOn(*strategy, c.pawnSquare)->enPassantTarget(c.lastMove), c.target)
            << c.fen << " after " << c.lastMove;
    }
    EXPECT_EQ(enPassantMoveText("4k3/8/8/3pP3/8/8/8/4K3 w - d6"), "d7d5");
    EXPECT_EQ(enPassantMoveText("4k3/8/8/8/3pP3/8/8/4K3 b - e3"), "e2e4");
    EXPECT_EQ(enPassantMoveText("4k3/8/8/8/8/8/8/4K3 w - -"), "");
}

TEST(ChessPawn, EnPassantCaptureNamesTheLandingAndThePawnTaken) {
    const struct {
        const char* fen;
        int square;
        const char* lastMove;
        int landing;
        int taken;
    } cases[] = {
        {"k7/8/8/8/3pP3/3P4/8/K7 b - e3", 34, "e2e4", 45, 44},  // Black takes toward rank 1
        {"k7/8/8/3pP3/8/8/8/K7 w - d6", 43, "d7d5", 32, 33},    // White takes toward rank 8
        {"k7/8/8/3pP3/8/8/8/K7 w - d6", 43, "d7xd5", 32, 33},   // a capture mark is read over
        {"k7/8/8/3pP3/8/8/8/K7 w - -", 43, "d6d5", -1, -1},     // a single step
        {"k7/8/8/3pP3/8/8/8/K7 w - -", 43, "", -1, -1},         // no last move
        {"k7/8/8/3pP3/8/8/8/K7 w - -", 43, "O-O", -1, -1},
        {"k7/8/8/3pP3/8/8/8/K7 w - -", 43, "d7d!", -1, -1},  // no rank: no square, no throw
        {"k7/8/8/3pP3/8/8/8/K7 w - -", 43, "note", -1, -1},
        {"k7/8/8/3pN3/8/8/8/K7 w - -", 43, "d7d5", -1, -1},  // not a pawn
    };
    for (const auto& c : cases) {
        auto strategy = strategyFromFen(c.fen, FenBoard::Normal);
        const EnPassantCapture capture =
            enPassantCapture(*pieceOn(*strategy, c.square), c.lastMove);
        EXPECT_EQ(capture.landing, c.landing) << c.fen << " after " << c.lastMove;
        EXPECT_EQ(capture.taken, c.taken) << c.fen << " after " << c.lastMove;
    }
}

TEST(ChessPawn, EnPassantMoveLandsBehindAnEnemyPawnOnly) {
    const struct {
        const char* fen;
        int target;
        int landing;
        int enPassantSquare;
    } cases[] = {
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", 33, 32, 32},  // target: the captured pawn's square
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", 32, 32, 32},  // target: the square behind it
        {"4k3/8/8/3PP3/8/8/8/4K3 w - -", 32, 32, -1},   // own pawn beside: a plain step
        {"4k3/8/8/4P3/8/8/8/4K3 w - -", 32, 32, -1},    // nothing beside: a plain step
    };
    for (const auto& c : cases) {
        auto strategy = strategyFromFen(c.fen);
        ChessPiece* pawn = pieceOn(*strategy, 43);
        pawn->moveTo(c.target, false, 0, true);
        EXPECT_EQ(pawn->square, c.landing) << c.fen;
        EXPECT_EQ(pawn->currentSquare, c.landing) << c.fen;
        EXPECT_EQ(pawn->previousSquare, 43);
        EXPECT_EQ(pawn->enPassantSquare, c.enPassantSquare) << c.fen;
    }
}

TEST(ChessPawn, ReachingTheFarSideResetsItsValue) {
    auto strategy = strategyFromFen("4k3/8/8/8/8/8/4P3/4K3 w - -");
    ChessPiece* pawn = pieceOn(*strategy, 46);
    pawn->setValue(4);
    EXPECT_EQ(pawn->keptValue, 4);
    pawn->moveTo(41, true, 0, false);
    EXPECT_EQ(pawn->value, 1);
    EXPECT_EQ(pawn->pieceValue, 1);
    EXPECT_EQ(pawn->square, 41);
    pawn->setValue(9);  // a queen's value is not kept
    EXPECT_EQ(pawn->keptValue, 4);
}

}  // namespace
}  // namespace com::brenod::quillmarch
