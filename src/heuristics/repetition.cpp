#include "heuristics/repetition.h"

#include <cstddef>
#include <string>
#include <vector>

#include "board/strategy.h"

namespace com::brenod::quillmarch {

namespace {

// Below this many recorded moves no pattern can be seen yet.
constexpr std::size_t kLeastHistoryForRepetition = 13;
// The mode that looks at the side's own moves only.
constexpr int kOwnMovesMode = 3;

}  // namespace

bool isRepeatingMove(WowChessStrategy& strategy, const std::string& move, int mode) {
    // Work on a copy: the guard never changes the history it judges.
    const std::vector<std::string> history = strategy.gameRecord.moveHistory;
    const std::size_t n = history.size();
    if (n < kLeastHistoryForRepetition) {
        return false;
    }
    // T(k): the entry k plies back; T(1) is the last move recorded.
    auto T = [&history, n](std::size_t k) -> const std::string& { return history[n - k]; };
    const std::string& m = move;

    if (mode == kOwnMovesMode) {
        if (!m.empty()) {
            return m == T(4) && (m == T(8) || m == T(12));
        }
        return (T(1) == T(5) || T(1) == T(9)) && T(2) == T(6) && T(2) == T(10);
    }
    if (!m.empty()) {
        return ((m == T(4) || m == T(8)) && (T(1) == T(5) || T(2) == T(6))) ||
               ((m == T(4) || m == T(12)) && T(6) == T(10));
    }
    return (T(1) == T(5) || T(1) == T(9)) && T(2) == T(6);
}

}  // namespace com::brenod::quillmarch
