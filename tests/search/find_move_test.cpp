// The search request: the merge of the workers' proposals, the status line, the mate mark, and
// findMove on real positions at every Skill Level (board unchanged, time budget through the test
// clock, bad positions).

#include "search/find_move.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/strategy.h"
#include "search/search_globals.h"
#include "search_test_support.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

MoveProposal proposal(const std::string& name, const std::string& move, double weight,
                      int level = 0, const std::string& context = "") {
    MoveProposal p(name);
    p.move = move;
    p.weight = weight;
    p.level = level;
    p.context = context;
    return p;
}

TEST(MergeWorkerProposals, HeaviestWithMoveWinsAndTiesKeepFinishingOrder) {
    const MoveProposal winner = mergeWorkerProposals(
        {proposal("a", "", 2.0), proposal("b", "e2e4", 1.5), proposal("c", "d2d4", 1.5)});
    EXPECT_EQ(winner.move, "e2e4");
    EXPECT_EQ(winner.name, "b");
}

TEST(MergeWorkerProposals, LookaheadProposalPassedOverWhenAPlainOneFoundNothing) {
    EXPECT_EQ(mergeWorkerProposals({proposal("a", "e2e4", 3.0, 2), proposal("b", "d2d4", 1.0),
                                    proposal("c", "", 0.5)})
                  .move,
              "d2d4");
    EXPECT_EQ(
        mergeWorkerProposals({proposal("a", "e2e4", 3.0, 2), proposal("b", "d2d4", 1.0)}).move,
        "e2e4");
    // A level-0 move held in the look-ahead proposal's context also passes it over.
    EXPECT_EQ(mergeWorkerProposals(
                  {proposal("a", "e2e4", 3.0, 2, "g1f3 d2d4"), proposal("b", "d2d4", 1.0)})
                  .move,
              "d2d4");
}

TEST(MergeWorkerProposals, MateVerdictWinsOutrightAndNothingFallsBackToHeaviest) {
    EXPECT_EQ(mergeWorkerProposals({proposal("a", "true", 10.0), proposal("b", "e2e4", 1.0)}).move,
              "true");
    const MoveProposal none =
        mergeWorkerProposals({proposal("a", "", 1.0), proposal("b", "", 2.0)});
    EXPECT_EQ(none.name, "b");
    EXPECT_TRUE(mergeWorkerProposals({}).move.empty());
    EXPECT_EQ(mergeWorkerProposals({}).weight, 0.0);
}

TEST(StatusLine, FieldsSeparatedBySingleBlanks) {
    EXPECT_EQ(statusLine(proposal("castling", "e1g1h1f1", 2.95, 0), 17),
              "castling e1g1h1f1 0 2.95 17");
    EXPECT_EQ(statusLine(proposal("x", "e2e4", 10.0, 3), 0), "x e2e4 3 10 0");
    EXPECT_EQ(statusLine(proposal("x", "e2e4", 1.0 / 3.0, 1), 5), "x e2e4 1 0.333333 5");
    EXPECT_EQ(statusLine(MoveProposal(), 4), "  0 0 4");
}

TEST(ResultText, MateMarkRules) {
    MoveProposal lookaheadMate = proposal("isComputerCheckedMate", "a1a8", 49.9);
    lookaheadMate.detail = "mate";
    EXPECT_EQ(resultText(lookaheadMate), "a1a8");
    lookaheadMate.weight = 50.0;
    EXPECT_EQ(resultText(lookaheadMate), "a1a8#");
    EXPECT_EQ(resultText(proposal("performMateInTwo", "a1a8", 4.5)), "a1a8");
    EXPECT_EQ(resultText(proposal("performMateInTwo", "a1a8", 10.0)), "a1a8#");
    EXPECT_EQ(resultText(proposal("prepareOrPerformMate", "a1a8", 10.0)), "a1a8#");
    MoveProposal detailMate = proposal("anything", "h5f7", 10.0);
    detailMate.detail = "mate";
    EXPECT_EQ(resultText(detailMate), "h5f7#");
    EXPECT_EQ(resultText(proposal("performMateInTwo", "", 10.0)), "");
}

// Runs findMove on a fresh strategy and deletes the worker clones, as the search thread does.
struct Search {
    explicit Search(const std::string& fen) : strategy(strategyFromFen(fen)) {}
    ~Search() {
        for (WowChessStrategy* clone : strategy->finishedClones) delete clone;
    }
    std::string run(int skillLevel, bool white, int workers = 2, int budgetMs = 1000) {
        testing::internal::CaptureStdout();
        const std::string move = strategy->findMove("", "UCI", "", skillLevel, white, false, false,
                                                    workers, budgetMs, 5);
        status = testing::internal::GetCapturedStdout();
        return move;
    }
    std::unique_ptr<WowChessStrategy> strategy;
    std::string status;
};

// The search sets the strategy's value-ordered lists; only the board itself must be as before.
void sameValueLists(BoardSnapshot& before, const WowChessStrategy& strategy) {
    before.ownPieces = strategy.ownPieces;
    before.ownPiecesAscending = strategy.ownPiecesAscending;
    before.enemyPieces = strategy.enemyPieces;
    before.enemyPiecesAscending = strategy.enemyPiecesAscending;
}

