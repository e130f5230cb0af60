/*
 * Seeds this thread's generator, then checks that randomBelow stays in zero to n minus one and
 * that threadRandom gives each thread its own engine, the same one on every call within a thread.
 */
#include "board/random.h"

#include <gtest/gtest.h>

#include <thread>

namespace com::brenod::quillmarch {
namespace {

TEST(ThreadRandom, BoundedDrawsAndOneEnginePerThread) {
    seedThreadRandom();
    for (int i = 0; i < 200; ++i) {
        const int r = randomBelow(7);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 7);
    }
    // A bound of one, zero or a negative number yields 0.
    EXPECT_EQ(randomBelow(1), 0);
    EXPECT_EQ(randomBelow(0), 0);
    EXPECT_EQ(randomBelow(-3), 0);

    const std::mt19937* mine = &threadRandom();
    const std::mt19937* other = nullptr;
    std::thread worker([&] { other = &threadRandom(); });
    worker.join();
    EXPECT_EQ(mine, &threadRandom());
    EXPECT_NE(mine, other);
}

}  // namespace
}  // namespace com::brenod::quillmarch
