#pragma once

#include <cstdint>
#include <functional>

#include "board/move_proposal.h"
#include "search/step_context.h"

namespace com::brenod::quillmarch {

// The clock step 42 measures its own time limit with: milliseconds, any fixed origin. The
// pipeline hands in the wall clock; a test hands in a clock it drives itself.
using MillisecondClock = std::function<std::int64_t()>;

// Step 42 with the clock it reads before every candidate square; the two-argument
// stepOppositeKing2PiecesOneLineMove of decision_steps.h runs it on the wall clock.
StepOutcome stepOppositeKing2PiecesOneLineMove(StepContext& ctx, MoveProposal& working,
                                               const MillisecondClock& clock);

}  // namespace com::brenod::quillmarch
