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
//
// While a FixedDirectionOrders scope is open anywhere in the process, every DirectionOrder
// hands out the fixed order 1, 2, ..., last - 1 instead (what indexOrder gives with
// randomIndexOrder clear) and neither draws nor touches its drawn order.
class DirectionOrder {
  public:
    explicit DirectionOrder(int last);
    DirectionOrder(const DirectionOrder&) = delete;
    DirectionOrder& operator=(const DirectionOrder&) = delete;

    // The drawn order, drawing it from strategy when it is not drawn yet; empty when it
    // cannot be drawn. The reference stays valid and unchanged for the rest of the process.
    // Inside a FixedDirectionOrders scope: the fixed order, which is never empty for last > 1.
    const std::vector<int>& get(WowChessStrategy* strategy);

  private:
    const int last_;
    const std::vector<int> fixed_;  // 1 to last - 1 ascending, built once with the object
    std::atomic<bool> ready_{false};
    std::mutex fillMutex_;
    std::vector<int> order_;
};

// For tests: while an object of this class lives, every DirectionOrder of the process hands out
// its fixed order, so that a test can rely on which of two equal squares a search finds first
// whatever the tests before it drew. Scopes may nest and may be open on several threads; the
// fixed orders hold until the last one closes, after which the drawn orders (or, where none
// was drawn yet, a new draw) apply again. Open it before a search starts its worker threads and
// close it after they have ended. Nothing in the engine opens one.
class FixedDirectionOrders {
  public:
    FixedDirectionOrders();
    ~FixedDirectionOrders();
    FixedDirectionOrders(const FixedDirectionOrders&) = delete;
    FixedDirectionOrders& operator=(const FixedDirectionOrders&) = delete;

    // True while at least one scope is open.
    static bool active();
};

}  // namespace com::brenod::quillmarch
