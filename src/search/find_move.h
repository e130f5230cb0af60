#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/move_proposal.h"

namespace com::brenod::quillmarch {

// The parts of the search request that stand on their own: the merge of the workers'
// proposals, the status line and the mate mark. findMove (a member of WowChessStrategy) uses
// them; they are declared here so that they can be checked on their own.

// The winner among the workers' proposals, given in collection order (the order the workers
// finished). Sorted by weight, heaviest first, equal weights keeping their order: a heaviest
// move "true" wins outright; otherwise the first proposal with a move whose level is 0 or less,
// or whose level is 1 or more while no level-0 proposal has an empty move or a move occurring in
// its context; otherwise the heaviest. An empty list gives the empty proposal.
MoveProposal mergeWorkerProposals(const std::vector<MoveProposal>& proposals);

// The status line without its line end: name, move, level, weight (the stream's default
// floating-point form) and the elapsed milliseconds, separated by single blanks.
std::string statusLine(const MoveProposal& winner, std::int64_t elapsedMs);

// The winner's move text with "#" appended when it mates.
std::string resultText(const MoveProposal& winner);

}  // namespace com::brenod::quillmarch
