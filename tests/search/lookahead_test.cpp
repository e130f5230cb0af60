// The look-ahead over candidate moves: the slices of the workers, the choice on small positions,
// the immediate mate, promotions and castling lines leaving the board whole, the guards (stop
// flag, empty slice, time up) and a Skill Level 3 search keeping to its budget.

#include "search/lookahead.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/chess_piece.h"
#include "board/notation.h"
#include "board/strategy.h"
#include "search/search_globals.h"
#include "search_test_support.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

using test::SearchPosition;

TEST(CandidateSlice, WorkersShareTheCandidatesOnce) {
    std::vector<std::string> ten;
    for (int i = 0; i < 10; ++i) ten.push_back(std::to_string(i));
    const std::vector<std::vector<std::string>> expected = {
        {"0", "1", "9"}, {"2", "3", "8"}, {"4", "5"}, {"6", "7"}};
    for (int worker = 0; worker < 4; ++worker) {
        EXPECT_EQ(candidateSlice(ten, worker, 4), expected[worker]) << worker;
    }
    // More workers than candidates: the last ones get nothing.
    const std::vector<std::string> two = {"a", "b"};
    EXPECT_EQ(candidateSlice(two, 0, 4), std::vector<std::string>{"b"});
    EXPECT_EQ(candidateSlice(two, 1, 4), std::vector<std::string>{"a"});
    EXPECT_TRUE(candidateSlice(two, 2, 4).empty());
    // No worker count counts as one worker.
    EXPECT_EQ(candidateSlice(two, 0, 0), two);
}

// A position with the strategy's snapshot taken and the look-ahead's clock started, as the
// final phase of a direct run leaves them.
struct LookaheadPosition {
    LookaheadPosition(const std::string& fen, bool white, std::vector<std::string> candidates)
        : pos(fen, white, 3) {
        WowChessStrategy& s = *pos.strategy;
        s.snapshotPieceSquares(s.ownPieces, s.enemyPieces);
        s.candidateMoves = std::move(candidates);
        searchStopFlag.store(false);
        lookaheadStartMs.store(wallClockMs());
        before = takeBoardSnapshot(s);
        side = white;
    }
    ~LookaheadPosition() { searchStopFlag.store(false); }

    // The time left is generous: these tests are about what the lines choose, not about time, and
    // must not fall back on a loaded machine or in a sanitizer build.
    MoveProposal evaluate(int remainingMs = 60000) {
        WowChessStrategy& s = *pos.strategy;
        return *evaluateCandidateSlice(s, s.ownPieces, s.ownPiecesAscending, s.enemyPieces,
                                       s.enemyPiecesAscending, "UCI", "", side, false, false, 0, 1,
                                       remainingMs);
    }
    ::testing::AssertionResult whole() const { return boardUnchanged(before, *pos.strategy); }

    SearchPosition pos;
    BoardSnapshot before;
    bool side = true;
};

TEST(Lookahead, WinningCaptureBeatsQuietMoves) {
    LookaheadPosition la("4k3/8/8/3q4/8/4N3/8/4K3 w - - 0 1", true,
                         {"e3c2", "e1d1", "e3xd5", "e3g4"});
    const MoveProposal best = la.evaluate();
    EXPECT_EQ(best.move, "e3xd5");
    EXPECT_GT(best.weight, 9.0);
    EXPECT_TRUE(la.whole());
}

TEST(Lookahead, CandidateLeavingTheKingAttackedIsDropped) {
    // The rook on e2 is pinned against its king; moving it along the rank exposes the king.
    LookaheadPosition la("4r1k1/8/8/8/8/8/4R3/4K3 w - - 0 1", true, {"e2a2"});
    const MoveProposal best = la.evaluate();
    // Nothing left to score: the fallback's move, marked as such.
    EXPECT_NE(best.move, "e2a2");
    EXPECT_EQ(best.weight, -10.0);
    EXPECT_TRUE(la.whole());
}

TEST(Lookahead, MateByCastlingEndsAtOnceWithTheRookBack) {
    LookaheadPosition la("4rkr1/4p1p1/8/8/8/8/8/4K2R w K - 0 1", true, {"e1d1", "e1g1h1f1"});
    const MoveProposal best = la.evaluate();
    EXPECT_EQ(best.move, "e1g1");
    EXPECT_EQ(best.name, "isComputerCheckedMate");
    EXPECT_EQ(best.detail, "mate");
    EXPECT_EQ(best.weight, 50.0);
    EXPECT_EQ(best.level, 0);
    EXPECT_TRUE(la.whole());
}

