// The forcing capture after a check on small positions: the accepted check, the checks it
// refuses, its weight at Skill Level 3, and the board left as it was.

#include "heuristics/forcing_capture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/strategy.h"
#include "heuristics/side_lists.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

using test::sideListsOf;

// Side indices for sideListsOf: 0 for White, 1 for Black.
constexpr int kWhite = 0;
constexpr int kBlack = 1;

// Every case calls for White. An empty move with weight 0.0 means the check was refused, while the
// Skill Level 3 case keeps the move e1e8 but weighs it 0.0 instead of 1.95.
TEST(ForceCaptureAfterCheckingTest, ProposalOfEachPosition) {
    struct Case {
        const char* name;
        const char* fen;
        int skillLevel;
        const char* move;
        double weight;
    };
    const std::vector<Case> cases = {
        // Re8+ leaves Kg7 and Kh7; after either the pawn takes the knight.
        {"two quiet answers, then a capture", "7k/8/8/8/1n6/P7/8/4R2K w - - 0 1", 0, "e1e8", 1.95},
        {"weighs nothing at Skill Level 3", "7k/8/8/8/1n6/P7/8/4R2K w - - 0 1", 3, "e1e8", 0.0},
        {"a check with one answer", "7k/7p/8/8/1n6/P7/8/4R2K w - - 0 1", 0, "", 0.0},
        {"a check the rook can take", "r6k/8/8/8/1n6/P7/8/4R2K w - - 0 1", 0, "", 0.0},
        {"no capture after the answers", "7k/8/8/8/8/P7/8/4R2K w - - 0 1", 0, "", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<WowChessStrategy> strategy = strategyFromFen(c.fen);
        // The skill level sits on the game record and must be set before the call, because the
        // same position weighs 1.95 at level 0 and 0.0 at level 3.
        strategy->gameRecord.searchSkillLevel = c.skillLevel;
        const test::SideLists white = sideListsOf(*strategy, kWhite);
        const test::SideLists black = sideListsOf(*strategy, kBlack);
        const BoardSnapshot before = takeBoardSnapshot(*strategy);
        // The call returns a pointer to a proposal record whose name is the heuristic's own in
        // every case, whether or not a move was found.
        const MoveProposal* record =
            forceCaptureAfterChecking(*strategy, white.descending, white.ascending,
                                      black.descending, black.ascending, "UCI", true, false);
        EXPECT_EQ(record->name, "forceCaptureAfterChecking");
        EXPECT_EQ(record->move, c.move);
        EXPECT_DOUBLE_EQ(record->weight, c.weight);
        EXPECT_TRUE(boardUnchanged(before, *strategy));
    }
}

TEST(ForceCaptureAfterCheckingTest, SideWithoutKingFindsNothing) {
    std::unique_ptr<WowChessStrategy> strategy =
        strategyFromFen("7k/8/8/8/1n6/P7/8/4R2K w - - 0 1");
    const test::SideLists white = sideListsOf(*strategy, kWhite);
    const test::SideLists black = sideListsOf(*strategy, kBlack);
    // All of Black's ascending list but its last element, which this test relies on being the
    // king; the same cut list is passed as both of Black's orderings.
    const PieceList noKing(black.ascending.begin(), black.ascending.end() - 1);
    const BoardSnapshot before = takeBoardSnapshot(*strategy);
    EXPECT_EQ(forceCaptureAfterChecking(*strategy, white.descending, white.ascending, noKing,
                                        noKing, "UCI", true, false)
                  ->move,
              "");
    // An empty White side likewise yields no move.
    EXPECT_EQ(forceCaptureAfterChecking(*strategy, {}, {}, black.descending, black.ascending, "UCI",
                                        true, false)
                  ->move,
              "");
    // Checked against the snapshot: finding no move must not alter the board either.
    EXPECT_TRUE(boardUnchanged(before, *strategy));
}

}  // namespace
}  // namespace com::brenod::quillmarch