struct LevelCase {
    const char* fen;
    bool white;
};

class FindMoveAtEveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(FindMoveAtEveryLevel, BoardAsBeforeAndOneStatusLine) {
    const LevelCase cases[] = {
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", false},
        {"r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", true},
        {"8/5k2/8/3K4/8/8/4P3/8 w - - 0 1", true},
    };
    for (const LevelCase& c : cases) {
        Search search(c.fen);
        BoardSnapshot before = takeBoardSnapshot(*search.strategy);
        const std::string move = search.run(GetParam(), c.white);
        sameValueLists(before, *search.strategy);
        EXPECT_TRUE(boardUnchanged(before, *search.strategy)) << c.fen;
        // One status line: name, move, level, weight, elapsed.
        ASSERT_FALSE(search.status.empty()) << c.fen;
        EXPECT_EQ(search.status.back(), '\n');
        EXPECT_EQ(search.status.find('\n'), search.status.size() - 1);
        if (GetParam() < 3) {
            EXPECT_FALSE(move.empty()) << c.fen;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SkillLevels, FindMoveAtEveryLevel, ::testing::Values(0, 1, 2, 3));

TEST(FindMove, PositionWithoutBothKingsGivesNoMove) {
    for (const char* fen : {"8/8/8/8/8/8/4P3/4K3 w - - 0 1", "4k3/8/8/8/8/8/8/8 w - - 0 1"}) {
        for (int skill : {0, 2, 3}) {
            Search search(fen);
            EXPECT_EQ(search.run(skill, true), "") << fen << " " << skill;
            EXPECT_TRUE(search.status.empty());
        }
    }
}

// A clock that moves 600 ms at every reading: a budget of 1,000 ms is spent by the third
// reading, long before a line ends, while a budget of days outlasts any search.
std::int64_t leapingClock() {
    static std::atomic<std::int64_t> now{0};
    return now.fetch_add(600) + 600;
}

// The weight field of a status line: the last field but one (a name may hold blanks).
double statusWeight(const std::string& status) {
    std::istringstream in(status);
    std::vector<std::string> fields;
    for (std::string field; in >> field;) {
        fields.push_back(field);
    }
    return fields.size() >= 2 ? std::stod(fields[fields.size() - 2]) : 0.0;
}

TEST(FindMove, SkillLevelThreeStopsWhenTheBudgetIsSpent) {
    const test::ScopedTestClock clock(leapingClock);
    const char* fen = "4k3/8/8/3q4/8/4N3/8/4K3 w - - 0 1";
    {
        // The budget is spent before any line is scored: every worker answers with the quiet-move
        // fallback, weighted -10.
        Search search(fen);
        EXPECT_FALSE(search.run(3, true, 4, 1000).empty());
        EXPECT_EQ(statusWeight(search.status), -10.0) << search.status;
        // The deadline belongs to the search and ends with it.
        EXPECT_EQ(searchDeadlineMs.load(), 0);
    }
    {
        // Time enough: the lines find the queen.
        Search search(fen);
        EXPECT_EQ(search.run(3, true, 4, test::kNoTimeLimitMs), "e3xd5");
        EXPECT_GT(statusWeight(search.status), 9.0) << search.status;
        EXPECT_EQ(searchDeadlineMs.load(), 0);
    }
    for (int workers : {0, 1}) {
        // A direct run has no candidates; its deadline ends with it as well.
        Search search(fen);
        search.run(3, true, workers, 1000);
        EXPECT_EQ(searchDeadlineMs.load(), 0) << workers;
    }
}

// Right after the double step a pawn's en-passant capture is one of the look-ahead's candidates,
// and where it is the only legal move the search plays it: out of check and in check from the
// pawn that stepped.
TEST(FindMove, SkillLevelThreeCandidatesHoldTheEnPassantCapture) {
    const struct {
        const char* fen;
        bool white;
        const char* lastMove;
        const char* capture;  // the candidate; the answer is it, with or without the "x"
        const char* plain;
    } cases[] = {
        {"k7/2K5/2N5/8/3pP3/3P4/8/8 b - - 0 1", false, "e2e4", "d4xe3", "d4e3"},
        {"k3b3/8/8/5Pp1/7K/r7/8/6r1 w - - 0 1", true, "g7g5", "f5xg6", "f5g6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        Search search(c.fen);
        search.strategy->gameRecord.moveHistory.push_back(c.lastMove);
        const std::string move = search.run(3, c.white, 4, test::kNoTimeLimitMs);
        const std::vector<std::string>& candidates = search.strategy->candidateMoves;
        EXPECT_NE(std::find(candidates.begin(), candidates.end(), c.capture), candidates.end());
        EXPECT_TRUE(move == c.capture || move == c.plain) << move << ": " << search.status;
    }
}

TEST(FindMove, MateInOneIsMarked) {
    Search search("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    EXPECT_EQ(search.run(2, true), "a1a8#");
}

}  // namespace
}  // namespace com::brenod::quillmarch
