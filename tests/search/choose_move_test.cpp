// The decision pipeline: the common epilogue, the check answer ending the call at once, the
// stalemate latch, the mate steps (among them the look-ahead ply's limit on the mate search) and
// the final phase's move check at Skill Levels 1 and 2.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "board/strategy.h"
#include "search/decision_steps.h"
#include "search/search_globals.h"
#include "search/step_support.h"
#include "search_test_support.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

using test::SearchPosition;

MoveProposal proposal(const std::string& name, const std::string& move, double weight) {
    MoveProposal p(name);
    p.move = move;
    p.weight = weight;
    return p;
}

// The epilogue takes the step's working record, which it may empty.
void epilogue(StepContext& ctx, MoveProposal working) { applyStepEpilogue(ctx, working); }

MoveProposal choose(WowChessStrategy& strategy, int skill, bool white, bool inLookahead = false) {
    return strategy.chooseMove("", "UCI", "", skill, white, false, false, 0, 1, inLookahead, 1000,
                               0);
}

TEST(StepEpilogue, HeavierLaterProposalWinsAndMovelessChangesNothing) {
    SearchPosition pos("4k3/8/8/8/8/8/8/4K3 w - - 0 1", true, 2);
    epilogue(*pos.ctx, proposal("first", "", 9.0));
    EXPECT_TRUE(pos.strategy->deciding);
    EXPECT_EQ(bestProposal.weight, 0.0);

    epilogue(*pos.ctx, proposal("mateInTwo", "e1e2", 4.5));
    EXPECT_FALSE(pos.strategy->deciding);
    EXPECT_EQ(bestProposal.name, "mateInTwo");
    epilogue(*pos.ctx, proposal("heavier", "e1d2", 6.0));
    EXPECT_EQ(bestProposal.name, "heavier");
    epilogue(*pos.ctx, proposal("equal", "e1f2", 6.0));
    EXPECT_EQ(bestProposal.name, "heavier");

    // A move of weight 0.0 closes the pipeline without becoming the best.
    SearchPosition zero("4k3/8/8/8/8/8/8/4K3 w - - 0 1", true, 1);
    epilogue(*zero.ctx, proposal("zero", "e1e2", 0.0));
    EXPECT_FALSE(zero.strategy->deciding);
    EXPECT_FALSE(bestProposal.hasMove());
}

// A proposal that stalemates the opponent while the side to move is ahead counts as no proposal:
// the pipeline stays open and the best proposal is untouched. A mate, and a stalemate while
// behind, are kept.
TEST(StepEpilogue, StalemateWhileAheadCountsAsNoProposal) {
    for (const bool inLookahead : {false, true}) {
        SearchPosition pos("B7/8/6Q1/4k3/4p3/4B3/K4P2/8 w - - 0 1", true, 1, inLookahead);
        MoveProposal stalemate = proposal("captureOrDefendPieces", "a8xe4", 3.0);
        applyStepEpilogue(*pos.ctx, stalemate);
        EXPECT_FALSE(stalemate.hasMove());
        EXPECT_TRUE(pos.strategy->deciding);
        EXPECT_FALSE(bestProposal.hasMove());
        epilogue(*pos.ctx, proposal("captureOrDefendPieces", "g6g7", 1.0));
        EXPECT_FALSE(pos.strategy->deciding);
        EXPECT_EQ(bestProposal.move, "g6g7");
    }
    SearchPosition mate("7k/8/5K2/8/8/8/8/6Q1 w - - 0 1", true, 1);
    epilogue(*mate.ctx, proposal("mate", "g1g7", 2.0));
    EXPECT_EQ(bestProposal.move, "g1g7");
    // Behind (two pawns against bishop and pawn), the stalemate is a draw worth having.
    SearchPosition behind("k6b/6p1/PK4P1/8/8/8/8/8 w - - 0 1", true, 1);
    epilogue(*behind.ctx, proposal("pawnPush", "a6a7", 1.0));
    EXPECT_EQ(bestProposal.move, "a6a7");
}

