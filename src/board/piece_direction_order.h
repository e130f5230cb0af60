#pragma once

#include <atomic>
#include <mutex>
#include <vector>

namespace com::brenod::quillmarch {

class WowChessStrategy;

// DirectionOrder is the process-wide order in which one search operation of one piece class
// goes through its directions (or, for the sliders' free step, its distances). Each operation
// keeps one as a function-local static. The order is drawn from the owning strategy's
// indexOrder(1, last) on the first call that can draw it and then never changes: one order per
// operation and class, shared by every piece, strategy and thread of the process.
//
// Filling is guarded by a mutex and published through an atomic flag, so two threads making
// the first call at the same moment draw it once. A call without a strategy, or one whose
// strategy hands out an empty order, caches nothing and gets an empty order: the search then
// finds nothing, and a later call with a strategy draws the order.
class DirectionOrder {
public:
    explicit DirectionOrder(int last) : last_(last) {}
    DirectionOrder(const DirectionOrder&) = delete;
    DirectionOrder& operator=(const DirectionOrder&) = delete;

    // The drawn order, drawing it from strategy when it is not drawn yet; empty when it
    // cannot be drawn. The reference stays valid and unchanged for the rest of the process.
    const std::vector<int>& get(WowChessStrategy* strategy);

private:
    const int last_;
    std::atomic<bool> ready_{false};
    std::mutex fillMutex_;
    std::vector<int> order_;
};

}  // namespace com::brenod::quillmarch
