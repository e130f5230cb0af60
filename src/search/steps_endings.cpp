// The ending step: the registered ending plans at the end of the pipeline.

#include "board/chess_piece.h"
#include "board/strategy.h"
#include "heuristics/move_analyses.h"
#include "plans/ending_plans.h"
#include "search/decision_steps.h"
#include "search/step_context.h"

namespace com::brenod::quillmarch {

namespace {

// Own material (king included, as 10) up to which the ending plans are asked.
constexpr int kEndingMaterialBound = 24;

}  // namespace

// Step 43. searchRegisteredEndings
// Little material left: the first registered ending plan that applies proposes the move.
StepOutcome searchRegisteredEndings(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || valueSum(ctx.ownPieces) > kEndingMaterialBound) {
        return StepOutcome::Continue;
    }
    // Only the first plan that applies is asked for its move; the plans after it are not.
    ChessEnding* plan = firstApplyingEnding(strategy.endings, ctx.ownPieces, ctx.ownPiecesAscending,
                                            ctx.enemyPieces, ctx.enemyPiecesAscending);
    if (plan == nullptr) {
        return StepOutcome::Continue;
    }
    working = plan->proposeMove(ctx.gameName, ctx.side, ctx.entryMoveCount, ctx.ownPieces,
                                ctx.ownPiecesAscending, ctx.enemyPieces, ctx.enemyPiecesAscending);
    if (!working.hasMove()) {
        return StepOutcome::Continue;
    }
    strategy.chosenEndings.erase(ctx.gameName);
    strategy.chosenEndings.emplace(ctx.gameName, plan);
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

}  // namespace com::brenod::quillmarch
