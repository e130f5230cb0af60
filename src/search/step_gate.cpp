// The step gate of the decision pipeline.

#include <algorithm>
#include <array>
#include <cstdint>

#include "board/strategy.h"
#include "search/search_globals.h"

namespace com::brenod::quillmarch {

namespace {

// The steps the look-ahead plays at Skill Level 3. Step 29 stands twice, as it always has; the
// table names 32 distinct steps.
constexpr std::array<std::int32_t, 33> stepTable = {
    0,  1,  3,  4,  5,  6,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
    19, 20, 21, 22, 23, 25, 26, 29, 29, 34, 35, 37, 38, 39, 40, 43};

}  // namespace

bool WowChessStrategy::isStepAllowed(int decisionStep, int workerIndexArg, bool inLookahead,
                                     int skillLevel) const {
    if (skillLevel != 3) {
        return true;
    }
    // "Max thinking time" bounds the whole Skill Level 3 search: once it is spent no further
    // step starts, in or out of the look-ahead.
    if (searchDeadlinePassed()) {
        return false;
    }
    if (decisionStep == 1) {
        return workerIndexArg == 0;
    }
    if (!inLookahead) {
        return false;
    }
    return std::find(stepTable.begin(), stepTable.end(), decisionStep) != stepTable.end() &&
           !stopRequested();
}

}  // namespace com::brenod::quillmarch
