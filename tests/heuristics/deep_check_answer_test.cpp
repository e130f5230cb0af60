// The deep answer to a check: the mate test refuses a king step into a back-rank mate, the
// scored block still comes out with the double-attack terms, and the board is left as it was.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/strategy.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/check_answer_text.h"
#include "heuristics/side_lists.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

using test::sideListsOf;

constexpr int kWhite = 0;
constexpr int kBlack = 1;

// White's first answer to the check, as the move chooser asks for its own king.
std::string deepAnswerForWhite(const std::string& fen, bool& boardKept) {
    auto strategy = strategyFromFen(fen);
    const test::SideLists white = sideListsOf(*strategy, kWhite);
    const test::SideLists black = sideListsOf(*strategy, kBlack);
    const BoardSnapshot before = takeBoardSnapshot(*strategy);
    std::vector<MoveProposal> out;
    isComputerCheckedMate(*strategy, out, white.descending, white.ascending, black.descending,
                          black.ascending, false, true, "UCI", true, false, false, true);
    boardKept = boardUnchanged(before, *strategy);
    return test::onlyAnswerOf(out);
}

TEST(DeepCheckAnswerTest, MateTestRefusesTheKingStepIntoMate) {
    // The knight checks; after Kh1 the rook mates on d1 (g1 is the knight's), after Kf1 or
    // Kf2 it does not. The plain answer may pick any of the three (their scores tie); the
    // deep answer never picks h1.
    bool boardKept = false;
    const std::string answer =
        deepAnswerForWhite("3r2k1/8/8/1b6/8/8/4n1PP/6K1 w - - 0 1", boardKept);
    EXPECT_TRUE(answer == "g1f1" || answer == "g1f2") << answer;
    EXPECT_TRUE(boardKept);
}

TEST(DeepCheckAnswerTest, BlockScoredWithTheDoubleAttackTerms) {
    // The bishop checks from b4; the c-pawn's block leaves Black nothing to win.
    bool boardKept = false;
    EXPECT_EQ(deepAnswerForWhite(
                  "r3k2r/p1pp1p2/bn2pnp1/3PN3/1b2P3/5Q1p/PPP1BPPP/R3K2R w KQkq - 0 1", boardKept),
              "c2c3");
    EXPECT_TRUE(boardKept);
}

}  // namespace
}  // namespace com::brenod::quillmarch
