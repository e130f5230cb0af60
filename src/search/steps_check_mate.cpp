// Decision steps 2 to 5: the own king attacked, no legal move (stalemate), the defence against
// the opponent's mate threat and the own mate in two.

#include <cstdint>
#include <string>
#include <vector>

#include "board/chess_piece.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_line_weighing.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/mate_in_two.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/piece_lists.h"
#include "search/decision_steps.h"
#include "search/search_globals.h"
#include "search/step_support.h"

namespace com::brenod::quillmarch {

namespace {

constexpr double kCheckWeight = 10.0;
constexpr double kPatWeight = 10.0;
constexpr double kPreventMateWeight = 6.0;
// A defence must lose less than this to be taken.
constexpr std::int16_t kPreventMateLossBound = 9;
// Mate-in-two proposals at or below this weight leave the pipeline open.
constexpr double kMateInTwoDecisive = 5.0;

}  // namespace

// Step 2. Check
// The own king is attacked: end the pipeline without a move and let the final phase choose.
StepOutcome stepCheck(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skipNextRecord || ctx.inLookahead) {
        return StepOutcome::Continue;
    }
    if (!strategy.isTargetedBy(ctx.ownPieces, ctx.enemyPieces)) {
        return StepOutcome::Continue;
    }
    working = MoveProposal("Check");
    working.weight = kCheckWeight;
    strategy.deciding = false;
    keepIfHeavier(working);
    return StepOutcome::Continue;
}

// Step 3. Pat
// The side to move has no legal move: latch it so that later calls answer nothing.
StepOutcome stepPat(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skipNextRecord) {
        return StepOutcome::Continue;
    }
    if (!hasNoLegalMove(ctx.ownPieces, ctx.enemyPieces)) {
        return StepOutcome::Continue;
    }
    strategy.gameRecord.stalemateLatch = true;
    working = MoveProposal("Pat");
    working.weight = kPatWeight;
    working.detail = "Pat";
    if (!(ctx.skillLevel == 3 && !ctx.inLookahead)) {
        strategy.deciding = false;
    }
    keepIfHeavier(working);
    return StepOutcome::Continue;
}

// Step 4. preventMate
// The opponent threatens mate: the own move that stops it at the least material cost.
StepOutcome stepPreventMate(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skillLevel < 2) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("preventMate");
    thread_local MoveProposal threat;
    resetProposal(record);
    threat = *prepareOrPerformMate(strategy, ctx.enemyPieces, ctx.enemyPiecesAscending,
                                   ctx.ownPieces, ctx.ownPiecesAscending, ctx.gameName, ctx.side,
                                   false, ctx.inLookahead);
    if (!threat.hasMove() || ctx.ownPieces.empty()) {
        return StepOutcome::Continue;
    }

    ChessPiece* king = ctx.ownPieces.front();
    std::int16_t bestLoss = kPreventMateLossBound;
    std::string bestText;
    for (ChessPiece* piece : ctx.ownPieces) {
        if (piece == nullptr || piece->square < 0) {
            continue;
        }
        const int from = piece->square;
        const SquareList captures = piece->targetsWithGain(1);
        SquareList targets = captures;
        const SquareList free = piece->freeTargets();
        targets.insert(targets.end(), free.begin(), free.end());
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const int target = targets[i];
            if (target < 0) {
                continue;
            }
            const bool isCapture = i < captures.size();
            TrialMoveGuard trial;
            ChessPiece* victim = isCapture ? strategy.pieceAt(target) : nullptr;
            if (victim != nullptr) {
                trial.move(victim, -1);
            }
            trial.move(piece, target);
            if (anyReaches(ctx.enemyPieces, king->square) ||
                hasNoLegalMove(ctx.ownPieces, ctx.enemyPieces) ||
                prepareOrPerformMate(strategy, ctx.enemyPieces, ctx.enemyPiecesAscending,
                                     ctx.ownPieces, ctx.ownPiecesAscending, ctx.gameName, ctx.side,
                                     true, ctx.inLookahead)
                    ->hasMove()) {
                continue;
            }
            const PieceList caps = enemyWinningCaptures(ctx, false);
            const auto loss = static_cast<std::int16_t>(bestGainOf(caps) -
                                                        (victim != nullptr ? victim->value : 0));
            if (loss < bestLoss) {
                bestLoss = loss;
                bestText = moveTextOf(from, target, victim != nullptr);
            }
        }
    }
    if (!bestText.empty()) {
        record.weight = kPreventMateWeight;
        record.move = bestText;
    }
    working = record;
    if (working.hasMove()) {
        // Writes the entry's side lists back into the current board; the sorted result is
        // not used.
        if (ctx.entrySideLists.size() == 2) {
            std::vector<PieceList> unused;
            strategy.sortedPieceLists(unused, ctx.gameName, ctx.entrySideLists[0],
                                      ctx.entrySideLists[1]);
        }
        applyStepEpilogue(ctx, working);
    }
    return StepOutcome::Continue;
}

// Step 5. performMateInTwo
// A mate at once ends the choice; a mate in two is kept and a heavier later proposal may win.
StepOutcome stepPerformMateInTwo(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skillLevel < 2) {
        return StepOutcome::Continue;
    }
    working = *performMateInTwo(strategy, ctx.ownPieces, ctx.ownPiecesAscending, ctx.enemyPieces,
                                ctx.enemyPiecesAscending, ctx.gameName, ctx.side, ctx.inLookahead,
                                ctx.ply);
    refuseDrawWhileAhead(ctx, working);
    if (!working.hasMove()) {
        return StepOutcome::Continue;
    }
    if (!(ctx.skillLevel == 3 && !ctx.inLookahead) && working.weight > kMateInTwoDecisive) {
        strategy.deciding = false;
    }
    keepIfHeavier(working);
    return StepOutcome::Continue;
}

}  // namespace com::brenod::quillmarch
