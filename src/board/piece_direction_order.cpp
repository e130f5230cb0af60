#include "board/piece_direction_order.h"

#include "board/strategy.h"

namespace com::brenod::quillmarch {

namespace {
const std::vector<int> kNoOrder;
}  // namespace

const std::vector<int>& DirectionOrder::get(WowChessStrategy* strategy) {
    if (ready_.load(std::memory_order_acquire)) {
        return order_;
    }
    if (strategy == nullptr) {
        return kNoOrder;
    }
    std::lock_guard<std::mutex> lock(fillMutex_);
    if (!ready_.load(std::memory_order_relaxed)) {
        std::vector<int> drawn = strategy->indexOrder(1, last_);
        if (drawn.empty()) {
            return kNoOrder;
        }
        order_ = std::move(drawn);
        ready_.store(true, std::memory_order_release);
    }
    return order_;
}

}  // namespace com::brenod::quillmarch
