// The gift to catch a bigger piece, and the double-attack finder that asks it. In the gift
// position f2-f4 lures the e5 pawn away from the knight on d4, which the rook then wins.

#include "heuristics/gift.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/strategy.h"
#include "heuristics/double_attack_finder.h"
#include "heuristics/side_lists.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

using test::sideListsOf;
using test::sq;

constexpr int kWhite = 0;
constexpr int kBlack = 1;
const char* const kPawnGift = "7k/8/8/4p3/3n4/8/5P2/3R3K w - - 0 1";

TEST(GiveGiftToCatchBiggerTest, ProposalOfEachPosition) {
    struct Case {
        const char* name;
        const char* fen;
        bool withQuietMoves;
        int searchSkillLevel;
        const char* move;
        double weight;
    };
    const std::vector<Case> cases = {
        // The knight (3) is won for a pawn counted at the least weight: 3 - 1.96 -> 1.96.
        {"a pawn lures the knight's defender away", kPawnGift, true, 2, "f2f4", 1.96},
        // At Skill Level 3 the pawn counts 0.0, so the gain is 3 and weighs 3.0.
        {"the same at Skill Level 3", kPawnGift, true, 3, "f2f4", 3.0},
        {"quiet moves not asked for", kPawnGift, false, 2, "", 0.0},
        {"two pieces could take the gift", "7k/8/6n1/4p3/3n4/8/5P2/3R3K w - - 0 1", true, 2, "",
         0.0},
        {"a winning capture already exists", "7k/8/8/4p3/3n4/8/5P2/b2R3K w - - 0 1", true, 2, "",
         0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto strategy = strategyFromFen(c.fen);
        strategy->gameRecord.searchSkillLevel = c.searchSkillLevel;
        const test::SideLists white = sideListsOf(*strategy, kWhite);
        const test::SideLists black = sideListsOf(*strategy, kBlack);
        const BoardSnapshot before = takeBoardSnapshot(*strategy);
        const MoveProposal* record =
            giveGiftToCatchBigger(*strategy, white.descending, white.ascending, black.descending,
                                  black.ascending, "UCI", true, c.withQuietMoves, false);
        EXPECT_EQ(record->name, "giveGiftToCatchBigger");
        EXPECT_EQ(record->move, c.move);
        EXPECT_DOUBLE_EQ(record->weight, c.weight);
        EXPECT_TRUE(boardUnchanged(before, *strategy));
    }
}

TEST(FindDoubleAttackTest, NothingQualifies) {
    // Black moves against White's pieces.
    auto strategy = strategyFromFen(kPawnGift);
    const test::SideLists white = sideListsOf(*strategy, kWhite);
    const test::SideLists black = sideListsOf(*strategy, kBlack);
    const BoardSnapshot before = takeBoardSnapshot(*strategy);
    auto find = [&](ChessPiece* target, ChessPiece* second, const PieceList& moving,
                    const PieceList& movingAscending) {
        return findDoubleAttack(*strategy, target, second, white.ascending, white.descending,
                                moving, movingAscending, "UCI", false, true);
    };
    EXPECT_EQ(find(nullptr, nullptr, black.descending, black.ascending), 0);
    // No black piece can step to a square attacking the rook on d1.
    EXPECT_EQ(find(strategy->pieceAt(sq("d1")), nullptr, black.descending, black.ascending), 0);
    // A moving side without pieces has no free square.
    EXPECT_EQ(find(strategy->pieceAt(sq("f2")), nullptr, PieceList{}, PieceList{}), 0);
    EXPECT_TRUE(boardUnchanged(before, *strategy));
}

TEST(FindDoubleAttackTest, ExchangesAloneWeighNothing) {
    // ...Na3 attacks the pawn on c2, which the king on d1 defends: the knight would lose itself
    // for a pawn there, so the move qualifies on the exchanges alone and, without a gift,
    // weighs 0.
    auto strategy = strategyFromFen("7k/8/8/8/8/8/2P5/1n1K4 w - - 0 1");
    const test::SideLists white = sideListsOf(*strategy, kWhite);
    const test::SideLists black = sideListsOf(*strategy, kBlack);
    const BoardSnapshot before = takeBoardSnapshot(*strategy);
    EXPECT_EQ(
        findDoubleAttack(*strategy, strategy->pieceAt(sq("c2")), nullptr, white.ascending,
                         white.descending, black.descending, black.ascending, "UCI", false, true),
        0);
    EXPECT_TRUE(boardUnchanged(before, *strategy));
}

}  // namespace
}  // namespace com::brenod::quillmarch
