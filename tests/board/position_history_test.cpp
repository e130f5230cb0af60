// The game's position history: the position keys, the counts the replay of a game's moves
// records, and the copy every worker clone gets.

#include "board/position_history.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/chess_piece.h"
#include "board/draw_rules.h"
#include "board/notation.h"
#include "board/strategy.h"
#include "support/fen_fixture.h"
#include "uci/uci_test_support.h"

namespace com::brenod::quillmarch {
namespace {

// The key of the position a game stands in: its side to move, its last move for en passant.
std::string currentKey(const testing::UciPosition& position) {
    return positionKey(*position.strategy, position.replay.whiteToMove ? 0 : 1,
                       position.replay.lastMoveText);
}

// The key of a position set up from its FEN, with the FEN's side to move and en-passant field.
std::string keyOf(const std::string& fen) { return currentKey(testing::uciPosition(fen)); }

int countSum(const WowChessStrategy& strategy) {
    int sum = 0;
    for (const auto& [key, count] : strategy.gameRecord.positionCounts) {
        sum += count;
    }
    return sum;
}

TEST(PositionHistoryTest, KeyHoldsThePiecesTheirSquaresAndTheSideToMove) {
    const std::string start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    EXPECT_EQ(keyOf(start), keyOf("startpos"));
    EXPECT_NE(keyOf(start), keyOf("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1"));
    // A piece's kind and colour count, not only that a square is taken.
    EXPECT_NE(keyOf("4k3/8/8/8/8/8/8/4K2R w - - 0 1"), keyOf("4k3/8/8/8/8/8/8/4K2B w - - 0 1"));
    EXPECT_NE(keyOf("4k3/8/8/8/8/8/8/4K2R w - - 0 1"), keyOf("4k3/8/8/8/8/8/8/4K2r w - - 0 1"));
    EXPECT_NE(keyOf("4k3/8/8/8/8/8/8/4K2R w - - 0 1"), keyOf("4k3/8/8/8/8/8/8/4KR2 w - - 0 1"));

    // The turned board (White on top) gives the key of the ordinary one.
    const std::string turnable = "K7/1R6/8/8/8/8/6p1/7k w - - 0 1";
    auto turned = strategyFromFen(turnable, FenBoard::ByKingOrder);
    auto normal = strategyFromFen(turnable, FenBoard::Normal);
    EXPECT_EQ(positionKey(*turned, 0, ""), positionKey(*normal, 0, ""));

    // A piece parked off the board is not part of the position.
    auto parked = strategyFromFen("4k3/8/8/8/8/8/8/4K2R w - - 0 1");
    parked->pieceAt(77)->square = -1;
    EXPECT_EQ(positionKey(*parked, 0, ""), keyOf("4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
}

// Pairs of positions with the same placement and side to move: the same position only when
// the castling rights and the legal en-passant captures agree too.
TEST(PositionHistoryTest, KeyHoldsCastlingRightsAndALegalEnPassantCapture) {
    struct Case {
        const char* what;
        const char* fen;
        const char* other;
        bool same;
    };
    const Case cases[] = {
        {"White's queen-side right", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
         "r3k2r/8/8/8/8/8/8/R3K2R w Kkq - 0 1", false},
        {"Black's rights", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
         "r3k2r/8/8/8/8/8/8/R3K2R w KQ - 0 1", false},
        {"a piece between king and rook blocks castling for now only",
         "r3k2r/8/8/8/8/8/8/RN2K2R w KQkq - 0 1", "r3k2r/8/8/8/8/8/8/RN2K2R w Kkq - 0 1", false},
        {"a king in check keeps its rights", "r3k2r/8/8/8/8/8/4q3/R3K2R w KQ - 0 1",
         "r3k2r/8/8/8/8/8/4q3/R3K2R w - - 0 1", false},
        {"no right without a rook on its corner", "4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1",
         "4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"White may take en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
         "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", false},
        {"Black may take en passant", "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1",
         "4k3/8/8/8/3pP3/8/8/4K3 b - - 0 1", false},
        {"no pawn beside the double step", "4k3/8/8/3p4/8/8/4P3/4K3 w - d6 0 1",
         "4k3/8/8/3p4/8/8/4P3/4K3 w - - 0 1", true},
        {"the capture would take both pawns off the rook's rank to the king",
         "4k3/8/8/r2pP2K/8/8/8/8 w - d6 0 1", "4k3/8/8/r2pP2K/8/8/8/8 w - - 0 1", true},
        {"the capturing pawn is pinned on a diagonal", "4k2b/8/8/3pP3/8/8/1K6/8 w - d6 0 1",
         "4k2b/8/8/3pP3/8/8/1K6/8 w - - 0 1", true},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(keyOf(test.fen) == keyOf(test.other), test.same) << test.what;
    }
}

// Games whose last position has the placement and side to move of their first: the first comes
// back (2 occurrences) only when the castling rights and en-passant captures are the same.
TEST(PositionHistoryTest, ReplayTellsReturningPlacementsApartByCastlingAndEnPassant) {
    const std::vector<std::string> kingsOutAndBack = {"b1a1", "e8d8", "a1b1", "d8e8"};
    struct Case {
        const char* what;
        const char* fen;
        std::vector<std::string> moves;
        int occurrences;
    };
    const Case cases[] = {
        {"exd6 en passant was legal at the start only",
         "4k3/8/4p3/3pP3/7p/p4p1P/P4P1P/1K4B1 w - d6 0 1", kingsOutAndBack, 1},
        {"no en passant at the start", "4k3/8/4p3/3pP3/7p/p4p1P/P4P1P/1K4B1 w - - 0 1",
         kingsOutAndBack, 2},
        {"the start's en-passant capture would expose the king",
         "4k3/8/8/r2pP2K/8/8/8/NN6 w - d6 0 1",
         {"h5h6", "e8d8", "h6h5", "d8e8"},
         2},
        {"the king went out and back: its castling right is gone",
         "3k4/8/8/8/8/8/P7/4K2R b K - 0 1",
         {"d8e8", "e1e2", "e8d8", "e2e1"},
         1},
        {"the rook went out and back",
         "3k4/8/8/8/8/8/P7/4K2R b K - 0 1",
         {"d8e8", "h1h2", "e8d8", "h2h1"},
         1},
        {"no castling right at the start",
         "3k4/8/8/8/8/8/P7/4K2R b - - 0 1",
         {"d8e8", "e1e2", "e8d8", "e2e1"},
         2},
        {"a knight went out and back: the right stays",
         "3k4/8/8/8/8/8/8/1N2K2R b K - 0 1",
         {"d8e8", "b1c3", "e8d8", "c3b1"},
         2},
    };
    for (const Case& test : cases) {
        testing::UciPosition game = testing::uciPosition(test.fen, test.moves);
        ASSERT_TRUE(game.replay.error.empty()) << test.what << ": " << game.replay.error;
        EXPECT_EQ(positionOccurrences(*game.strategy, currentKey(game)), test.occurrences)
            << test.what;
        EXPECT_EQ(anyPositionRepeated(*game.strategy), test.occurrences > 1) << test.what;
    }
}

// During a search some decision steps record their candidate moves in the game record. Those are
// no moves of the game: they take no castling right away, so the repetition a move completes is
// still seen, and the game's last move is still the opponent's.
TEST(PositionHistoryTest, TheStepsRecordsOfASearchAreNoMovesOfTheGame) {
    testing::UciPosition game =
        testing::uciPosition("1N4k1/5p2/5P2/8/8/8/8/4K2R b K - 0 1",
                             {"g8f8", "b8d7", "f8g8", "d7b8", "g8f8", "b8d7", "f8g8"});
    ASSERT_TRUE(game.replay.error.empty()) << game.replay.error;
    WowChessStrategy& strategy = *game.strategy;
    const std::string before = currentKey(game);
    ASSERT_TRUE(drawsWhileAhead(strategy, 0, "d7b8"));

    // As findMove marks the start of a search, then a stalemate release and a development
    // step record a rook move and a king move.
    strategy.gameRecord.searchRecordsFrom = strategy.gameRecord.moveHistory.size();
    strategy.recordMove("h1g1", "UCI", "", true, false);
    strategy.recordMove("e1f1", "UCI", "", true, false);
    EXPECT_EQ(currentKey(game), before);
    EXPECT_TRUE(drawsWhileAhead(strategy, 0, "d7b8"));
    EXPECT_EQ(strategy.lastMove(), "f8g8");
    std::unique_ptr<WowChessStrategy> clone(strategy.clone("UCI", 1));
    EXPECT_EQ(clone->lastMove(), "f8g8");

    // A move the game makes afterwards is the game's last move again.
    strategy.makeMove(squareFromMoveText("h1h2", true), squareFromMoveText("h1h2", false), "UCI",
                      "", true, "", true);
    EXPECT_EQ(strategy.lastMove(), "h1h2");
}

TEST(PositionHistoryTest, RecordCountsAndMarksTheFirstRepetition) {
    auto strategy = strategyFromFen("4k3/8/8/8/8/8/8/4K2R w - - 0 1");
    const std::string white = positionKey(*strategy, 0, "");
    EXPECT_EQ(positionOccurrences(*strategy, white), 0);
    recordPosition(*strategy, 0, "");
    recordPosition(*strategy, 1, "");
    EXPECT_EQ(positionOccurrences(*strategy, white), 1);
    EXPECT_FALSE(anyPositionRepeated(*strategy));
    recordPosition(*strategy, 0, "");
    EXPECT_EQ(positionOccurrences(*strategy, white), 2);
    EXPECT_EQ(positionOccurrences(*strategy, positionKey(*strategy, 1, "")), 1);
    EXPECT_TRUE(anyPositionRepeated(*strategy));
}

TEST(PositionHistoryTest, ReplayCountsEveryPositionOfTheGame) {
    // Both knights go out and back twice: the start position stands three times, each position
    // between twice.
    const std::vector<std::string> knights = {"g1f3", "g8f6", "f3g1", "f6g8",
                                              "g1f3", "g8f6", "f3g1", "f6g8"};
    testing::UciPosition game = testing::uciPosition("startpos", knights);
    ASSERT_TRUE(game.replay.error.empty()) << game.replay.error;
    const WowChessStrategy& strategy = *game.strategy;
    EXPECT_EQ(positionOccurrences(strategy, keyOf("startpos")), 3);
    EXPECT_EQ(positionOccurrences(
                  strategy, keyOf("rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1")),
              2);
    EXPECT_EQ(positionOccurrences(
                  strategy, keyOf("rnbqkb1r/pppppppp/5n2/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 2 2")),
              2);
    EXPECT_EQ(strategy.gameRecord.positionCounts.size(), 4u);
    EXPECT_EQ(countSum(strategy), 9);
    EXPECT_TRUE(anyPositionRepeated(strategy));

    // No position comes back: the start position and one per move, each once.
    testing::UciPosition opening = testing::uciPosition("startpos", {"e2e4", "e7e5", "g1f3"});
    EXPECT_EQ(opening.strategy->gameRecord.positionCounts.size(), 4u);
    EXPECT_EQ(countSum(*opening.strategy), 4);
    EXPECT_FALSE(anyPositionRepeated(*opening.strategy));

    // The replay stops at an illegal move: the positions before it are counted.
    testing::UciPosition refused = testing::uciPosition("startpos", {"e2e4", "e2e4"});
    EXPECT_FALSE(refused.replay.error.empty());
    EXPECT_EQ(countSum(*refused.strategy), 2);
}

TEST(PositionHistoryTest, ReplayCountsACastlingAndAPromotionOnceWhenComplete) {
    struct Case {
        const char* fen;
        const char* move;
        const char* after;  // the position after the move
    };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 1 1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "2kr3r/8/8/8/8/8/8/R3K2R w KQ - 1 2"},
        {"8/P6k/8/8/8/8/8/K7 w - - 0 1", "a7a8n", "N7/7k/8/8/8/8/8/K7 b - - 0 1"},
        {"8/P6k/8/8/8/8/8/K7 w - - 0 1", "a7a8", "Q7/7k/8/8/8/8/8/K7 b - - 0 1"},
        {"k7/8/8/8/8/8/6p1/K7 b - - 0 1", "g2g1r", "k7/8/8/8/8/8/8/K5r1 w - - 0 1"},
    };
    for (const Case& test : cases) {
        testing::UciPosition game = testing::uciPosition(test.fen, {test.move});
        ASSERT_TRUE(game.replay.error.empty()) << test.move << ": " << game.replay.error;
        const WowChessStrategy& strategy = *game.strategy;
        EXPECT_EQ(positionOccurrences(strategy, keyOf(test.fen)), 1) << test.move;
        EXPECT_EQ(positionOccurrences(strategy, keyOf(test.after)), 1) << test.move;
        EXPECT_EQ(countSum(strategy), 2) << test.move;
    }
}

TEST(PositionHistoryTest, CloneCarriesTheHistory) {
    testing::UciPosition game =
        testing::uciPosition("startpos", {"g1f3", "g8f6", "f3g1", "f6g8", "e2e4"});
    WowChessStrategy& parent = *game.strategy;
    ASSERT_TRUE(anyPositionRepeated(parent));
    std::unique_ptr<WowChessStrategy> clone(parent.clone("UCI", 1));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->gameRecord.positionCounts, parent.gameRecord.positionCounts);
    EXPECT_TRUE(anyPositionRepeated(*clone));
    EXPECT_EQ(positionOccurrences(*clone, keyOf("startpos")), 2);
    // The clone's board gives the keys of the parent's.
    EXPECT_EQ(positionKey(*clone, 1, "e2e4"), positionKey(parent, 1, "e2e4"));

    // A clone of a game without repetitions knows none either.
    testing::UciPosition fresh = testing::uciPosition("startpos", {"e2e4"});
    std::unique_ptr<WowChessStrategy> freshClone(fresh.strategy->clone("UCI", 0));
    EXPECT_EQ(freshClone->gameRecord.positionCounts.size(), 2u);
    EXPECT_FALSE(anyPositionRepeated(*freshClone));
}

}  // namespace
}  // namespace com::brenod::quillmarch