// A refused draw comes back when the move finally chosen does not keep the lead: none at all, or
// one that lets the opponent's best capture win back the whole lead. A move that keeps it stands.
TEST(StepEpilogue, RefusedDrawComesBackOnlyForAMoveThatLosesTheLead) {
    const struct {
        const char* fen;
        const char* draw;   // stalemates while ahead
        const char* final;  // the move chosen afterwards, "" for none
        bool drawBack;
    } rows[] = {
        // Qxc3 stalemates; after a king step the rook takes the queen.
        {"8/8/2K5/p7/k7/2r5/8/2Q5 w - - 0 1", "c1xc3", "c6d5", true},
        {"8/8/2K5/p7/k7/2r5/8/2Q5 w - - 0 1", "c1xc3", "", true},
        // Kxf6 stalemates; Ke4 gives the queen for the rook (the exchange wins back all of the
        // lead of 4), Ke5 gives it for nothing.
        {"8/8/5r2/5K2/7k/5Q2/8/8 w - - 0 1", "f5xf6", "f5e4", true},
        {"8/8/5r2/5K2/7k/5Q2/8/8 w - - 0 1", "f5xf6", "f5e5", true},
        // Bxe4 stalemates; Qg7 keeps the queen and both bishops.
        {"B7/8/6Q1/4k3/4p3/4B3/K4P2/8 w - - 0 1", "a8xe4", "g6g7", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.fen) + " " + row.final);
        SearchPosition pos(row.fen, true, 1, false, FenBoard::Normal);
        MoveProposal draw = proposal("captureOrDefendPieces", row.draw, 3.0);
        applyStepEpilogue(*pos.ctx, draw);
        EXPECT_FALSE(draw.hasMove());
        resetProposal(bestProposal);
        bestProposal.move = row.final;
        restoreRefusedDraw(*pos.ctx);
        EXPECT_EQ(bestProposal.move, row.drawBack ? row.draw : row.final);
    }
}

TEST(StepEpilogue, SkillLevelThreeOutsideLookaheadKeepsDeciding) {
    SearchPosition outside("4k3/8/8/8/8/8/8/4K3 w - - 0 1", true, 3, false);
    epilogue(*outside.ctx, proposal("a", "e1e2", 1.0));
    EXPECT_TRUE(outside.strategy->deciding);
    EXPECT_EQ(bestProposal.name, "a");
    SearchPosition inside("4k3/8/8/8/8/8/8/4K3 w - - 0 1", true, 3, true);
    epilogue(*inside.ctx, proposal("a", "e1e2", 1.0));
    EXPECT_FALSE(inside.strategy->deciding);
}

TEST(ChooseMove, CheckAnswerEndsTheCallAtOnce) {
    for (int skill : {0, 1, 2}) {
        auto strategy = strategyFromFen("4k3/8/8/8/8/8/8/r3K3 w - - 0 1");
        BoardSnapshot before = takeBoardSnapshot(*strategy);
        const MoveProposal answer = choose(*strategy, skill, true);
        // The entry sets the strategy's value-ordered lists; the board itself must not change.
        before.ownPieces = strategy->ownPieces;
        before.ownPiecesAscending = strategy->ownPiecesAscending;
        before.enemyPieces = strategy->enemyPieces;
        before.enemyPiecesAscending = strategy->enemyPiecesAscending;
        EXPECT_EQ(answer.name, "isComputerCheckedMate") << skill;
        EXPECT_EQ(answer.weight, 10.0);
        EXPECT_TRUE(answer.move == "e1d2" || answer.move == "e1e2" || answer.move == "e1f2")
            << answer.move;
        // bestProposal was reset at entry and is not touched by the answer.
        EXPECT_FALSE(bestProposal.hasMove());
        EXPECT_TRUE(boardUnchanged(before, *strategy));
    }
}

TEST(ChooseMove, MateAtOnceEndsTheChoice) {
    auto strategy = strategyFromFen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    const MoveProposal mate = choose(*strategy, 2, true);
    EXPECT_EQ(mate.name, "performMateInTwo");
    EXPECT_EQ(mate.move, "a1a8");
    EXPECT_EQ(mate.weight, 10.0);
    EXPECT_FALSE(strategy->deciding);
}

