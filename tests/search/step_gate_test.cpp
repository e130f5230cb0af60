// The step gate of the decision pipeline: which steps run at which Skill Level, in which worker,
// in and out of the look-ahead, with the stop flag and after the time budget.

#include <gtest/gtest.h>

#include "board/strategy.h"
#include "search/search_globals.h"
#include "search_test_support.h"

namespace com::brenod::quillmarch {
namespace {

// The gate reads the search's stop flag and deadline: each test starts with neither set,
// whatever the tests before it left, and leaves neither set.
class StepGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        searchStopFlag.store(false);
        searchDeadlineMs.store(0);
    }
    void TearDown() override {
        searchStopFlag.store(false);
        searchDeadlineMs.store(0);
    }
    WowChessStrategy strategy;
};

TEST_F(StepGateTest, BelowSkillLevelThreeEveryStepRuns) {
    for (int skill : {0, 1, 2, 7}) {
        for (int step = -1; step <= 43; ++step) {
            EXPECT_TRUE(strategy.isStepAllowed(step, 5, false, skill)) << skill << " " << step;
            EXPECT_TRUE(strategy.isStepAllowed(step, 5, true, skill)) << skill << " " << step;
        }
    }
}

TEST_F(StepGateTest, SkillLevelThreeTruthTable) {
    const int inTable[] = {0, 1, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                           18, 19, 20, 21, 22, 23, 25, 26, 29, 34, 35, 37, 38, 39, 40, 43};
    auto listed = [&inTable](int step) {
        for (int s : inTable) {
            if (s == step) return true;
        }
        return false;
    };
    for (int step = -1; step <= 43; ++step) {
        // Outside the look-ahead only the opening step, in worker 0.
        EXPECT_EQ(strategy.isStepAllowed(step, 0, false, 3), step == 1) << step;
        EXPECT_FALSE(strategy.isStepAllowed(step, 1, false, 3)) << step;
        // Inside it the table decides, and step 1 stays with worker 0.
        EXPECT_EQ(strategy.isStepAllowed(step, 0, true, 3), listed(step)) << step;
        EXPECT_EQ(strategy.isStepAllowed(step, 2, true, 3), listed(step) && step != 1) << step;
    }
    for (int step : {2, 7, 24, 27, 28, 30, 31, 32, 33, 36, 41, 42, -1}) {
        EXPECT_FALSE(strategy.isStepAllowed(step, 0, true, 3)) << step;
    }
}

TEST_F(StepGateTest, StopFlagLeavesOnlyTheOpeningStepOfWorkerZero) {
    searchStopFlag.store(true);
    for (int step = -1; step <= 43; ++step) {
        EXPECT_EQ(strategy.isStepAllowed(step, 0, true, 3), step == 1) << step;
        EXPECT_FALSE(strategy.isStepAllowed(step, 1, true, 3)) << step;
    }
    EXPECT_TRUE(strategy.isStepAllowed(17, 1, true, 2));
}

TEST_F(StepGateTest, SpentBudgetStopsEveryStepAtSkillLevelThreeOnly) {
    searchDeadlineMs.store(wallClockMs() - 1);
    for (int step = -1; step <= 43; ++step) {
        EXPECT_FALSE(strategy.isStepAllowed(step, 0, true, 3)) << step;
        EXPECT_FALSE(strategy.isStepAllowed(step, 0, false, 3)) << step;
        EXPECT_TRUE(strategy.isStepAllowed(step, 0, true, 2)) << step;
    }
    searchDeadlineMs.store(wallClockMs() + test::kNoTimeLimitMs);
    EXPECT_TRUE(strategy.isStepAllowed(5, 0, true, 3));
}

}  // namespace
}  // namespace com::brenod::quillmarch
