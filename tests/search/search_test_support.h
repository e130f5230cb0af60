#pragma once

#include <memory>
#include <string>

#include "board/strategy.h"
#include "heuristics/side_lists.h"
#include "search/search_globals.h"
#include "search/step_context.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch::test {

// A time budget no search runs out of (more than eleven days): where a test checks what a search
// answers, the answer must not depend on how fast the machine is.
constexpr int kNoTimeLimitMs = 1000000000;

// A FEN position with the strategy's four lists set for the side to move (white when `white`)
// and a step context over them, as chooseMove's entry leaves them. The search's stop flag is
// clear while it lives, as a new search leaves it, and clear again afterwards: a step that stops
// the search (the opening book does) leaves nothing behind for the tests after it.
struct SearchPosition {
    SearchPosition(const std::string& fen, bool white, int skillLevel, bool inLookahead = false,
                   FenBoard board = FenBoard::ByKingOrder)
        : strategy(strategyFromFen(fen, board)) {
        searchStopFlag.store(false);
        const SideLists own = sideListsOf(*strategy, white ? 0 : 1);
        const SideLists enemy = sideListsOf(*strategy, white ? 1 : 0);
        strategy->ownPieces = own.descending;
        strategy->ownPiecesAscending = own.ascending;
        strategy->enemyPieces = enemy.descending;
        strategy->enemyPiecesAscending = enemy.ascending;
        strategy->searchContext.currentSkillLevel = skillLevel;
        ctx = std::make_unique<StepContext>(*strategy, strategy->ownPieces,
                                            strategy->ownPiecesAscending, strategy->enemyPieces,
                                            strategy->enemyPiecesAscending, gameName, previous);
        ctx->side = white;
        ctx->skillLevel = skillLevel;
        ctx->inLookahead = inLookahead;
        ctx->ownKing = strategy->ownPieces.empty() ? nullptr : strategy->ownPieces.front();
        resetProposal(bestProposal);
        strategy->deciding = true;
    }
    ~SearchPosition() { searchStopFlag.store(false); }
    SearchPosition(const SearchPosition&) = delete;
    SearchPosition& operator=(const SearchPosition&) = delete;

    std::string gameName = "UCI";
    std::string previous;
    std::unique_ptr<WowChessStrategy> strategy;
    std::unique_ptr<StepContext> ctx;
};

// Replaces the search clock for its lifetime, so that a failed assertion cannot leave the test
// clock in place for the tests after it.
struct ScopedTestClock {
    explicit ScopedTestClock(ClockSource clock) { setClockForTesting(clock); }
    ~ScopedTestClock() { setClockForTesting(nullptr); }
    ScopedTestClock(const ScopedTestClock&) = delete;
    ScopedTestClock& operator=(const ScopedTestClock&) = delete;
};

}  // namespace com::brenod::quillmarch::test