TEST(ChooseMove, MateInTwoKeepsThePipelineOpenMateAtOnceEndsIt) {
    const struct {
        const char* fen;
        double weight;
        bool stillDeciding;
    } cases[] = {
        {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 4.5, true},   // a quiet move, then mate
        {"7k/8/6K1/8/8/8/8/R7 w - - 0 1", 10.0, false},  // mate at once
    };
    for (const auto& c : cases) {
        SearchPosition pos(c.fen, true, 2);
        const BoardSnapshot before = takeBoardSnapshot(*pos.strategy);
        MoveProposal working;
        stepPerformMateInTwo(*pos.ctx, working);
        EXPECT_EQ(working.name, "performMateInTwo") << c.fen;
        EXPECT_EQ(working.weight, c.weight) << c.fen;
        EXPECT_EQ(pos.strategy->deciding, c.stillDeciding) << c.fen;
        // Kept as the best either way, so a heavier later proposal can still win.
        EXPECT_EQ(bestProposal.move, working.move) << c.fen;
        EXPECT_TRUE(boardUnchanged(before, *pos.strategy)) << c.fen;
    }
}

// chooseMove reads the search's stop flag and deadline at every step gate and rewrites the
// look-ahead's ply weights at entry: clear the first two for the test and put all six back.
class ScopedSearchGlobals {
  public:
    ScopedSearchGlobals() {
        searchStopFlag.store(false, std::memory_order_relaxed);
        searchDeadlineMs.store(0, std::memory_order_relaxed);
    }
    ~ScopedSearchGlobals() {
        searchStopFlag.store(stop_, std::memory_order_relaxed);
        searchDeadlineMs.store(deadline_, std::memory_order_relaxed);
        nearPlyDecay.store(near_, std::memory_order_relaxed);
        farPlyDecay.store(far_, std::memory_order_relaxed);
        firstPlyWeight.store(first_, std::memory_order_relaxed);
        laterPlyWeight.store(later_, std::memory_order_relaxed);
    }
    ScopedSearchGlobals(const ScopedSearchGlobals&) = delete;
    ScopedSearchGlobals& operator=(const ScopedSearchGlobals&) = delete;

  private:
    const bool stop_ = searchStopFlag.load(std::memory_order_relaxed);
    const std::int64_t deadline_ = searchDeadlineMs.load(std::memory_order_relaxed);
    const double near_ = nearPlyDecay.load(std::memory_order_relaxed);
    const double far_ = farPlyDecay.load(std::memory_order_relaxed);
    const double first_ = firstPlyWeight.load(std::memory_order_relaxed);
    const double later_ = laterPlyWeight.load(std::memory_order_relaxed);
};

// The look-ahead's ply reaches the steps: Rb7+ forces the king back to rank 8, where Ra8 mates.
// Up to ply 3 the mate step finds that mate in two (the look-ahead's weight 3.0, which no later
// step outweighs); from ply 4 on it looks for a mate at once only, and another step chooses.
TEST(ChooseMove, LookaheadPlyLimitsTheMateStepToAMateAtOnce) {
    const ScopedSearchGlobals globals;
    const struct {
        int ply;
        bool mateInTwo;
    } rows[] = {{3, true}, {4, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ply);
        auto strategy = strategyFromFen("8/6k1/R7/7p/8/8/1R6/6K1 w - - 0 1");
        const MoveProposal chosen = strategy->chooseMove("", "UCI", "", 3, true, false, false, 0, 1,
                                                         true, test::kNoTimeLimitMs, row.ply);
        if (row.mateInTwo) {
            EXPECT_EQ(chosen.name, "performMateInTwo");
            EXPECT_EQ(chosen.move, "b2b7");
            EXPECT_DOUBLE_EQ(chosen.weight, 3.0);
        } else {
            EXPECT_NE(chosen.name, "performMateInTwo");
            EXPECT_NE(chosen.move, "b2b7");
        }
    }
}

TEST(ChooseMove, StalemateLatchesTheStrategy) {
    auto strategy = strategyFromFen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
    const MoveProposal first = choose(*strategy, 1, false);
    EXPECT_FALSE(first.hasMove());
    EXPECT_TRUE(strategy->gameRecord.stalemateLatch);
    // Every later call answers nothing at once; bestProposal is reset all the same.
    bestProposal = proposal("stale", "a1a2", 3.0);
    const MoveProposal second = choose(*strategy, 2, false);
    EXPECT_FALSE(second.hasMove());
    EXPECT_EQ(second.name, "");
    EXPECT_FALSE(bestProposal.hasMove());
    EXPECT_EQ(bestProposal.weight, 0.0);
}

