#pragma once

#include "board/move_proposal.h"
#include "search/step_context.h"

namespace com::brenod::quillmarch {

// The decision steps of chooseMove, one function per step, each defined in the file of its
// family (steps_king_safety.cpp, steps_check_mate.cpp, ...). chooseMove asks the gate
// (isStepAllowed) before it calls a step; the step itself tests deciding and its own Skill Level
// condition, copies its result into `working` and runs the epilogue. A step that is not written
// yet is simply absent from the pipeline table in choose_move.cpp.
using DecisionStep = StepOutcome (*)(StepContext& ctx, MoveProposal& working);

StepOutcome runawayPawnWatch(StepContext& ctx, MoveProposal& working);      // step -1
StepOutcome stepOwnKingChecked(StepContext& ctx, MoveProposal& working);    // step 0
StepOutcome stepCheck(StepContext& ctx, MoveProposal& working);             // step 2
StepOutcome stepPat(StepContext& ctx, MoveProposal& working);               // step 3
StepOutcome stepPreventMate(StepContext& ctx, MoveProposal& working);       // step 4
StepOutcome stepPerformMateInTwo(StepContext& ctx, MoveProposal& working);  // step 5

// Steps 15 to 24.
StepOutcome stepMultipleManPiecesCheckedExtended(StepContext& ctx, MoveProposal& working);
StepOutcome stepCheckKingToCaptureLater(StepContext& ctx, MoveProposal& working);
StepOutcome stepSetPieceAlwaysCaptured(StepContext& ctx, MoveProposal& working);
StepOutcome stepAttackKingAndMultipleCapture(StepContext& ctx, MoveProposal& working);
StepOutcome stepCapturePieceUnconditionally(StepContext& ctx, MoveProposal& working);
StepOutcome stepAttackingPawns(StepContext& ctx, MoveProposal& working);
StepOutcome stepPreventFreeWayToPromotion(StepContext& ctx, MoveProposal& working);
StepOutcome stepForceCaptureAfterChecking(StepContext& ctx, MoveProposal& working);
StepOutcome stepCapturePieceBlockingCheck(StepContext& ctx, MoveProposal& working);
StepOutcome stepMultipleWowPiecesChecked(StepContext& ctx, MoveProposal& working);

StepOutcome searchRegisteredEndings(StepContext& ctx, MoveProposal& working);  // step 43

// The final phase by Skill Level (quiet-move fallback, move check, look-ahead); settles
// bestProposal, which chooseMove then returns.
void runFinalPhase(StepContext& ctx);

}  // namespace com::brenod::quillmarch
