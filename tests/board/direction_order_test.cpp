// The random direction orders a strategy hands out and keeps.
#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "board/strategy.h"

namespace com::brenod::quillmarch {
namespace {

std::vector<int> range(int first, int last) {
    std::vector<int> numbers;
    for (int n = first; n < last; ++n) {
        numbers.push_back(n);
    }
    return numbers;
}

TEST(IndexOrder, EachNumberOnceAndKept) {
    // Distinct counts only: the cache is keyed by the count (see SmallCases).
    const std::vector<std::pair<int, int>> requests = {
        {1, 5}, {1, 9}, {1, 3}, {1, 11}, {0, 1}, {4, 4}, {5, 4}};
    for (bool random : {true, false}) {
        WowChessStrategy strategy;
        strategy.randomIndexOrder = random;
        for (const auto& [first, last] : requests) {
            std::vector<int> order = strategy.indexOrder(first, last);
            EXPECT_EQ(strategy.indexOrder(first, last), order) << first << "," << last;
            if (!random) {
                EXPECT_EQ(order, range(first, last));
            }
            std::sort(order.begin(), order.end());
            EXPECT_EQ(order, range(first, last)) << first << "," << last;
        }
    }
}

TEST(IndexOrder, SmallCases) {
    WowChessStrategy strategy;
    EXPECT_EQ(strategy.indexOrder(1, 2), std::vector<int>{1});
    EXPECT_EQ(strategy.indexOrder(0, 1), std::vector<int>{1});  // same count: the cached order
    WowChessStrategy other;
    EXPECT_EQ(other.indexOrder(0, 1), std::vector<int>{0});
    EXPECT_TRUE(other.indexOrder(4, 4).empty());
    EXPECT_TRUE(other.indexOrder(9, 2).empty());
}

TEST(IndexOrder, EvictDropsOneOrderAndTheNextRequestDrawsAgain) {
    WowChessStrategy strategy;
    strategy.evictIndexOrder();
    EXPECT_TRUE(strategy.indexOrderCache.empty());

    // With one order cached, evicting removes exactly it; drawing again many times must not
    // keep returning one fixed permutation of eight numbers.
    std::set<std::vector<int>> seen;
    for (int draw = 0; draw < 20; ++draw) {
        seen.insert(strategy.indexOrder(1, 9));
        ASSERT_EQ(strategy.indexOrderCache.size(), 1u);
        strategy.evictIndexOrder();
        ASSERT_TRUE(strategy.indexOrderCache.empty());
    }
    EXPECT_GT(seen.size(), 1u);

    strategy.indexOrder(1, 5);
    strategy.indexOrder(1, 9);
    strategy.evictIndexOrder();
    EXPECT_EQ(strategy.indexOrderCache.size(), 1u);
}

}  // namespace
}  // namespace com::brenod::quillmarch
