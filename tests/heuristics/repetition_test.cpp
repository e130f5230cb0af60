// The repetition guard on hand-made histories: T(k) is the entry k plies back.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/strategy.h"
#include "heuristics/repetition.h"

namespace com::brenod::quillmarch {
namespace {

// A history of `length` distinct texts in which the entries named by plies-back numbers hold
// the given texts.
std::vector<std::string> historyWith(std::size_t length, const std::map<int, std::string>& back) {
    // Each filler text is built from its index, so no two filler entries are ever equal and only
    // the texts planted through back can match the move or each other.
    std::vector<std::string> history;
    for (std::size_t i = 0; i < length; ++i) {
        // Appended, not joined with +: GCC 12 warns falsely (-Wstringop-overflow) on that chain.
        std::string text = "a";
        text += std::to_string(i);
        text += 'b';
        text += std::to_string(i);
        history.push_back(text);
    }
    for (const auto& [k, text] : back) {
        // k counts back from the end: with length 13, k = 1 writes index 12 and k = 12 writes
        // index 1; a k of 0 or above length indexes outside the vector.
        history[length - static_cast<std::size_t>(k)] = text;
    }
    return history;
}

// The rows expect mode 3 to need T4 equal to the move plus T8 or T12, mode 2 to take a match at
// T4, T8 or T12 only together with a pair of other equal entries, and modes 0, 1 and 5 to answer
// as mode 2.
TEST(IsRepeatingMoveTest, RulesOfTheModes) {
    const std::string m = "g1f3";
    struct Case {
        const char* name;
        std::size_t length;
        std::map<int, std::string> back;
        std::string move;
        int mode;
        bool expected;
    };
    // The first two rows differ only in length: the same plants give false on twelve entries and
    // true on thirteen, so the guard judges nothing below thirteen entries.
    const std::vector<Case> cases = {
        {"twelve entries never repeat", 12, {{4, m}, {8, m}, {1, "x"}, {5, "x"}}, m, 2, false},
        {"thirteen entries are judged", 13, {{4, m}, {8, m}, {1, "x"}, {5, "x"}}, m, 2, true},
        {"mode 3: T4 and T8", 13, {{4, m}, {8, m}}, m, 3, true},
        {"mode 3: T4 and T12", 13, {{4, m}, {12, m}}, m, 3, true},
        {"mode 3: T4 alone", 13, {{4, m}}, m, 3, false},
        {"mode 3: T8 and T12 without T4", 13, {{8, m}, {12, m}}, m, 3, false},
        {"mode 2: T8 with T1 = T5", 13, {{8, m}, {1, "x"}, {5, "x"}}, m, 2, true},
        {"mode 2: T4 with T2 = T6", 13, {{4, m}, {2, "y"}, {6, "y"}}, m, 2, true},
        {"mode 2: T4 alone", 13, {{4, m}}, m, 2, false},
        {"mode 2: T12 alone", 13, {{12, m}}, m, 2, false},
        {"mode 2: T12 with T6 = T10", 13, {{12, m}, {6, "z"}, {10, "z"}}, m, 2, true},
        {"mode 3 ignores T1 = T5", 13, {{8, m}, {1, "x"}, {5, "x"}}, m, 3, false},
        {"mode 0 answers as mode 2", 13, {{8, m}, {1, "x"}, {5, "x"}}, m, 0, true},
        {"mode 1 answers as mode 2", 13, {{12, m}}, m, 1, false},
        {"mode 5 answers as mode 2", 13, {{12, m}, {6, "z"}, {10, "z"}}, m, 5, true},
        {"empty move, mode 2: T1 = T9 and T2 = T6", 13, {{1, "x"}, {9, "x"}, {2, "y"}, {6, "y"}},
         "", 2, true},
        {"empty move, mode 2: T1 = T5 alone", 13, {{1, "x"}, {5, "x"}}, "", 2, false},
        {"empty move, mode 3: needs T2 = T10", 13, {{1, "x"}, {5, "x"}, {2, "y"}, {6, "y"}}, "",
         3, false},
        {"empty move, mode 3: all three", 13,
         {{1, "x"}, {5, "x"}, {2, "y"}, {6, "y"}, {10, "y"}}, "", 3, true},
        // Entries more than twelve plies back do not matter.
        {"long history uses the last twelve", 30, {{4, m}, {8, m}, {1, "x"}, {5, "x"}}, m, 2,
         true},
        {"long history: T16 does not count", 30, {{4, m}, {16, m}}, m, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh default strategy for each row keeps one row's history out of the next.
        WowChessStrategy strategy;
        strategy.gameRecord.moveHistory = historyWith(c.length, c.back);
        // The copy checks that isRepeatingMove only reads the history and leaves it as it was.
        const std::vector<std::string> before = strategy.gameRecord.moveHistory;
        EXPECT_EQ(isRepeatingMove(strategy, c.move, c.mode), c.expected);
        EXPECT_EQ(strategy.gameRecord.moveHistory, before);
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
