/*
 * Defines the shared search values with their starting ply weights and the clock they are timed
 * by. wallClockMs answers from a test clock when one is installed, and otherwise from the system
 * clock in milliseconds. searchDeadlinePassed compares that reading with searchDeadlineMs.
 */
#include "search/search_globals.h"

#include <chrono>

namespace com::brenod::quillmarch {

std::atomic<bool> searchStopFlag{false};
std::atomic<std::int64_t> searchStartMs{0};
std::atomic<std::int64_t> lookaheadStartMs{0};
std::atomic<std::int64_t> searchDeadlineMs{0};
std::atomic<double> nearPlyDecay{0.85};
std::atomic<double> farPlyDecay{0.65};
std::atomic<double> firstPlyWeight{1.0};
std::atomic<double> laterPlyWeight{0.4};

std::mutex cloneListMutex;

thread_local MoveProposal bestProposal;

namespace {
std::atomic<ClockSource> testClock{nullptr};
}  // namespace

void setClockForTesting(ClockSource clock) { testClock.store(clock, std::memory_order_relaxed); }

std::int64_t wallClockMs() {
    if (const ClockSource clock = testClock.load(std::memory_order_relaxed)) {
        return clock();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool searchDeadlinePassed() {
    const std::int64_t deadline = searchDeadlineMs.load(std::memory_order_relaxed);
    // A deadline of 0 means no budget applies, and the short-circuit then skips reading the clock
    // altogether.
    return deadline != 0 && wallClockMs() > deadline;
}

}  // namespace com::brenod::quillmarch
