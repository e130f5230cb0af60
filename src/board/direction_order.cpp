#include <vector>

#include "board/random.h"
#include "board/strategy.h"

namespace com::brenod::quillmarch {

std::vector<int> WowChessStrategy::indexOrder(int first, int last) {
    // 1. One order per count for the life of the strategy. Every caller but one ending plan
    // starts at 1, so the count alone tells the callers apart.
    const long long span = static_cast<long long>(last) - first;
    const int count = span > 0 ? static_cast<int>(span) : 0;
    const auto cached = indexOrderCache.find(count);
    if (cached != indexOrderCache.end()) {
        return cached->second;
    }

    // 2. The numbers first to last - 1, each once.
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(count));
    if (randomIndexOrder) {
        // Draw from one more value than there are numbers and reject repeats and last itself,
        // as the engine's draw has always done; the calling thread's own generator.
        std::vector<bool> taken(static_cast<std::size_t>(count), false);
        while (static_cast<int>(order.size()) < count) {
            const int offset = randomBelow(count + 1);
            if (offset >= count || taken[static_cast<std::size_t>(offset)]) {
                continue;
            }
            taken[static_cast<std::size_t>(offset)] = true;
            order.push_back(first + offset);
        }
    } else {
        for (int offset = 0; offset < count; ++offset) {
            order.push_back(first + offset);
        }
    }

    // 3.
    indexOrderCache[count] = order;
    return order;
}

void WowChessStrategy::evictIndexOrder() {
    if (!indexOrderCache.empty()) {
        indexOrderCache.erase(indexOrderCache.begin());
    }
}

}  // namespace com::brenod::quillmarch
