// Decision step 1: the book move of the plan in play, the set-aside with one retry, the book
// given up for a capture, the moves the step refuses and the look-ahead's hypothetical lines.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/move_text_trial.h"
#include "board/position_history.h"
#include "board/strategy.h"
#include "plans/chess_opening.h"
#include "search/decision_steps.h"
#include "search/search_globals.h"
#include "search_test_support.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// One run of the step on a FEN position, the game's moves given as the front end gives them.
// On the turned board the side to move starts on rows 0 and 1, which clears the side flag for
// White and sets it for Black.
struct StepRun {
    StepRun(const std::string& fen, bool white, int skill, const std::vector<std::string>& moves,
            int openingType, bool inLookahead = false, bool turned = false,
            const std::function<void(WowChessStrategy&)>& prepare = {})
        : pos(fen, white, skill, inLookahead) {
        WowChessStrategy& strategy = *pos.strategy;
        if (prepare) prepare(strategy);
        pos.ctx->side = white != turned;
        strategy.gameRecord.moveHistory = moves;
        strategy.gameRecord.moveCount = static_cast<int>(moves.size());
        strategy.gameRecord.openingType = openingType;
        pos.ctx->gameMoveList = moves;
        pos.ctx->gameMode = 1;
        searchStopFlag.store(false);
        const BoardSnapshot before = takeBoardSnapshot(strategy);
        outcome = followOpening(*pos.ctx, working);
        boardKept = boardUnchanged(before, strategy);
    }

    ChessOpening* plan(const std::string& part) const {
        return pos.strategy->findOpeningByName(part);
    }

    test::SearchPosition pos;
    MoveProposal working;
    StepOutcome outcome = StepOutcome::Continue;
    ::testing::AssertionResult boardKept = ::testing::AssertionSuccess();
};

TEST(FollowOpeningTest, WhiteFirstMoveComesFromTheChosenPlan) {
    const StepRun run(kStart, true, 2, {}, 1);
    EXPECT_EQ(run.outcome, StepOutcome::ReturnWorking);
    EXPECT_EQ(run.working.name, "English_Opening");
    EXPECT_EQ(run.working.move, "c2c4");
    EXPECT_DOUBLE_EQ(run.working.weight, 3.0);
    EXPECT_FALSE(run.pos.strategy->deciding);
    EXPECT_TRUE(searchStopFlag.load());
    EXPECT_EQ(run.pos.strategy->chosenOpenings.at("UCI"), run.plan("English"));
    EXPECT_TRUE(run.boardKept);
}

// A book move that completes a threefold repetition while ahead (here Black has lost its h-pawn,
// and the position after e2e3 has stood on the board twice) is refused as any step's proposal
// is: no move, the plan not taken, and the refusal keeps the draw for the pipeline's last word.
TEST(FollowOpeningTest, ABookMoveThatDrawsWhileAheadIsRefused) {
    const char* const fen = "rn1qkb1r/pbpppp2/1p3np1/8/3P4/5NP1/PPP1PPBP/RNBQK2R w KQkq - 0 1";
    const std::vector<std::string> moves = {"g1f3", "b7b6", "g2g3", "c8b7",
                                            "f1g2", "g7g6", "d2d4", "g8f6"};
    const auto twiceAfterE3 = [](WowChessStrategy& strategy) {
        const MoveTextTrial e3(strategy, 0, "e2e3");
        recordPosition(strategy, 1, "e2e3");
        recordPosition(strategy, 1, "e2e3");
    };
    const StepRun run(fen, true, 2, moves, 5, false, false, twiceAfterE3);
    EXPECT_EQ(run.outcome, StepOutcome::Continue);
    EXPECT_FALSE(run.working.hasMove());
    EXPECT_EQ(run.pos.ctx->drawRefusal.draw().move, "e2e3");
    EXPECT_TRUE(run.pos.strategy->chosenOpenings.empty());
    EXPECT_TRUE(run.boardKept);
    // Without the repetition the same position gets its book move.
    const StepRun plain(fen, true, 2, moves, 5);
    EXPECT_EQ(plain.working.move, "e2e3");
}

TEST(FollowOpeningTest, BlackFirstMoveAnswersWhitesFirstMoveUnderTheBlackKey) {
    const StepRun run("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", false, 1,
                      {"e2e4"}, 5);
    EXPECT_EQ(run.outcome, StepOutcome::ReturnWorking);
    EXPECT_EQ(run.working.name, "Rue_Lopez_Opening");
    EXPECT_EQ(run.working.move, "e7e5");
    const auto& chosen = run.pos.strategy->chosenOpenings;
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen.count("UCI_black"), 1u);
    EXPECT_EQ(chosen.at("UCI_black"), run.plan("Rue"));
    EXPECT_TRUE(run.boardKept);
}

TEST(FollowOpeningTest, LaterMovesFollowTheMatchedPlan) {
    const StepRun run("rn1qkb1r/pbpppp1p/1p3np1/8/3P4/5NP1/PPP1PPBP/RNBQK2R w KQkq - 0 1", true, 2,
                      {"g1f3", "b7b6", "g2g3", "c8b7", "f1g2", "g7g6", "d2d4", "g8f6"}, 5);
    EXPECT_EQ(run.working.name, "Indian_Attack");
    EXPECT_EQ(run.working.move, "e2e3");
    EXPECT_TRUE(run.boardKept);
}

