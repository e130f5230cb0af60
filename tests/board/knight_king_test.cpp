// The knight's jumps, the king's neighbours and castling, and the rook castling rule that the
// knight and the rook share.

#include <gtest/gtest.h>

#include <cstdlib>

#include "board/castling_rules.h"
#include "board/chess_king.h"
#include "board/chess_knight.h"
#include "support/fen_fixture.h"
#include "support/piece_queries.h"

namespace com::brenod::quillmarch {
namespace {

// Squares are the file times ten plus the row from the top, so a8 is 0, b1 is 17 and h1 is 77.
// From b1 the free jumps are a3 (5), c3 (25) and d2 (36). From a8 the only jumps are b6 (12) and
// c7 (21), and on an empty board mode 1 lists no capture.
TEST(ChessKnight, JumpsFromACornerAndTheBackRow) {
    auto strategy = strategyFromFen("N7/8/8/8/8/8/8/1N6 w - -");
    EXPECT_EQ(pieceOn(*strategy, 17)->freeTargets(), (SquareList{5, 25, 36}));  // b1
    ChessPiece* corner = pieceOn(*strategy, 0);
    EXPECT_EQ(sorted(corner->targetsWithGain(0)), (SquareList{12, 21}));
    EXPECT_EQ(corner->targetsWithGain(1), SquareList{});
    EXPECT_EQ(corner->reachableTarget(21), (SquareList{21}));
    EXPECT_EQ(corner->reachableTarget(12), (SquareList{12}));
    // b7 (11) is one file and one row away, so it is no jump, and the knight's own square yields
    // nothing either.
    EXPECT_EQ(corner->reachableTarget(11), SquareList{});
    EXPECT_EQ(corner->reachableTarget(0), SquareList{});
}

TEST(ChessKnight, TargetsByModeAndLeastCaptureValue) {
    // Knight on a8, an own pawn on b6 and a black pawn on c7.
    auto strategy = strategyFromFen("N7/2p5/1P6/8/8/8/8/8 w - -");
    ChessPiece* knight = pieceOn(*strategy, 0);
    // Mode 0 lists every jump square, including b6 where the own pawn stands, while modes 1 and 2
    // keep only c7 with the enemy pawn.
    EXPECT_EQ(sorted(knight->targetsWithGain(0)), (SquareList{12, 21}));
    EXPECT_EQ(knight->targetsWithGain(1), (SquareList{21}));
    EXPECT_EQ(knight->targetsWithGain(2), (SquareList{21}));
    EXPECT_EQ(knight->findBestCapture(0), -1) << "a pawn is worth less than the knight";
    // Mode 1 takes the pawn that mode 0 refuses, and the second position shows mode 0 taking a
    // bishop.
    EXPECT_EQ(knight->findBestCapture(1), 21);
    // Neither mode 0 nor mode 1 moves the knight.
    EXPECT_EQ(knight->square, 0);

    // A bishop beside the pawn: both modes take the bishop.
    auto two = strategyFromFen("N7/2p5/1b6/8/8/8/8/8 w - -");
    EXPECT_EQ(pieceOn(*two, 0)->findBestCapture(0), 12);
    EXPECT_EQ(pieceOn(*two, 0)->findBestCapture(1), 12);
}

TEST(ChessKnight, CaptureModesTwoAndUpMoveTheKnight) {
    auto strategy = strategyFromFen("N7/2r5/8/8/8/8/8/8 w - -");
    ChessPiece* knight = pieceOn(*strategy, 0);
    ChessPiece* rook = pieceOn(*strategy, 21);
    // Mode 2 makes the capture: the knight lands on c7 and keeps a8 as previousSquare, while the
    // taken rook's square field still reads 21.
    EXPECT_EQ(knight->findBestCapture(2), 21);
    EXPECT_EQ(knight->square, 21);
    EXPECT_EQ(knight->previousSquare, 0);
    EXPECT_EQ(rook->square, 21);
}

TEST(ChessKnight, FreeStepWithoutStopMakesTwoJumps) {
    // Reads the tens digit as the file and the units digit as the row, matching the square
    // numbering.
    const auto isJump = [](int a, int b) {
        const int df = std::abs(a / 10 - b / 10);
        const int dr = std::abs(a % 10 - b % 10);
        return (df == 1 && dr == 2) || (df == 2 && dr == 1);
    };
    auto strategy = strategyFromFen("8/8/8/3N4/8/8/8/8 w - -");
    ChessPiece* knight = pieceOn(*strategy, 33);
    // The flag true asks only for a report, so the knight stays on d5 (33).
    const int reported = knight->findFreeStep(true, false);
    EXPECT_TRUE(isJump(33, reported)) << reported;
    EXPECT_EQ(knight->square, 33);
    // Without the report flag the knight makes two jumps, and the first repeats the reported
    // square because both calls take the same direction order.
    const int first = knight->findFreeStep(false, false);
    EXPECT_EQ(first, reported) << "the first jump follows the same drawn order";
    EXPECT_EQ(knight->previousSquare, first) << "the second jump starts from the first";
    EXPECT_TRUE(isJump(first, knight->square)) << knight->square;
    EXPECT_EQ(knight->currentSquare, knight->square);
}

TEST(RookCastleTarget, FollowsFileColourAndOrientation) {
    // Each case gives the rook's square, its colour, whether that side plays from the top, and the
    // square it castles to. For example, a1 (7) for White at the bottom goes to d1 (37) and h1
    // (77) to f1 (57), while with White on top a8 (0) goes to c8 (20).
    const struct {
        int square;
        int color;
        bool onTopSide;
        int target;
    } cases[] = {
        {7, 0, false, 37},  {0, 0, true, 20},   {0, 1, true, 30},   {7, 1, false, 27},
        {77, 0, false, 57}, {70, 0, true, 40},  {77, 1, false, 47}, {70, 1, true, 50},
        {47, 0, false, 47},  // not on file a or h: unchanged
        {7, 2, false, 7},    // no such colour: unchanged
        {8, 0, false, -1},   // row 8
        {-1, 0, false, -1},  // no square
        {87, 0, false, -1},  // beyond file h
    };
    for (const auto& c : cases) {
        // Squares off the grid give -1, while squares on the grid but off files a and h, or an
        // unknown colour, come back unchanged.
        EXPECT_EQ(rookCastleTarget(c.square, c.color, c.onTopSide), c.target)
            << c.square << "/" << c.color << "/" << c.onTopSide;
    }
}

TEST(RookCastleTarget, TheKnightAnswersWithItAndMovesOnlyFromTheGivenSquare) {
    auto strategy = strategyFromFen("4k3/8/8/8/8/8/8/4K2N w - -");
    ChessPiece* knight = pieceOn(*strategy, 77);
    // With the report flag the knight answers with the rook rule for h1, which is f1 (57), and
    // does not move.
    EXPECT_EQ(knight->castleMove(77, true, false), 57);
    EXPECT_EQ(knight->square, 77);
    // Asked about a1, the rule still answers d1 (37), but the knight moves only when the given
    // square is its own.
    EXPECT_EQ(knight->castleMove(7, false, false), 37) << "not standing on a1: stays";
    EXPECT_EQ(knight->square, 77);
    EXPECT_EQ(knight->castleMove(77, false, false), 57);
    EXPECT_EQ(knight->square, 57);
    // The knight shares the rook's castling rule without counting as a castling piece.
    EXPECT_FALSE(knight->isCastlingPiece());
}

TEST(ChessKing, NeighboursAndCaptures) {
    // With no castling field in the FEN the king keeps its right; the queen stands on c5 (23) and
    // the king on d4 (34).
    auto strategy = strategyFromFen("8/8/8/2q5/3K4/8/8/8 w");  // castling rights unsaid
    ChessPiece* king = pieceOn(*strategy, 34);
    ASSERT_TRUE(king->castlingAllowed);
    // Mode 0 lists all eight neighbours including the queen's square, and mode 1 lists only the
    // queen's square.
    EXPECT_EQ(king->targetsWithGain(0), (SquareList{23, 24, 25, 33, 35, 43, 44, 45}));
    EXPECT_EQ(king->targetsWithGain(1), (SquareList{23}));
    EXPECT_EQ(king->findBestCapture(0), -1) << "a queen (9) is below the king's 10";
    EXPECT_EQ(king->findBestCapture(1), 23);
    // The king's own square and f4 (54), two files away, give nothing, while the neighbour e3 (45)
    // does.
    EXPECT_EQ(king->reachableTarget(34), SquareList{});
    EXPECT_EQ(king->reachableTarget(45), (SquareList{45}));
    EXPECT_EQ(king->reachableTarget(54), SquareList{});
    // freeTargets leaves out c5 because the queen occupies it.
    EXPECT_EQ(sorted(king->freeTargets()), (SquareList{24, 25, 33, 35, 43, 44, 45}));

    EXPECT_EQ(king->findBestCapture(3), 23);  // moves, keeps its castling right
    EXPECT_EQ(king->square, 23);
    EXPECT_TRUE(king->castlingAllowed);
    // placeOn puts the king back on d4, so that the mode 2 capture starts from the same square.
    king->placeOn(34);
    EXPECT_EQ(king->findBestCapture(2), 23);  // moves and loses it
    EXPECT_FALSE(king->castlingAllowed);
}

TEST(ChessKing, CastlingTargets) {
    // Each case gives a FEN, the king's square, the rook square it castles toward, whether the
    // squares between must be empty, and the king's target, or -1.
    const struct {
        const char* fen;
        int king;
        int rookSquare;
        bool checkPath;
        int target;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", 47, 77, true, 67},
        {"r3k2r/8/8/8/8/8/8/R3KB1R w KQkq -", 47, 77, true, -1},   // f1 held
        {"r3k2r/8/8/8/8/8/8/R3KB1R w KQkq -", 47, 77, false, 67},  // path not asked
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", 47, 7, true, 27},
        {"r3k2r/8/8/8/8/8/8/RN2K2R w KQkq -", 47, 7, true, -1},    // b1 held
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", 40, 0, false, 20},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", 40, 70, false, 60},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", 47, 70, false, -1},   // rook square on another row
        {"r3k2r/8/8/8/8/8/8/R1R1K2R w KQkq -", 47, 27, false, -1}, // rook square on file c
        // The board turned: White on top with its king on d8, Black's on d1.
        {"R2K3R/8/8/8/8/8/8/r2k3r w KQkq -", 30, 0, true, 10},
        {"R2K3R/8/8/8/8/8/8/r2k3r w KQkq -", 30, 70, true, 50},
        {"R2K3R/8/8/8/8/8/8/r2k3r w KQkq -", 37, 77, true, 57},
        {"R2K3R/8/8/8/8/8/8/r2k3r w KQkq -", 37, 7, true, 17},
        // No own rook on the square, or rights the position does not give.
        {"r3k3/8/8/8/8/8/8/R3K3 w Qq -", 47, 77, false, -1},
        {"r3k2r/8/8/8/8/8/8/R3K2r w Qkq -", 47, 77, false, -1},    // an enemy rook
        {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq -", 47, 77, false, -1},    // no short right
        {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq -", 47, 7, false, 27},
        {"r3k2r/8/8/8/8/8/8/R3K2R w kq -", 47, 7, false, -1},      // no right at all
    };
    for (const auto& c : cases) {
        auto strategy = strategyFromFen(c.fen);
        ChessPiece* king = pieceOn(*strategy, c.king);
        // The second argument true asks only for the target, so every case must leave the king
        // where it stood.
        EXPECT_EQ(king->castleMove(c.rookSquare, true, c.checkPath), c.target)
            << c.fen << " toward " << c.rookSquare;
        EXPECT_EQ(king->square, c.king) << "look only";
    }
}

TEST(ChessKing, CastlingMovesTheKingOnceAndTheRookByItsRule) {
    auto strategy = strategyFromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    ChessPiece* king = pieceOn(*strategy, 47);
    ChessPiece* rook = pieceOn(*strategy, 77);
    EXPECT_TRUE(king->isCastlingPiece());
    EXPECT_TRUE(rook->isCastlingPiece());
    // The rook, asked about h1, reports f1 (57) without moving. The king's castling then moves
    // only the king, to g1 (67), and clears its right, so the rook needs a call of its own.
    EXPECT_EQ(rook->castleMove(77, true, false), 57);
    EXPECT_EQ(rook->square, 77);
    EXPECT_EQ(king->castleMove(77, false, true), 67);
    EXPECT_EQ(king->square, 67);
    EXPECT_EQ(king->currentSquare, 67);
    EXPECT_FALSE(king->castlingAllowed);
    EXPECT_EQ(rook->castleMove(77, false, false), 57);
    EXPECT_EQ(rook->square, 57);
    // From g1 with its right gone the king castles no more.
    EXPECT_EQ(king->castleMove(7, false, true), -1);
    EXPECT_EQ(king->square, 67);
}

TEST(ChessKing, WalkingAwayByItsOwnSearchEndsItsCastling) {
    auto strategy = strategyFromFen("4k3/8/8/8/8/8/8/R3K2R w KQ -");
    ChessPiece* king = pieceOn(*strategy, 47);
    // A report-only step leaves the right in place.
    EXPECT_GE(king->findFreeStep(true, false), 0);
    EXPECT_TRUE(king->castlingAllowed) << "reporting keeps the right";
    // A real step clears the right and records the first jump as previousSquare, which shows that
    // a second step followed.
    const int first = king->findFreeStep(false, false);
    EXPECT_GE(first, 0);
    EXPECT_FALSE(king->castlingAllowed);
    EXPECT_EQ(king->previousSquare, first);
}

}  // namespace
}  // namespace com::brenod::quillmarch
