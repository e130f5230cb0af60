/*
 * Gives each thread its own Mersenne Twister, seeded from the clock in seconds, and draws bounded
 * integers from it.
 */
#include "board/random.h"

#include <chrono>
#include <cstdint>

namespace com::brenod::quillmarch {

namespace {

std::uint32_t secondsNow() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

}  // namespace

std::mt19937& threadRandom() {
    // Built on each thread's first call only.
    thread_local std::mt19937 engine(secondsNow());
    return engine;
}

void seedThreadRandom() { threadRandom().seed(secondsNow()); }

int randomBelow(int n) {
    if (n <= 0) {
        return 0;
    }
    // The bounds are inclusive: n = 6 yields 0 to 5.
    std::uniform_int_distribution<int> pick(0, n - 1);
    return pick(threadRandom());
}

}  // namespace com::brenod::quillmarch