TEST(FollowOpeningTest, OutsideTheOpeningNothingHappens) {
    // Two minor pieces gone from each side after the second move.
    const StepRun run("r1bqkb1r/pppppppp/8/8/8/8/PPPPPPPP/R1BQKB1R w KQkq - 0 1", true, 2,
                      {"e2e4", "e7e5"}, 5);
    EXPECT_EQ(run.outcome, StepOutcome::Continue);
    EXPECT_FALSE(run.working.hasMove());
    EXPECT_EQ(run.plan("Rue")->whiteStep(), 0);
    EXPECT_TRUE(run.pos.strategy->deciding);
}

TEST(FollowOpeningTest, RefusedBookMovesEndTheStep) {
    struct Case {
        const char* name;
        const char* fen;
        bool white;
        std::vector<std::string> moves;
        int openingType;
        const char* plan;
        int setAsideCount;  // after the run
    };
    const std::vector<Case> cases = {
        // c2c4 onto the black knight: the book never captures.
        {"occupied target",
         "r1bqkbnr/pppppppp/8/8/2n5/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         true,
         {},
         1,
         "English",
         0},
        // c2c4 through the own knight on c3: set aside without a retry.
        {"unreachable target",
         "rnbqkbnr/pppppppp/8/8/8/2N5/PPPPPPPP/R1BQKBNR w KQkq - 0 1",
         true,
         {},
         1,
         "English",
         1},
        // e7e5 from a square that holds White's queen: only the own side plays the book.
        {"enemy piece on the from square",
         "rnbqkbnr/ppppQppp/3p4/8/4P3/8/PPPP1PPP/RNB1KBNR b KQkq - 0 1",
         false,
         {"e2e4"},
         5,
         "Rue",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Skill Level 3, where a capture in the position would not end the step either.
        const StepRun run(c.fen, c.white, 3, c.moves, c.openingType);
        EXPECT_EQ(run.outcome, StepOutcome::Continue);
        EXPECT_FALSE(run.working.hasMove());
        EXPECT_EQ(run.plan(c.plan)->setAsideCount(), c.setAsideCount);
        EXPECT_FALSE(searchStopFlag.load());
        EXPECT_TRUE(run.pos.strategy->chosenOpenings.empty());
        EXPECT_TRUE(run.boardKept);
    }
}

TEST(FollowOpeningTest, AMoveSetAsideIsReplacedByTheNextBookMoveOnce) {
    // The knight on b6 would win the pawn on c4: c2c4 is set aside and d2d3 is played.
    const StepRun run("r1bqkbnr/pppppppp/1n6/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", true, 2, {}, 1);
    EXPECT_EQ(run.outcome, StepOutcome::ReturnWorking);
    EXPECT_EQ(run.working.move, "d2d3");
    EXPECT_EQ(run.plan("English")->whiteStep(), 2);
    EXPECT_EQ(run.plan("English")->setAsideCount(), 0);  // a book move was handed out
    EXPECT_TRUE(run.boardKept);

    // With a capture worth making on the board both tries are set aside (Skill Level 0, where
    // the capture-or-defend guard finds no move): the step then ends.
    const StepRun both("rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", true, 0,
                       {"e2e4", "d7d5"}, 5);
    EXPECT_EQ(both.outcome, StepOutcome::Continue);
    EXPECT_EQ(both.plan("Rue")->whiteStep(), 4);
    EXPECT_FALSE(searchStopFlag.load());
    EXPECT_TRUE(both.boardKept);
}

TEST(FollowOpeningTest, TheBookIsGivenUpForACapture) {
    const char* fen = "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2";
    const StepRun below(fen, true, 2, {"e2e4", "d7d5"}, 5);
    EXPECT_EQ(below.outcome, StepOutcome::ReturnWorking);
    EXPECT_EQ(below.working.name, "captureOrDefendPieces");
    EXPECT_EQ(below.working.move, "e4xd5");
    EXPECT_TRUE(searchStopFlag.load());
    // The same book move is handed out next time.
    ChessOpening* rue = below.plan("Rue");
    EXPECT_EQ(rue->setAsideCount(), 1);
    EXPECT_EQ(rue->whiteStep(), 1);
    EXPECT_EQ(rue->nextWhiteMove(2, "UCI").move, "g1f3");
    EXPECT_TRUE(below.boardKept);

    const StepRun top(fen, true, 3, {"e2e4", "d7d5"}, 5);
    EXPECT_EQ(top.outcome, StepOutcome::Continue);
    EXPECT_FALSE(top.working.hasMove());
    EXPECT_EQ(top.plan("Rue")->setAsideCount(), 0);
    EXPECT_FALSE(searchStopFlag.load());
    EXPECT_TRUE(top.boardKept);
}

TEST(FollowOpeningTest, AnOpponentsDoubleAttackAloneLetsThePipelineGoOn) {
    // Nc2+ would fork king and rook; nothing is to be captured or defended now. The book waits
    // for this move, and the later steps choose instead of an empty answer.
    const StepRun run("r1bqkbnr/pppp1ppp/8/4p3/1nP3Q1/8/PP1PPPPP/RNB1KBNR w KQkq - 0 3", true, 2,
                      {"c2c4", "e7e5"}, 5);
    EXPECT_EQ(run.outcome, StepOutcome::Continue);
    EXPECT_FALSE(run.working.hasMove());
    ChessOpening* english = run.plan("English");
    EXPECT_EQ(english->setAsideCount(), 1);
    EXPECT_EQ(english->whiteStep(), 1);  // d2d3 is offered again next time
    EXPECT_TRUE(run.pos.strategy->deciding);
    EXPECT_TRUE(run.boardKept);
}

TEST(FollowOpeningTest, TheBookCastlesOnTheKingSide) {
    // The Indian plan's next move is the castling; the castling heuristic answers for it with
    // the rook of the king side, whether or not the queen side is clear too.
    const std::vector<std::string> moves = {"g1f3", "b7b6", "g2g3", "c8b7", "f1g2",
                                            "g7g6", "d2d4", "f8g7", "e2e3", "e7e6"};
    struct Case {
        const char* name;
        const char* fen;
        bool turned;
        const char* castling;
    };
    const std::vector<Case> cases = {
        {"the queen side blocked",
         "rn1qk1nr/pbpp1pbp/1p2p1p1/8/3P4/4PNP1/PPP2PBP/RNBQK2R w KQkq - 0 6", false, "e1g1h1f1"},
        {"both sides clear", "rnbqkbnr/pppppppp/8/8/3P4/N3PNP1/PPPBQPBP/R3K2R w KQkq - 0 1", false,
         "e1g1h1f1"},
        // The same position turned round: White's king-side rook stands on the a-file.
        {"the turned board", "R2KQBNR/PBP2PPP/1PNP4/4P3/8/1p1p2p1/pbp1ppbp/rn1kq1nr w KQkq - 0 6",
         true, "d8b8a8c8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StepRun run(c.fen, true, 2, moves, 4, false, c.turned);
        EXPECT_EQ(run.outcome, StepOutcome::ReturnWorking);
        EXPECT_EQ(run.working.name, "castling");
        EXPECT_EQ(run.working.move, c.castling);
        const auto chosen = run.pos.strategy->chosenOpenings.find("UCI");
        EXPECT_TRUE(chosen != run.pos.strategy->chosenOpenings.end() &&
                    chosen->second == run.plan("Indian"));
        EXPECT_TRUE(run.boardKept);
    }
}

TEST(FollowOpeningTest, InsideTheLookaheadTheRealBookStaysWhereItWas) {
    const StepRun run(kStart, true, 3, {}, 4, true);
    EXPECT_EQ(run.outcome, StepOutcome::ReturnWorking);
    EXPECT_EQ(run.working.move, "g1f3");
    EXPECT_FALSE(searchStopFlag.load());
    EXPECT_TRUE(run.pos.strategy->chosenOpenings.empty());
    for (const ChessOpening* plan : run.pos.strategy->openings) {
        EXPECT_EQ(plan->whiteStep(), 0) << plan->typeName();
        EXPECT_EQ(plan->blackStep(), 0) << plan->typeName();
        EXPECT_EQ(plan->setAsideCount(), 0) << plan->typeName();
    }
    EXPECT_TRUE(run.boardKept);
}

TEST(FollowOpeningTest, ChooseMoveReturnsTheBookMoveAtOnce) {
    test::SearchPosition pos(kStart, true, 2);
    pos.strategy->gameRecord.openingType = 3;
    searchStopFlag.store(false);
    const MoveProposal result =
        pos.strategy->chooseMove("", "UCI", "", 2, true, false, false, 0, 1, false, 1000, 0);
    EXPECT_EQ(result.name, "Stonewall_Attack");
    EXPECT_EQ(result.move, "d2d4");
    EXPECT_FALSE(bestProposal.hasMove());  // the book move bypasses bestProposal
}

TEST(FollowOpeningTest, AtSkillLevelThreeWorkerZerosBookMoveWinsAndItsPlanIsKept) {
    const auto strategy = strategyFromFen(kStart);
    strategy->gameRecord.openingType = 2;
    const std::string move =
        strategy->findMove("", "UCI", "", 3, true, false, false, 4, test::kNoTimeLimitMs, 2);
    for (WowChessStrategy* clone : strategy->finishedClones) {
        delete clone;  // the worker clones belong to the caller of the search
    }
    strategy->finishedClones.clear();
    EXPECT_EQ(move, "e2e4");
    // The chosen plan is this strategy's own, not the finished worker's.
    ASSERT_EQ(strategy->chosenOpenings.count("UCI"), 1u);
    EXPECT_EQ(strategy->chosenOpenings.at("UCI"), strategy->findOpeningByName("Rue"));
}

}  // namespace
}  // namespace com::brenod::quillmarch
