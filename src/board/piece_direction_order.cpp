/*
 * Hands out per-operation direction orders: get checks the process-wide scope count first, then
 * the published drawn order, and only then locks to draw one from the strategy;
 * FixedDirectionOrders objects just raise and lower that count.
 */
#include "board/piece_direction_order.h"

#include "board/strategy.h"

namespace com::brenod::quillmarch {

namespace {
const std::vector<int> kNoOrder;

// The open FixedDirectionOrders scopes. Each order's fixed list is built with the object and
// never changes, so a relaxed count is all a reader needs.
std::atomic<int> fixedScopes{0};

// For last 5 this gives 1, 2, 3, 4; a last of 1 or less gives an empty list.
std::vector<int> ascending(int last) {
    std::vector<int> numbers;
    for (int n = 1; n < last; ++n) {
        numbers.push_back(n);
    }
    return numbers;
}
}  // namespace

DirectionOrder::DirectionOrder(int last) : last_(last), fixed_(ascending(last)) {}

const std::vector<int>& DirectionOrder::get(WowChessStrategy* strategy) {
    if (fixedScopes.load(std::memory_order_relaxed) > 0) {
        return fixed_;
    }
    if (ready_.load(std::memory_order_acquire)) {
        return order_;
    }
    if (strategy == nullptr) {
        return kNoOrder;
    }
    std::lock_guard<std::mutex> lock(fillMutex_);
    // Checked again under the lock, since another thread may have drawn and published the order
    // while this one waited.
    if (!ready_.load(std::memory_order_relaxed)) {
        std::vector<int> drawn = strategy->indexOrder(1, last_);
        // An empty draw leaves ready_ false, so a later call with a strategy draws again.
        if (drawn.empty()) {
            return kNoOrder;
        }
        order_ = std::move(drawn);
        ready_.store(true, std::memory_order_release);
    }
    return order_;
}

FixedDirectionOrders::FixedDirectionOrders() {
    fixedScopes.fetch_add(1, std::memory_order_relaxed);
}

FixedDirectionOrders::~FixedDirectionOrders() {
    fixedScopes.fetch_sub(1, std::memory_order_relaxed);
}

bool FixedDirectionOrders::active() { return fixedScopes.load(std::memory_order_relaxed) > 0; }

}  // namespace com::brenod::quillmarch
