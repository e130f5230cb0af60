#pragma once

#include <string>

#include "board/move_proposal.h"
#include "search/step_context.h"

namespace com::brenod::quillmarch {

// Small questions the decision steps share about the position of their StepContext.

// Both side lists hold their king. Every step rests on both kings; without one a step finds
// nothing.
bool bothKingsPresent(const StepContext& ctx);

// True when playing the coordinate move text ("e2e4", "e4xd5") for the side to move leaves its
// own king attacked. The move is tried through a trial guard and taken back. A text the test
// cannot read (a castling, an empty text, no own piece on its from square) answers false.
bool leavesOwnKingAttacked(StepContext& ctx, const std::string& moveText);

// Empties the proposal's move when that move would leave the own king attacked, so that the
// step passes over it as over any candidate that fails its tests.
void dropMoveLeavingKingAttacked(StepContext& ctx, MoveProposal& proposal);

}  // namespace com::brenod::quillmarch
