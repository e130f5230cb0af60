// Decision steps 40 to 42: the queen's sortie, the check that prepares a mate and the forward
// move that prepares a double attack, with step 42's own time limit on an injected clock.

#include <gtest/gtest.h>

#include <cstdint>

#include "search/decision_steps.h"
#include "search/search_globals.h"
#include "search_test_support.h"
#include "step_table_support.h"
#include "support/board_snapshot.h"

namespace com::brenod::quillmarch {
namespace {

using test::SearchPosition;
using test::StepRow;

TEST(PlanKningAttack, Table) {
    const StepRow cases[] = {
        // A king on its first row: the square two rows in front of it, files d, e, f.
        {"", "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", true, 2, false, "planKningAttack", "d1d6", 0.8},
        {"", "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", true, 3, true, "planKningAttack", "d1d6", 0.8},
        // d6 is the one square tried: the queen cannot reach it, and e6 is not looked at.
        {"", "4k3/8/8/8/8/8/8/4QK2 w - - 0 1", true, 2, false, "", "", 0.0},
        // d6 is covered by the bishop, so e6 is the square.
        {"", "1b2k3/8/8/8/8/8/8/4QK2 w - - 0 1", true, 2, false, "planKningAttack", "e1e6", 0.8},
        // The white king started on row 7: two rows in front of it is rank 3.
        {"", "4k3/8/8/8/8/q7/8/4K3 b - - 0 1", false, 2, false, "planKningAttack", "a3d3", 0.8},
        {"", "6k1/8/8/8/5Q2/8/7K/8 w - - 0 1", true, 2, false, "planKningAttack", "f4f6", 0.8},
        // The same queen pinned to its king stays.
        {"", "6k1/8/3b4/8/5Q2/8/7K/8 w - - 0 1", true, 2, false, "", "", 0.0},
        // No enemy king to attack.
        {"", "8/p7/8/8/8/8/8/3QK3 w - - 0 1", true, 2, false, "", "", 0.0},
        {"", "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", true, 1, false, "", "", 0.0},
    };
    for (const StepRow& c : cases) {
        test::expectStepRow(stepPlanKningAttack, c);
    }
}

TEST(LongTermMate, Table) {
    const StepRow cases[] = {
        // Rb7+ has one answer, Kh8 (the knight covers g8), and Ra8 mates: 10 / 1.
        {"", "8/7k/R6N/8/8/8/8/1R2K3 w - - 0 1", true, 2, false, "longTermMate", "b1b7", 10.0},
        // Without the knight Rb7+ has two answers, Kg8 and Kh8: 10 / 2.
        {"", "8/7k/R7/8/8/8/8/1R2K3 w - - 0 1", true, 2, false, "longTermMate", "b1b7", 5.0},
        // Qb7+ has three answers on row 8, each met by Rh8 mate: 10 / 3 in whole numbers.
        {"", "8/4k3/7R/8/8/1Q6/8/2K5 w - - 0 1", true, 2, false, "longTermMate", "b3b7", 3.0},
        // Rg3+ has four answers: 10 / 4 in whole numbers.
        {"", "3K2N1/6k1/R7/8/8/3R4/8/8 w - - 0 1", true, 2, false, "longTermMate", "d3g3", 2.0},
        // Rd2+ leaves six squares on rows 1 and 3, each met by a mate of the b-rook: six answers
        // give the base weight.
        {"", "1R1R4/7B/8/6K1/8/8/6k1/8 w - - 0 1", true, 2, false, "longTermMate", "d8d2", 1.95},
        // The bishop takes the checking rook for nothing.
        {"", "8/7k/R6N/8/4b3/8/8/1R2K3 w - - 0 1", true, 2, false, "", "", 0.0},
        {"", "8/p7/8/8/8/8/8/1R2K3 w - - 0 1", true, 2, false, "", "", 0.0},
        {"", "8/7k/R6N/8/8/8/8/1R2K3 w - - 0 1", true, 1, false, "", "", 0.0},
        {"", "8/7k/R6N/8/8/8/8/1R2K3 w - - 0 1", true, 3, true, "", "", 0.0},
    };
    for (const StepRow& c : cases) {
        test::expectStepRow(stepLongTermMate, c);
    }
}

// The knight goes to b5, from where Nc7+ forks the king and the rook, or to c4, from where Nd6+
// forks the king and the f-pawn; which comes first depends on the drawn direction order.
constexpr const char* kForkAhead = "r3k3/8/8/5p1p/6p1/N7/8/4K3 w - - 0 1";

TEST(OppositeKing2PiecesOneLineMove, Table) {
    const StepRow cases[] = {
        {"", kForkAhead, true, 2, false, "oppositeKing2PiecesOneLineMove", "a3b5|a3c4", 1.9},
        // Black's king started on row 0: its forward moves go to higher rows.
        {"", "4k3/8/n7/6P1/5P1P/8/8/R3K3 b - - 0 1", false, 2, false,
         "oppositeKing2PiecesOneLineMove", "a6b4|a6c5", 1.9},
        // From a7 the way to b5 leads back toward the own side.
        {"", "r3k3/N7/8/5p1p/6p1/8/8/4K3 w - - 0 1", true, 2, false, "", "", 0.0},
        // Three free enemy pieces are too few.
        {"", "r3k3/8/8/5p2/6p1/N7/8/4K3 w - - 0 1", true, 2, false, "", "", 0.0},
        {"", kForkAhead, true, 3, true, "", "", 0.0},
    };
    for (const StepRow& c : cases) {
        test::expectStepRow(stepOppositeKing2PiecesOneLineMove, c);
    }
}

// The test clock of runWithClock: it reads `first` and then `first + step * n` on its n-th later
// reading, or `first + later` on every later reading when frozen.
struct StepClock {
    std::int64_t readings = 0;
    std::int64_t step = 0;
    bool frozenAfterFirst = false;
    std::int64_t later = 0;
};
StepClock stepClock;

std::int64_t readStepClock() {
    const std::int64_t n = stepClock.readings++;
    if (n == 0) {
        return 1000;
    }
    return 1000 + (stepClock.frozenAfterFirst ? stepClock.later : stepClock.step * n);
}

// Runs step 42 on kForkAhead with the search clock replaced by the test clock above.
MoveProposal runWithClock(std::int64_t step, bool frozenAfterFirst, std::int64_t later) {
    SearchPosition pos(kForkAhead, true, 2);
    const BoardSnapshot before = takeBoardSnapshot(*pos.strategy);
    stepClock = {0, step, frozenAfterFirst, later};
    const test::ScopedTestClock clock(readStepClock);
    MoveProposal working;
    stepOppositeKing2PiecesOneLineMove(*pos.ctx, working);
    EXPECT_TRUE(boardUnchanged(before, *pos.strategy));
    EXPECT_GT(stepClock.readings, 1);
    return working;
}

TEST(OppositeKing2PiecesOneLineMove, TimeLimitOnTheInjectedClock) {
    // Exactly 3000 ms after the start the search goes on; one more and it gives up.
    EXPECT_NE(runWithClock(0, true, 3000).move, "");
    EXPECT_EQ(runWithClock(0, true, 3001).move, "");
    // A second per square: the limit passes while the king's squares are still being tried.
    EXPECT_EQ(runWithClock(1000, false, 0).move, "");
}

}  // namespace
}  // namespace com::brenod::quillmarch
