// Exchange on a square, the first attacker, and the safety count and order, on small positions.
// Side lists come from the board: black is the first side in the normal orientation.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/chess_piece.h"
#include "board/strategy.h"
#include "heuristics/exchange.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

// A position with its side lists by value: desc and asc per side.
struct Position {
    explicit Position(const std::string& fen) : strategy(strategyFromFen(fen)) {
        std::vector<PieceList> lists;
        strategy->sortedPieceLists(lists, "UCI", {}, {});
        blackDescending = lists[0];
        blackAscending = lists[1];
        whiteDescending = lists[2];
        whiteAscending = lists[3];
        before = takeBoardSnapshot(*strategy);
    }
    ChessPiece* at(int square) const { return strategy->pieceAt(square); }

    std::unique_ptr<WowChessStrategy> strategy;
    PieceList blackDescending, blackAscending, whiteDescending, whiteAscending;
    BoardSnapshot before;
};

// Square codes used below.
constexpr int a1 = 7, a8 = 0, b3 = 15, c2 = 26, c4 = 24, d1 = 37, d5 = 33, e4 = 44, h1 = 77;

TEST(ExchangeOnSquareTest, GainOfTheCaptureByTheFirstAttacker) {
    struct Case {
        const char* name;
        const char* fen;
        bool deeper;
        bool attackersByValueDescending;  // else lowest value first
        int expectedTaker;  // square of the returned piece, -1 for null
        int expectedGain;
    };
    const std::vector<Case> cases = {
        {"undefended knight", "k7/8/8/3n4/4P3/8/8/7K w - -", false, false, e4, 3},
        {"knight defended once", "k7/8/2p5/3n4/4P3/8/8/7K w - -", false, false, e4, 2},
        // Knight takes, pawn retakes, the rook takes again and nothing retakes: 3 - 3 + 1.
        {"second attacker", "k7/8/2p5/3n4/5N2/8/8/3R3K w - -", true, false, d1, 1},
        // The knight on e3, tried before the pawn, is pinned to its king by the rook on e8: no
        // capture at all, though the pawn on c4 could take safely.
        {"pinned first attacker", "k3r3/8/8/3n4/2P5/4N3/8/4K3 w - -", true, true, -1, 0},
        // The bishop on e6 would retake but is pinned to its king by the rook on e1: the
        // knight is won whole. With the rook off the file the bishop retakes.
        {"pinned defender", "4k3/8/4b3/3n4/2P5/8/8/4R2K w - -", false, false, c4, 3},
        {"free defender", "4k3/8/4b3/3n4/2P5/8/8/3R3K w - -", false, false, c4, 2},
        // The king may not take a defended piece: it would stand attacked on the square.
        {"king on a defended piece", "k7/8/2p5/3n4/4K3/8/8/8 w - -", true, false, -1, 0},
    };
    for (const Case& test : cases) {
        Position position(test.fen);
        ChessPiece* victim = position.at(d5);
        ASSERT_NE(victim, nullptr) << test.name;
        victim->exchangeCount = 7;
        const PieceList& attackers = test.attackersByValueDescending ? position.whiteDescending
                                                                     : position.whiteAscending;
        ChessPiece* taker =
            exchangeOnSquare(victim, position.blackDescending, position.blackAscending,
                             position.whiteDescending, attackers, test.deeper);
        if (test.expectedTaker < 0) {
            EXPECT_EQ(taker, nullptr) << test.name;
        } else {
            ASSERT_NE(taker, nullptr) << test.name;
            EXPECT_EQ(taker->square, test.expectedTaker) << test.name;
            EXPECT_EQ(taker->exchangeGain, test.expectedGain) << test.name;
        }
        EXPECT_EQ(victim->exchangeCount, 0) << test.name;
        EXPECT_TRUE(boardUnchanged(position.before, *position.strategy)) << test.name;
    }
}

TEST(ExchangeOnSquareTest, KingVictimNoAttackerAndEmptyList) {
    Position position("k7/8/8/8/8/8/8/R6K w - -");
    ChessPiece* king = position.at(a8);
    ChessPiece* taker = exchangeOnSquare(king, position.blackDescending, position.blackDescending,
                                         position.whiteDescending, position.whiteAscending, true);
    ASSERT_NE(taker, nullptr);
    EXPECT_EQ(taker->square, a1);
    EXPECT_EQ(taker->exchangeGain, 10);

    ChessPiece* rook = position.at(a1);
    EXPECT_EQ(exchangeOnSquare(rook, position.whiteDescending, position.whiteDescending,
                               position.blackDescending, {}, true),
              nullptr);
    // The black king does not reach a1.
    EXPECT_EQ(exchangeOnSquare(rook, position.whiteDescending, position.whiteDescending,
                               position.blackDescending, position.blackDescending, true),
              nullptr);
    EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));
}

TEST(FirstAttackerTest, FirstOfTheListInListOrder) {
    // The black king on a8 is attacked by the rook on a1 and the bishop on e4.
    Position position("k7/8/8/8/4B3/8/8/R6K w - -");
    ChessPiece* king = position.at(a8);
    ChessPiece* rook = position.at(a1);
    ChessPiece* bishop = position.at(e4);
    EXPECT_EQ(firstAttacker(king, {rook, bishop}), rook);
    EXPECT_EQ(firstAttacker(king, {bishop, rook}), bishop);
    EXPECT_EQ(firstAttacker(king, {position.at(h1)}), nullptr);
    EXPECT_EQ(firstAttacker(king, {}), nullptr);
    EXPECT_EQ(firstAttacker(nullptr, {rook}), nullptr);
    EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));
}

TEST(SafetyTest, ScoreCountsSafeOptionsAndOrderPutsSafestFirst) {
    // The white knight on a1 can go to b3 (attacked by the black pawn on c4) or c2.
    Position position("7k/8/8/8/2p5/8/8/N6K w - -");
    ChessPiece* knight = position.at(a1);
    auto score = [&]() {
        return safetyScore(*position.strategy, knight, position.whiteDescending,
                           position.whiteAscending, position.blackDescending,
                           position.blackAscending, "UCI");
    };
    EXPECT_EQ(score(), 2);  // standing still and c2
    EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));

    std::vector<int> order = {99};
    position.strategy->orderBySafety(order, knight, position.whiteDescending,
                                     position.whiteAscending, position.blackDescending,
                                     position.blackAscending, "UCI", {a1, b3, c2});
    // From c2 every option is safe (7), from b3 it stands attacked but its six squares are
    // safe (6), from a1 two options are.
    EXPECT_EQ(order, (std::vector<int>{c2, b3, a1}));
    EXPECT_EQ(knight->square, a1);
    EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));
}

TEST(SafetyTest, EqualScoresKeepTheGivenOrder) {
    Position position("7k/8/8/8/8/8/8/R6K w - -");
    ChessPiece* rook = position.at(a1);
    std::vector<int> order;
    // On c4 and on d5 the rook has fourteen free squares and stands safe either way.
    position.strategy->orderBySafety(order, rook, position.whiteDescending,
                                     position.whiteAscending, position.blackDescending,
                                     position.blackAscending, "UCI", {c4, d5});
    EXPECT_EQ(order, (std::vector<int>{c4, d5}));
    position.strategy->orderBySafety(order, rook, position.whiteDescending,
                                     position.whiteAscending, position.blackDescending,
                                     position.blackAscending, "UCI", {d5, c4});
    EXPECT_EQ(order, (std::vector<int>{d5, c4}));
    EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));
}

}  // namespace
}  // namespace com::brenod::quillmarch
