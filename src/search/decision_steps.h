#pragma once

#include <vector>

#include "board/move_proposal.h"
#include "search/step_context.h"

namespace com::brenod::quillmarch {

// The decision steps of chooseMove, one function per step, each defined in the file of its
// family (steps_king_safety.cpp, steps_check_mate.cpp, ...). chooseMove asks the gate
// (isStepAllowed) before it calls a step; the step itself tests deciding and its own Skill Level
// condition, copies its result into `working` and runs the epilogue. The pipeline table in
// choose_move.cpp names every step, -1 to 43, in its priority order.
using DecisionStep = StepOutcome (*)(StepContext& ctx, MoveProposal& working);

StepOutcome runawayPawnWatch(StepContext& ctx, MoveProposal& working);      // step -1
StepOutcome stepOwnKingChecked(StepContext& ctx, MoveProposal& working);    // step 0
StepOutcome followOpening(StepContext& ctx, MoveProposal& working);         // step 1
StepOutcome stepCheck(StepContext& ctx, MoveProposal& working);             // step 2
StepOutcome stepPat(StepContext& ctx, MoveProposal& working);               // step 3
StepOutcome stepPreventMate(StepContext& ctx, MoveProposal& working);       // step 4
StepOutcome stepPerformMateInTwo(StepContext& ctx, MoveProposal& working);  // step 5

// Steps 6 to 14: captures, double attack, pushes, promotion and counter-attacks.
StepOutcome stepCaptureOrDefendPieces(StepContext& ctx, MoveProposal& working);
StepOutcome stepResetPat(StepContext& ctx, MoveProposal& working);
StepOutcome stepAttackPieceAndSetMultiple(StepContext& ctx, MoveProposal& working);
StepOutcome stepWaitPiecesNextMoveCaptured(StepContext& ctx, MoveProposal& working);
StepOutcome stepPerformPushMove(StepContext& ctx, MoveProposal& working);
StepOutcome stepPromotionPattern(StepContext& ctx, MoveProposal& working);
StepOutcome stepAttackOppositePieceByCapture(StepContext& ctx, MoveProposal& working);
StepOutcome stepAttackProtectingPiece(StepContext& ctx, MoveProposal& working);
StepOutcome stepOppositePiecesProtectionCapture(StepContext& ctx, MoveProposal& working);
// Steps 15 to 24: threats, lasting threats, pawn ways and forcing checks.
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
// Steps 25 to 33: gifts (steps_gifts.cpp), castling (steps_castling.cpp), development
// (steps_development.cpp).
StepOutcome stepGiveGiftToPerformMateOrPromotion(StepContext& ctx, MoveProposal& working);
StepOutcome stepResetForceCaptureAfterChecking(StepContext& ctx, MoveProposal& working);
StepOutcome stepCastling(StepContext& ctx, MoveProposal& working);
StepOutcome stepMultipleManPiecesChecked(StepContext& ctx, MoveProposal& working);
StepOutcome stepGiveGiftToCatchBigger(StepContext& ctx, MoveProposal& working);
StepOutcome stepResetBlockingCapture(StepContext& ctx, MoveProposal& working);
StepOutcome stepForceCaptureExchange(StepContext& ctx, MoveProposal& working);
StepOutcome stepDefendingOwnKingOrOutBasePosition(StepContext& ctx, MoveProposal& working);
StepOutcome stepSetIn2PieceAlwaysCaptured(StepContext& ctx, MoveProposal& working);
// Steps 34 to 42, quiet plans of prevention and of long attacks.
StepOutcome stepResetBlockPiece(StepContext& ctx, MoveProposal& working);
StepOutcome stepHelpFreeWayToPromotion(StepContext& ctx, MoveProposal& working);
StepOutcome stepPreventOppositePiecesProtectionCapture(StepContext& ctx, MoveProposal& working);
StepOutcome stepPreventCheck(StepContext& ctx, MoveProposal& working);
StepOutcome stepSetKingChecked(StepContext& ctx, MoveProposal& working);
StepOutcome stepPreventPieceAlwaysCaptured(StepContext& ctx, MoveProposal& working);
StepOutcome stepPlanKningAttack(StepContext& ctx, MoveProposal& working);
StepOutcome stepLongTermMate(StepContext& ctx, MoveProposal& working);
StepOutcome stepOppositeKing2PiecesOneLineMove(StepContext& ctx, MoveProposal& working);

StepOutcome searchRegisteredEndings(StepContext& ctx, MoveProposal& working);  // step 43

// One entry of the pipeline: the step's number and its function. Every step of the table has its
// function; chooseMove still passes over an entry without one rather than call a null pointer.
struct PipelineStep {
    int number = 0;
    DecisionStep run = nullptr;
};

// The pipeline's steps in priority order, -1 to 43, read-only; chooseMove walks this table.
const std::vector<PipelineStep>& pipelineSteps();

// The final phase by Skill Level (quiet-move fallback, move check, look-ahead); settles
// bestProposal, which chooseMove then returns.
void runFinalPhase(StepContext& ctx);

}  // namespace com::brenod::quillmarch
