// The castling heuristic in both modes: allowed, and refused in check, through an attacked
// square, after a king or rook move of the game, for a rook off its own corner or without its
// right, and after the side has castled; a move a decision step recorded takes no right away.

#include "heuristics/castling.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/chess_piece.h"
#include "board/strategy.h"
#include "heuristics/side_lists.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"
#include "uci/uci_test_support.h"

namespace com::brenod::quillmarch {
namespace {

using test::sideListsOf;

constexpr int kWhite = 0;
constexpr int kBlack = 1;

struct Request {
    bool kingSide = true;
    bool propose = true;  // heuristic mode; false: candidate mode
    bool white = true;    // the side flag: white castles on rank 1
    bool inLookahead = false;
};

// Asks the heuristic for the side of the request and checks that the board is untouched.
MoveProposal ask(WowChessStrategy& strategy, const Request& r) {
    const test::SideLists own = sideListsOf(strategy, r.white ? kWhite : kBlack);
    const test::SideLists other = sideListsOf(strategy, r.white ? kBlack : kWhite);
    const BoardSnapshot before = takeBoardSnapshot(strategy);
    const MoveProposal* proposal =
        castling(strategy, true, r.kingSide, r.propose, "UCI", r.white, own.ascending,
                 other.descending, other.ascending, r.inLookahead);
    EXPECT_TRUE(boardUnchanged(before, strategy));
    return *proposal;
}

TEST(CastlingTest, AllowedCastlings) {
    struct Case {
        const char* name;
        const char* fen;
        Request request;
        const char* move;
        double weight;
    };
    const char* whiteBoth = "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1";
    const char* blackBoth = "r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1";
    const std::vector<Case> cases = {
        {"white king side", whiteBoth, {true, true, true, false}, "e1g1h1f1", 2.95},
        {"white king side in look-ahead", whiteBoth, {true, true, true, true}, "e1g1h1f1", 0.1},
        {"white queen side", whiteBoth, {false, true, true, false}, "e1c1a1d1", 2.95},
        {"white king side, candidate mode", whiteBoth, {true, false, true, false}, "e1g1h1f1",
         2.95},
        {"black king side", blackBoth, {true, true, false, false}, "e8g8h8f8", 2.95},
        {"black queen side", blackBoth, {false, true, false, false}, "e8c8a8d8", 2.95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto strategy = strategyFromFen(c.fen);
        const MoveProposal proposal = ask(*strategy, c.request);
        EXPECT_EQ(proposal.name, "castling");
        EXPECT_EQ(proposal.move, c.move);
        EXPECT_DOUBLE_EQ(proposal.weight, c.weight);
        EXPECT_EQ(proposal.fromSquare, -1);
    }
}

TEST(CastlingTest, RefusedCastlingsInBothModes) {
    struct Case {
        const char* name;
        const char* fen;
        bool kingSide;
    };
    const std::vector<Case> cases = {
        {"king in check", "4r1k1/8/8/8/8/8/8/4K2R w K - 0 1", true},
        {"king passes an attacked square", "5rk1/8/8/8/8/8/8/4K2R w K - 0 1", true},
        {"king lands on an attacked square", "6rk/8/8/8/8/8/8/4K2R w K - 0 1", true},
        {"queen side through attacked d1", "3rk3/8/8/8/8/8/8/R3K3 w Q - 0 1", false},
        {"a piece between", "4k3/8/8/8/8/8/8/4KB1R w K - 0 1", true},
        {"no right left by the placement", "4k3/8/8/8/8/8/8/4K2R w - - 0 1", true},
        {"no rook on the corner", "4k3/8/8/8/8/8/8/4K1R1 w - - 0 1", true},
        {"no king on the side", "4k3/8/8/8/8/8/8/7R w - - 0 1", true},
        // The knight on d2 is defended by the king on e1 only.
        {"the castled position loses a piece", "4k3/8/8/8/1b6/8/3N4/4K2R w K - 0 1", true},
    };
    for (const Case& c : cases) {
        for (bool propose : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (propose ? " (heuristic)" : " (candidate)"));
            auto strategy = strategyFromFen(c.fen);
            const MoveProposal proposal = ask(*strategy, {c.kingSide, propose, true, false});
            EXPECT_EQ(proposal.move, "");
            EXPECT_DOUBLE_EQ(proposal.weight, 0.0);
        }
    }
}

TEST(CastlingTest, AttackedB1RefusesOnlyTheHeuristicMode) {
    auto strategy = strategyFromFen("1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
    EXPECT_EQ(ask(*strategy, {false, true, true, false}).move, "");
    EXPECT_EQ(ask(*strategy, {false, false, true, false}).move, "e1c1a1d1");
}

TEST(CastlingTest, KingOrRookMovedOrSideCastledRefusesBothModes) {
    struct Case {
        const char* name;
        const char* fen;
        std::vector<std::string> moves;  // the game's moves before White's turn
        bool whiteCastled;
    };
    const char* kingAndRook = "4k3/8/8/8/8/8/8/4K2R w K - 0 1";
    const std::vector<Case> cases = {
        {"king went and came back", kingAndRook, {"e1f1", "e8d8", "f1e1", "d8e8"}, false},
        {"rook went and came back", kingAndRook, {"h1h2", "e8d8", "h2h1", "d8e8"}, false},
        // A rook that came to the corner from elsewhere is not the corner's rook.
        {"a rook came to the corner", "4k3/8/8/8/8/7R/8/4K3 w - - 0 1", {"h3h1", "e8d8"}, false},
        {"castled flag set", kingAndRook, {}, true},
    };
    for (const Case& c : cases) {
        for (bool propose : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (propose ? " (heuristic)" : " (candidate)"));
            testing::UciPosition game = testing::uciPosition(c.fen, c.moves);
            ASSERT_TRUE(game.replay.error.empty()) << game.replay.error;
            game.strategy->whiteCastled = c.whiteCastled;
            EXPECT_EQ(ask(*game.strategy, {true, propose, true, false}).move, "");
        }
    }
    // A move of the other rook does not matter.
    testing::UciPosition game =
        testing::uciPosition("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", {"a1a2", "e8d8", "a2a1", "d8e8"});
    EXPECT_EQ(ask(*game.strategy, {true, true, true, false}).move, "e1g1h1f1");
}

// The moves some decision steps write into the game record during a search are candidates, not
// moves of the game: a recorded king or rook move takes no castling right away.
TEST(CastlingTest, MovesRecordedByTheStepsTakeNoRightAway) {
    testing::UciPosition game = testing::uciPosition("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    WowChessStrategy& strategy = *game.strategy;
    strategy.gameRecord.searchRecordsFrom = strategy.gameRecord.moveHistory.size();
    for (const char* record : {"h1g1", "e1f1", "h1h2"}) {
        strategy.recordMove(record, "UCI", "", true, false);
    }
    ASSERT_EQ(strategy.gameRecord.moveHistory.size(), 3u);
    for (bool propose : {true, false}) {
        EXPECT_EQ(ask(strategy, {true, propose, true, false}).move, "e1g1h1f1") << propose;
    }
}

TEST(CastlingTest, OnlyTheRookOfItsOwnCornerWithItsRightCastles) {
    struct Case {
        const char* name;
        const char* fen;
        int rookFrom;  // moved onto rookTo before the request; -1: no move
        int rookTo;
        bool kingSide;
    };
    const std::vector<Case> cases = {
        // The a1 rook keeps its right and stands on h1 now: it never started there.
        {"the a1 rook on h1", "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", 7, 77, true},
        {"the h1 rook on a1", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", 77, 7, false},
        {"black's a8 rook on h8", "r3k3/8/8/8/8/8/8/4K3 b q - 0 1", 0, 70, true},
        // The king keeps its right for the other corner only.
        {"the a1 rook without its right", "4k3/8/8/8/8/8/8/R3K2R w K - 0 1", -1, -1, false},
        {"the h8 rook without its right", "r3k2r/8/8/8/8/8/8/4K3 b q - 0 1", -1, -1, true},
    };
    for (const Case& c : cases) {
        for (bool propose : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (propose ? " (heuristic)" : " (candidate)"));
            auto strategy = strategyFromFen(c.fen);
            if (c.rookFrom >= 0) {
                ChessPiece* rook = strategy->pieceAt(c.rookFrom);
                ASSERT_NE(rook, nullptr);
                rook->placeOn(c.rookTo);
            }
            const bool white = std::string(c.fen).find(" w ") != std::string::npos;
            const MoveProposal proposal = ask(*strategy, {c.kingSide, propose, white, false});
            EXPECT_EQ(proposal.move, "");
            EXPECT_DOUBLE_EQ(proposal.weight, 0.0);
        }
    }
}

TEST(CastlingTest, RecordIsResetOnEveryCall) {
    auto allowed = strategyFromFen("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    auto refused = strategyFromFen("4r1k1/8/8/8/8/8/8/4K2R w K - 0 1");
    EXPECT_EQ(ask(*allowed, {}).move, "e1g1h1f1");
    const MoveProposal again = ask(*refused, {});
    EXPECT_EQ(again.move, "");
    EXPECT_DOUBLE_EQ(again.weight, 0.0);
}

}  // namespace
}  // namespace com::brenod::quillmarch
