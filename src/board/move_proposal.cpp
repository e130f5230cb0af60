/*
 * Gives MoveProposal its copy operations and two helpers: resetProposal clears the fields a
 * heuristic fills on each call of its per-thread record, and sortHeaviestFirst orders a list of
 * results by weight.
 */
#include "board/move_proposal.h"

#include <algorithm>

namespace com::brenod::quillmarch {

MoveProposal::MoveProposal() = default;

MoveProposal::MoveProposal(const std::string& proposerName) : name(proposerName) {}

MoveProposal::MoveProposal(const MoveProposal& other) = default;

// Copies all ten fields one by one, so a field added to the struct must be added here too, or
// assignment leaves it as it was.
MoveProposal& MoveProposal::operator=(const MoveProposal& other) {
    if (this != &other) {
        name = other.name;
        move = other.move;
        weight = other.weight;
        detail = other.detail;
        level = other.level;
        fromSquare = other.fromSquare;
        secondaryWeight = other.secondaryWeight;
        targetSquare = other.targetSquare;
        context = other.context;
        lineEnd = other.lineEnd;
    }
    return *this;
}

MoveProposal::~MoveProposal() = default;

MoveProposal& resetProposal(MoveProposal& proposal) {
    proposal.move.clear();
    proposal.detail.clear();
    proposal.weight = 0.0;
    proposal.level = 0;
    proposal.fromSquare = -1;
    proposal.lineEnd = LineEnd::Unknown;
    return proposal;
}

void sortHeaviestFirst(std::vector<MoveProposal>& proposals) {
    // Comparing with > puts the heaviest first, and the stable sort lets the earlier proposal win
    // a tie of weights.
    std::stable_sort(proposals.begin(), proposals.end(),
                     [](const MoveProposal& a, const MoveProposal& b) {
                         return a.weight > b.weight;
                     });
}

}  // namespace com::brenod::quillmarch