TEST(Lookahead, PromotionQueenIsGoneAfterTheLine) {
    // Black's rook keeps the pawn ending plan out, so the promotion is played as a line.
    LookaheadPosition la("8/4P3/8/8/8/7r/k7/4K3 w - - 0 1", true, {"e7e8", "e1d1"});
    const MoveProposal best = la.evaluate();
    EXPECT_EQ(best.move, "e7e8");
    EXPECT_GT(best.weight, 7.0);
    EXPECT_TRUE(la.whole());
    for (const ChessPiece* piece : la.pos.strategy->currentBoard()->allPieces) {
        EXPECT_FALSE(piece->captured) << piece->name;
    }
    // The strategy's value-ordered lists are the entry's again, without the freed queen.
    EXPECT_EQ(la.pos.strategy->ownPieces, la.before.ownPieces);
    EXPECT_EQ(la.pos.strategy->enemyPieces, la.before.enemyPieces);
}

TEST(Lookahead, GuardsStopFlagEmptySliceAndTimeUp) {
    {
        LookaheadPosition la("4k3/8/8/3q4/8/4N3/8/4K3 w - - 0 1", true, {"e3xd5"});
        searchStopFlag.store(true);
        const MoveProposal none = la.evaluate();
        EXPECT_FALSE(none.hasMove());
        EXPECT_EQ(none.weight, 0.0);
        EXPECT_TRUE(la.whole());
    }
    {
        LookaheadPosition la("4k3/8/8/3q4/8/4N3/8/4K3 w - - 0 1", true, {});
        const MoveProposal fallback = la.evaluate();
        EXPECT_TRUE(fallback.hasMove());
        EXPECT_EQ(fallback.weight, -10.0);
        EXPECT_TRUE(la.whole());
    }
    {
        LookaheadPosition la("4k3/8/8/3q4/8/4N3/8/4K3 w - - 0 1", true, {"e3xd5"});
        lookaheadStartMs.store(wallClockMs() - 5000);
        const MoveProposal fallback = la.evaluate(1000);
        EXPECT_EQ(fallback.weight, -10.0);
        EXPECT_TRUE(la.whole());
    }
}

// A clock that moves one millisecond at every reading, so a time budget of N ms runs out at a
// fixed point of the line: the cut falls after every number of plies in turn.
std::int64_t tickingClock() {
    static std::int64_t now = 0;
    return ++now;
}

TEST(Lookahead, FallbackAfterACutLineMovesTheSideToMove) {
    // Black can castle, so a fallback asked for the wrong side could hand White "e8g8".
    const test::ScopedTestClock clock(tickingClock);
    for (int budget = 0; budget < 120; ++budget) {
        LookaheadPosition la("r3k2r/pppq1ppp/8/8/8/8/PPP2PPP/R3K2R w KQkq - 0 1", true, {"e1d1"});
        lookaheadStartMs.store(wallClockMs());
        const MoveProposal answer = la.evaluate(budget);
        ASSERT_TRUE(la.whole()) << budget;
        if (!answer.hasMove()) continue;
        const int from = squareFromMoveText(answer.move, true);
        const ChessPiece* mover = la.pos.strategy->pieceAt(from);
        ASSERT_NE(mover, nullptr) << budget << " " << answer.move;
        EXPECT_EQ(mover->color, 0) << "budget " << budget << ": " << answer.move;
    }
}

// A Skill Level 3 search with workers, on a small position, within "Max thinking time" 1000.
TEST(Lookahead, SkillLevelThreeSearchOnASmallPosition) {
    auto strategy = strategyFromFen("4k3/8/8/3q4/8/4N3/8/4K3 w - - 0 1");
    BoardSnapshot before = takeBoardSnapshot(*strategy);
    testing::internal::CaptureStdout();
    const std::int64_t start = wallClockMs();
    const std::string move = strategy->findMove("", "UCI", "", 3, true, false, false, 4, 1000, 5);
    const std::int64_t elapsed = wallClockMs() - start;
    const std::string status = testing::internal::GetCapturedStdout();
    for (WowChessStrategy* clone : strategy->finishedClones) delete clone;
    EXPECT_EQ(move, "e3xd5");
    // Loose on purpose (loaded machines, sanitizer builds); quillmarch_bench measures the
    // 1,100 ms target.
    EXPECT_LT(elapsed, 4000);
    EXPECT_NE(status.find(" e3xd5 "), std::string::npos) << status;
    before.ownPieces = strategy->ownPieces;
    before.ownPiecesAscending = strategy->ownPiecesAscending;
    before.enemyPieces = strategy->enemyPieces;
    before.enemyPiecesAscending = strategy->enemyPiecesAscending;
    EXPECT_TRUE(boardUnchanged(before, *strategy));
}

}  // namespace
}  // namespace com::brenod::quillmarch
