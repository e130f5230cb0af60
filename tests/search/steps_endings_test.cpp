// Step 43, the ending plans at the end of the pipeline, and the look-ahead's plan move.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/strategy.h"
#include "plans/ending_plans.h"
#include "search/decision_steps.h"
#include "search/lookahead.h"
#include "search/search_globals.h"
#include "search_test_support.h"
#include "support/board_snapshot.h"

namespace com::brenod::quillmarch {
namespace {

using test::kNoTimeLimitMs;
using test::SearchPosition;

TEST(SearchRegisteredEndings, FirstApplyingPlanProposesAndIsRemembered) {
    SearchPosition pos("7k/8/8/8/8/8/8/R3K3 w - - 0 1", true, 2);
    WowChessStrategy& strategy = *pos.strategy;
    strategy.chosenEndings["UCI"] = strategy.endings.back();
    MoveProposal working;
    EXPECT_EQ(searchRegisteredEndings(*pos.ctx, working), StepOutcome::Continue);
    EXPECT_EQ(working.name, "KingQueenOrTower");
    EXPECT_EQ(working.move, "a1a7");
    EXPECT_EQ(working.weight, 1.98);
    EXPECT_EQ(bestProposal.move, "a1a7");
    EXPECT_FALSE(strategy.deciding);
    EXPECT_EQ(strategy.chosenEndings.at("UCI"), strategy.endings.front());
}

TEST(SearchRegisteredEndings, MaterialBoundDecidingAndNoMove) {
    struct Case {
        const char* name;
        const char* fen;
        bool deciding;
        bool proposes;
    };
    const std::vector<Case> cases = {
        {"own material of 24 runs", "7k/8/8/8/8/8/8/R2QK3 w - - 0 1", true, true},
        {"own material of 25 does not", "7k/8/8/8/8/8/8/2BQKB2 w - - 0 1", true, false},
        {"a closed choice does not", "7k/8/8/8/8/8/8/R3K3 w - - 0 1", false, false},
        // SingleKing applies first and has no safe square: nothing, although the pawns would
        // pass AttackingPawns too.
        {"the first plan without a move", "8/8/8/8/8/1k6/2p5/K7 w - - 0 1", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchPosition pos(c.fen, true, 2);
        pos.strategy->deciding = c.deciding;
        MoveProposal working;
        searchRegisteredEndings(*pos.ctx, working);
        EXPECT_EQ(working.hasMove(), c.proposes) << working.move;
        EXPECT_EQ(pos.strategy->chosenEndings.count("UCI"), c.proposes ? 1u : 0u);
        EXPECT_EQ(pos.strategy->deciding, c.deciding && !c.proposes);
    }
}

// The look-ahead asks the plans once: a candidate equal to the plan's move gets the plan's
// weight and type name without a line being played.
TEST(LookaheadEndings, PlanMoveIsWeighedWithoutALine) {
    SearchPosition pos("7k/8/8/8/8/8/8/R3K3 w - - 0 1", true, 3);
    WowChessStrategy& s = *pos.strategy;
    s.snapshotPieceSquares(s.ownPieces, s.enemyPieces);
    s.candidateMoves = {"a1a7"};
    searchStopFlag.store(false);
    lookaheadStartMs.store(wallClockMs());
    const BoardSnapshot before = takeBoardSnapshot(s);
    const MoveProposal best =
        *evaluateCandidateSlice(s, s.ownPieces, s.ownPiecesAscending, s.enemyPieces,
                                s.enemyPiecesAscending, "UCI", "", true, false, false, 0, 1,
                                kNoTimeLimitMs);
    EXPECT_EQ(best.move, "a1a7");
    EXPECT_EQ(best.weight, 0.8);
    EXPECT_EQ(best.name, "com::brenod::quillmarch::KingQueenOrTower");
    EXPECT_TRUE(boardUnchanged(before, s));
}

// The pawn ending plan under another class name: it plays the same moves, but the look-ahead
// does not recognise it as a pawn ending.
class RenamedPawnPlan : public KingAndPawns {
  public:
    explicit RenamedPawnPlan(WowChessStrategy* owner) : KingAndPawns(owner) {}
};

// With a pawn ending applying, the opponent's promotion in a line costs 1.0 instead of 8.0.
TEST(LookaheadEndings, PawnEndingCountsPromotionsAtAFraction) {
    // Black promotes at once on h1; the a-pawns are blocked.
    SearchPosition pos("8/8/8/8/p7/P5k1/1K5p/8 w - - 0 1", true, 3);
    WowChessStrategy& s = *pos.strategy;
    s.snapshotPieceSquares(s.ownPieces, s.enemyPieces);
    auto evaluate = [&s] {
        s.candidateMoves = {"b2c2"};
        searchStopFlag.store(false);
        lookaheadStartMs.store(wallClockMs());
        return *evaluateCandidateSlice(s, s.ownPieces, s.ownPiecesAscending, s.enemyPieces,
                                       s.enemyPiecesAscending, "UCI", "", true, false, false, 0, 1,
                                       kNoTimeLimitMs);
    };
    const MoveProposal pawnEnding = evaluate();
    std::vector<ChessEnding*> registered = s.endings;
    RenamedPawnPlan renamed(&s);
    s.endings = {&renamed};
    const MoveProposal otherPlan = evaluate();
    s.endings = registered;
    EXPECT_EQ(pawnEnding.move, "b2c2");
    EXPECT_EQ(otherPlan.move, "b2c2");
    EXPECT_NEAR(pawnEnding.weight - otherPlan.weight, 7.0, 1e-9)
        << pawnEnding.weight << " " << otherPlan.weight;
}

}  // namespace
}  // namespace com::brenod::quillmarch
