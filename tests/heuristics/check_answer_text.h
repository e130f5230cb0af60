#pragma once

#include <string>
#include <vector>

#include "board/move_proposal.h"

namespace com::brenod::quillmarch::test {

// The move of a check answer that gives one proposal, else "<N answers>".
inline std::string onlyAnswerOf(const std::vector<MoveProposal>& answers) {
    if (answers.size() == 1) {
        return answers[0].move;
    }
    // Appended, not joined with +: GCC 12 warns falsely (-Wstringop-overflow) on that chain.
    std::string count = "<";
    count += std::to_string(answers.size());
    count += " answers>";
    return count;
}

}  // namespace com::brenod::quillmarch::test
