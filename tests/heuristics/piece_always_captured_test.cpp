// The trapped piece on small positions: the trap proposed with its weight, the traps refused,
// the mover and victim filters, the preliminary run and the repeating history.

#include "heuristics/piece_always_captured.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/strategy.h"
#include "heuristics/side_lists.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"
#include "support/piece_queries.h"

namespace com::brenod::quillmarch {
namespace {

using test::sideListsOf;
using test::sq;

constexpr int kWhite = 0;
constexpr int kBlack = 1;

// Rg7-g1 attacks the knight in the corner; its squares b3 and c2 are covered by the pawn and
// the bishop.
constexpr const char* kKnightTrap = "8/6R1/8/4k3/8/3BK3/P7/n7 w - - 0 1";

struct Filters {
    ChessPiece* onlyMover = nullptr;
    SquareList skippedSquares;
    ChessPiece* onlyVictim = nullptr;
    bool checkFirst = false;
};

MoveProposal whiteTrap(WowChessStrategy& strategy, const Filters& filters = {}) {
    const test::SideLists white = sideListsOf(strategy, kWhite);
    const test::SideLists black = sideListsOf(strategy, kBlack);
    const BoardSnapshot before = takeBoardSnapshot(strategy);
    const MoveProposal* record = setPieceAlwaysCaptured(
        strategy, white.descending, white.ascending, black.descending, black.ascending, "UCI", true,
        filters.onlyMover, filters.skippedSquares, filters.onlyVictim, false, filters.checkFirst);
    EXPECT_EQ(record->name, "setPieceAlwaysCaptured");
    EXPECT_TRUE(boardUnchanged(before, strategy));
    return *record;
}

TEST(SetPieceAlwaysCapturedTest, ProposalOfEachPosition) {
    struct Case {
        const char* name;
        const char* fen;
        int skillLevel;
        const char* move;
        double weight;
    };
    const std::vector<Case> cases = {
        {"knight trapped in the corner", kKnightTrap, 0, "g7g1", 2.0},
        {"the same at Skill Level 3", kKnightTrap, 3, "g7g1", 3.0},
        // The knight on d6 hangs to the king: no trap while an own piece can be won.
        {"an own piece left capturable", "8/6R1/3N4/4k3/8/3BK3/P7/n7 w - - 0 1", 0, "", 0.0},
        // Without the bishop the knight escapes to c2.
        {"the trapped piece has a safe square", "8/6R1/8/4k3/8/4K3/P7/n7 w - - 0 1", 0, "", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<WowChessStrategy> strategy = strategyFromFen(c.fen);
        strategy->gameRecord.searchSkillLevel = c.skillLevel;
        const MoveProposal record = whiteTrap(*strategy);
        EXPECT_EQ(record.move, c.move);
        EXPECT_DOUBLE_EQ(record.weight, c.weight);
    }
}

TEST(SetPieceAlwaysCapturedTest, MoverAndVictimFilters) {
    std::unique_ptr<WowChessStrategy> strategy = strategyFromFen(kKnightTrap);
    ChessPiece* rook = pieceOn(*strategy, sq("g7"));
    ChessPiece* bishop = pieceOn(*strategy, sq("d3"));
    ChessPiece* knight = pieceOn(*strategy, sq("a1"));
    ChessPiece* blackKing = pieceOn(*strategy, sq("e5"));
    EXPECT_EQ(whiteTrap(*strategy, {rook, {}, nullptr, false}).move, "g7g1");
    EXPECT_EQ(whiteTrap(*strategy, {rook, {sq("g1")}, nullptr, false}).move, "");
    EXPECT_EQ(whiteTrap(*strategy, {bishop, {}, nullptr, false}).move, "");
    EXPECT_EQ(whiteTrap(*strategy, {nullptr, {}, knight, false}).move, "g7g1");
    EXPECT_EQ(whiteTrap(*strategy, {nullptr, {}, blackKing, false}).move, "");
    // Skipped squares count only together with a mover.
    EXPECT_EQ(whiteTrap(*strategy, {nullptr, {sq("g1")}, nullptr, false}).move, "g7g1");
}

// The preliminary run looks at the same lists, so a call that asks for it never proposes.
TEST(SetPieceAlwaysCapturedTest, CheckFirstNeverProposes) {
    std::unique_ptr<WowChessStrategy> strategy = strategyFromFen(kKnightTrap);
    EXPECT_EQ(whiteTrap(*strategy, {nullptr, {}, nullptr, true}).move, "");
    EXPECT_EQ(whiteTrap(*strategy).move, "g7g1");
}

TEST(SetPieceAlwaysCapturedTest, RepeatingHistoryProposesNothing) {
    std::unique_ptr<WowChessStrategy> strategy = strategyFromFen(kKnightTrap);
    const std::vector<std::string> cycle = {"g7g6", "e5e4", "g6g7", "e4e5"};
    for (int i = 0; i < 13; ++i) {
        strategy->gameRecord.moveHistory.push_back(cycle[i % cycle.size()]);
    }
    EXPECT_EQ(whiteTrap(*strategy).move, "");
}

TEST(SetPieceAlwaysCapturedTest, SideWithoutKingFindsNothing) {
    std::unique_ptr<WowChessStrategy> strategy = strategyFromFen(kKnightTrap);
    const test::SideLists white = sideListsOf(*strategy, kWhite);
    const test::SideLists black = sideListsOf(*strategy, kBlack);
    const PieceList noKing(white.ascending.begin(), white.ascending.end() - 1);
    EXPECT_EQ(setPieceAlwaysCaptured(*strategy, noKing, noKing, black.descending, black.ascending,
                                     "UCI", true, nullptr, {}, nullptr, false, false)
                  ->move,
              "");
}

}  // namespace
}  // namespace com::brenod::quillmarch
