// drawsWhileAhead: a stalemate or a threefold repetition reached while the mover is ahead. The
// positions are set up and their games replayed as the front end does, so that the replay fills
// the game's position history the test reads.

#include "board/draw_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "board/strategy.h"
#include "support/board_snapshot.h"
#include "uci/uci_test_support.h"

namespace com::brenod::quillmarch {
namespace {

// White Kf4 and Rg3 against the lone Kd1, White to move (S0). The rook shuffles g3-g2-g3 while
// the black king steps d1-c1-d1 (or d1-e1-d1): S1 is Rg2/Kd1 with Black to move, S2 Rg2/Kc1 and
// S3 Rg3/Kc1.
constexpr const char* kRookShuffle = "8/8/8/8/5K2/6R1/8/3k4 w - - 0 1";
// The same with a black rook on a8: the sides are level.
constexpr const char* kLevelShuffle = "r7/8/8/8/5K2/6R1/8/3k4 w - - 0 1";

// S0 twice, S1, S2, S3 once each.
const std::vector<std::string> kOneRound = {"g3g2", "d1c1", "g2g3", "c1d1"};
// S0 three times and S1 twice, each other position once: the black king went to c1 in the
// first round and to e1 in the second.
const std::vector<std::string> kSecondRoundViaE1 = {"g3g2", "d1c1", "g2g3", "c1d1",
                                                    "g3g2", "d1e1", "g2g3", "e1d1"};
// S0, S1 and S2 twice, S3 once; the game stands in S2.
const std::vector<std::string> kUpToS2Twice = {"g3g2", "d1c1", "g2g3", "c1d1", "g3g2", "d1c1"};
// S0, S1, S2 and S3 twice; the game stands in S3, Black to move.
const std::vector<std::string> kUpToS3Twice = {"g3g2", "d1c1", "g2g3", "c1d1",
                                               "g3g2", "d1c1", "g2g3"};

// White's king walks b1-a1-b1-a1 while Black's walks e8-d8-e8-d8; a1b1 then brings back the
// start's placement with Black to move, and Black's Ke8 the start's with White to move. Only the
// king b1-a1 can move: a1b1 is White's one legal move.
constexpr const char* kEnPassantStart = "4k3/8/4p3/3pP3/7p/p4p1P/P4P1P/1K4B1 w - d6 0 1";
constexpr const char* kNoEnPassantStart = "4k3/8/4p3/3pP3/7p/p4p1P/P4P1P/1K4B1 w - - 0 1";
const std::vector<std::string> kKingWalks = {"b1a1", "e8d8", "a1b1", "d8e8", "b1a1", "e8d8"};
// The same walk where exd6 en passant is pinned: the capture would open the fifth rank from the
// rook to the king.
constexpr const char* kPinnedEnPassantStart = "4k3/8/8/r2pP2K/8/8/8/NN6 w - d6 0 1";
const std::vector<std::string> kPinnedKingWalks = {"h5h6", "e8d8", "h6h5", "d8e8", "h5h6", "e8d8"};
// White's king walks e1-e2-e1-e2 while Black's walks d8-e8-d8-e8-d8; e2e1 then brings back the
// start's placement, Black to move.
constexpr const char* kCastlingStart = "3k4/8/8/8/8/8/P7/4K2R b K - 0 1";
constexpr const char* kNoCastlingStart = "3k4/8/8/8/8/8/P7/4K2R b - - 0 1";
const std::vector<std::string> kKingWalksFromCastling = {"d8e8", "e1e2", "e8d8", "e2e1",
                                                         "d8e8", "e1e2", "e8d8"};

TEST(DrawsWhileAheadTest, StalemateOrThreefoldRepetitionWhileAhead) {
    struct Case {
        const char* what;
        const char* fen;
        std::vector<std::string> history;
        int color;
        const char* move;
        bool draws;
    };
    const Case cases[] = {
        {"S1 occurred twice: the move repeats it a third time", kRookShuffle, kSecondRoundViaE1, 0,
         "g3g2", true},
        {"S1 occurred once only", kRookShuffle, kOneRound, 0, "g3g2", false},
        {"S3 occurred once, but the reply Kd1 repeats S0 a third time", kRookShuffle, kUpToS2Twice,
         0, "g2g3", true},
        {"no reply reaches a position that occurred twice", kRookShuffle, kUpToS2Twice, 0, "g2h2",
         false},
        {"the move itself, sides level", kLevelShuffle, kSecondRoundViaE1, 0, "g3g2", false},
        {"via the reply, sides level", kLevelShuffle, kUpToS2Twice, 0, "g2g3", false},
        {"the move itself, the mover behind", kRookShuffle, kUpToS3Twice, 1, "c1d1", false},
        {"the start allowed en passant: no reply repeats it a third time", kEnPassantStart,
         kKingWalks, 0, "a1b1", false},
        {"no en passant at the start: the reply Ke8 repeats it a third time", kNoEnPassantStart,
         kKingWalks, 0, "a1b1", true},
        {"the start's en passant was pinned: the reply Ke8 repeats it a third time",
         kPinnedEnPassantStart, kPinnedKingWalks, 0, "h6h5", true},
        {"the start had the castling right: e2e1 repeats it only once", kCastlingStart,
         kKingWalksFromCastling, 0, "e2e1", false},
        {"no castling right at the start: e2e1 repeats it a third time", kNoCastlingStart,
         kKingWalksFromCastling, 0, "e2e1", true},
        {"stalemate while ahead", "7k/5K2/8/6P1/8/8/8/8 w - - 0 1", {}, 0, "g5g6", true},
        {"stalemate while level", "k6b/6p1/PK4P1/8/8/8/8/8 w - - 0 1", {}, 0, "a6a7", false},
        {"a mate is no draw", "7k/8/5K2/8/8/8/8/6Q1 w - - 0 1", {}, 0, "g1g7", false},
        {"not a move: empty", kRookShuffle, kSecondRoundViaE1, 0, "", false},
        {"not a move: a word", kRookShuffle, kSecondRoundViaE1, 0, "Pat", false},
        {"not a move: an empty square", kRookShuffle, kSecondRoundViaE1, 0, "h8h7", false},
        {"not a move: the other side's piece", kRookShuffle, kSecondRoundViaE1, 1, "g3g2", false},
        {"not a move: onto an own piece", kRookShuffle, kSecondRoundViaE1, 0, "g3f4", false},
    };
    for (const Case& test : cases) {
        testing::UciPosition position = testing::uciPosition(test.fen, test.history);
        ASSERT_TRUE(position.replay.error.empty()) << test.what << ": " << position.replay.error;
        WowChessStrategy& strategy = *position.strategy;
        const BoardSnapshot before = takeBoardSnapshot(strategy);
        const std::size_t pieces = strategy.currentBoard()->allPieces.size();
        const std::unordered_map<std::string, int> counts = strategy.gameRecord.positionCounts;

        EXPECT_EQ(drawsWhileAhead(strategy, test.color, test.move), test.draws) << test.what;

        EXPECT_TRUE(boardUnchanged(before, strategy)) << test.what;
        EXPECT_EQ(strategy.currentBoard()->allPieces.size(), pieces) << test.what;
        EXPECT_EQ(strategy.gameRecord.positionCounts, counts) << test.what;
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