TEST(ChooseMove, PatStepProposesPatWithoutMove) {
    SearchPosition pos("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", false, 1);
    MoveProposal working;
    stepPat(*pos.ctx, working);
    EXPECT_EQ(working.name, "Pat");
    EXPECT_EQ(working.detail, "Pat");
    EXPECT_EQ(working.weight, 10.0);
    EXPECT_EQ(bestProposal.name, "Pat");
    EXPECT_FALSE(pos.strategy->deciding);
}

// The final phase at Skill Levels 1 and 2 with a given best proposal.
struct FinalPhaseCase {
    const char* fen;
    const char* name;
    const char* move;
    bool stands;
};

TEST(FinalPhase, MoveCheckAtSkillLevelsOneAndTwo) {
    const FinalPhaseCase cases[] = {
        // Trusted names stand untried, even an unplayable move.
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "castling", "e1g1", true},
        // A plain safe move stands.
        {"4k3/8/8/8/8/8/3P4/4K3 w - - 0 1", "someStep", "d2d3", true},
        // A move the piece cannot make is dropped.
        {"4k3/8/8/8/8/8/3P4/4K3 w - - 0 1", "someStep", "d2d5", false},
        // Not a move text: dropped.
        {"4k3/8/8/8/8/8/3P4/4K3 w - - 0 1", "someStep", "xyz", false},
        // A move that opens the back rank to the enemy rook: dropped.
        {"6k1/8/8/8/8/8/5PPP/r2R2K1 w - - 0 1", "someStep", "d1d2", false},
    };
    for (int skill : {1, 2}) {
        for (const FinalPhaseCase& c : cases) {
            SearchPosition pos(c.fen, true, skill);
            const BoardSnapshot before = takeBoardSnapshot(*pos.strategy);
            bestProposal = proposal(c.name, c.move, 1.0);
            runFinalPhase(*pos.ctx);
            const MoveProposal best = bestProposal;
            const std::string name = c.name;
            EXPECT_TRUE(boardUnchanged(before, *pos.strategy)) << c.move;
            if (c.stands) {
                EXPECT_EQ(best.name, name) << skill << " " << c.move;
                EXPECT_EQ(best.move, c.move);
            } else {
                // The quiet-move fallback chose instead.
                EXPECT_NE(best.name, name) << skill << " " << c.move;
                EXPECT_EQ(best.name.rfind("pieceMove", 0), 0u) << best.name;
            }
        }
    }
}

// After any quiet white move Nc6-d4 forks the white rooks (weight 5.0): a lighter proposal is
// replaced by the fallback's move, one of equal weight stands.
TEST(FinalPhase, MoveCheckWeighsTheOpponentsDoubleAttack) {
    const char* fen = "8/6pk/2n4p/8/8/5R2/2R5/7K w - - 0 1";
    for (int skill : {1, 2}) {
        for (double weight : {1.0, 5.0}) {
            SearchPosition pos(fen, true, skill);
            const BoardSnapshot before = takeBoardSnapshot(*pos.strategy);
            bestProposal = proposal("someStep", "h1g1", weight);
            runFinalPhase(*pos.ctx);
            EXPECT_TRUE(boardUnchanged(before, *pos.strategy));
            if (weight >= 5.0) {
                EXPECT_EQ(bestProposal.move, "h1g1") << skill;
            } else {
                EXPECT_NE(bestProposal.name, "someStep") << skill;
            }
        }
    }
}

TEST(FinalPhase, SkillLevelZeroReturnsTheBestUntriedAndFallsBackWithoutOne) {
    SearchPosition pos("4k3/8/8/8/8/8/3P4/4K3 w - - 0 1", true, 0);
    bestProposal = proposal("someStep", "d2d5", 1.0);
    runFinalPhase(*pos.ctx);
    EXPECT_EQ(bestProposal.move, "d2d5");
    resetProposal(bestProposal);
    runFinalPhase(*pos.ctx);
    EXPECT_TRUE(bestProposal.hasMove());
}

TEST(FinalPhase, InsideTheLookaheadNothingHappens) {
    SearchPosition pos("4k3/8/8/8/8/8/3P4/4K3 w - - 0 1", true, 3, true);
    resetProposal(bestProposal);
    runFinalPhase(*pos.ctx);
    EXPECT_FALSE(bestProposal.hasMove());
}

}  // namespace
}  // namespace com::brenod::quillmarch
