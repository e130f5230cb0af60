// The promotion pattern on small positions: promotions and captures onto the last row with
// their weights, the plain step, the mate test, the promotion the opponent can only take at a
// loss, the blocked pawn and the one-step filter.

#include "heuristics/promotion_pattern.h"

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

struct Outcome {
    std::string move;
    double weight = 0.0;
};

// White's promotion pattern (White's pawns advance toward row 0: side set).
Outcome whitePromotion(WowChessStrategy& strategy, bool oneStepOnly) {
    const test::SideLists white = sideListsOf(strategy, kWhite);
    const test::SideLists black = sideListsOf(strategy, kBlack);
    const BoardSnapshot before = takeBoardSnapshot(strategy);
    const MoveProposal* record =
        promotionPattern(strategy, white.descending, white.ascending, black.descending,
                         black.ascending, "UCI", true, false, oneStepOnly);
    EXPECT_EQ(record->name, "promotionPattern");
    EXPECT_TRUE(boardUnchanged(before, strategy));
    return {record->move, record->weight};
}

TEST(PromotionPatternTest, ProposalOfEachPosition) {
    struct Case {
        const char* name;
        const char* fen;
        int skillLevel;
        const char* move;
        double weight;
    };
    const std::vector<Case> cases = {
        {"step onto the last row", "4k3/1P6/8/8/8/8/8/K7 w - - 0 1", 0, "b7b8", 8.0},
        {"capture onto the last row", "r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", 0, "b7xa8", 13.0},
        {"plain step", "4k3/8/8/8/8/3P4/8/K7 w - - 0 1", 0, "d3d4", 1.08},
        {"plain step at Skill Level 3", "4k3/8/8/8/8/3P4/8/K7 w - - 0 1", 3, "d3d4", 0.95},
        // b8 hangs to the rook, but the rook then leaves the bishop to the white rook.
        {"promotion the opponent takes at a loss", "3r3k/1P6/8/8/3b4/8/8/3R3K w - - 0 1", 0, "b7b8",
         8.0},
        // Now b8 hangs and nothing is won back.
        {"promotion that only loses the pawn", "3r3k/1P6/8/8/8/8/8/7K w - - 0 1", 0, "", 0.0},
        // The knight can step aside and open the d-pawn's way: the search ends empty although
        // the h-pawn could advance.
        {"blocked pawn whose way can be opened", "7k/8/3N4/3P4/8/7P/8/K7 w - - 0 1", 0, "", 0.0},
        {"no pawn", "4k3/8/8/8/8/8/8/K7 w - - 0 1", 0, "", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<WowChessStrategy> strategy = strategyFromFen(c.fen);
        strategy->gameRecord.searchSkillLevel = c.skillLevel;
        const Outcome outcome = whitePromotion(*strategy, false);
        EXPECT_EQ(outcome.move, c.move);
        EXPECT_DOUBLE_EQ(outcome.weight, c.weight);
    }
}

// The a-pawn would run, but after a6a7 the rook mates on e1; the g-pawn gives the king air.
TEST(PromotionPatternTest, MoveThatAllowsAMateIsPassedOver) {
    std::unique_ptr<WowChessStrategy> strategy =
        strategyFromFen("4r2k/8/P7/8/8/8/6PP/7K w - - 0 1");
    const Outcome outcome = whitePromotion(*strategy, false);
    EXPECT_EQ(outcome.move.substr(0, 2), "g2");
    EXPECT_DOUBLE_EQ(outcome.weight, 1.08);
}

// Only a pawn one step from promotion that came from its own start row is a candidate; a pawn
// set up on the seventh rank counts as having started there.
TEST(PromotionPatternTest, OneStepOnlyKeepsPawnsFromTheirStartRow) {
    std::unique_ptr<WowChessStrategy> strategy = strategyFromFen("4k3/1P6/8/8/8/8/8/K7 w - - 0 1");
    EXPECT_EQ(whitePromotion(*strategy, true).move, "");
    pieceOn(*strategy, sq("b7"))->startSquare = sq("b2");
    EXPECT_EQ(whitePromotion(*strategy, true).move, "b7b8");
}

TEST(PromotionPatternTest, SideWithoutKingFindsNothing) {
    std::unique_ptr<WowChessStrategy> strategy = strategyFromFen("4k3/1P6/8/8/8/8/8/K7 w - - 0 1");
    const test::SideLists white = sideListsOf(*strategy, kWhite);
    const test::SideLists black = sideListsOf(*strategy, kBlack);
    const PieceList noKing(black.ascending.begin(), black.ascending.end() - 1);
    EXPECT_EQ(promotionPattern(*strategy, white.descending, white.ascending, noKing, noKing, "UCI",
                               true, false, false)
                  ->move,
              "");
}

}  // namespace
}  // namespace com::brenod::quillmarch
