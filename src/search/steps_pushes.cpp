// Decision steps 10 and 11: the quiet move that sets up a capture the opponent cannot fully
// meet, and the promotion pattern.

#include <algorithm>
#include <string>
#include <vector>

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_line_weighing.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/promotion_pattern.h"
#include "heuristics/repetition.h"
#include "search/decision_steps.h"
#include "search/step_support.h"

namespace com::brenod::quillmarch {

namespace {

// A push whose threat comes with a check weighs this much whatever the victim is worth.
constexpr int kCheckingPushWeight = 10;

// One push found by step 10: the move and what its threat is worth.
struct PushRecord {
    int from = -1;
    int to = -1;
    int weight = 0;
};

}  // namespace

// Step 10. performPushMove
// A safe quiet move after which the side to move threatens a capture the opponent cannot meet.
StepOutcome stepPerformPushMove(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skillLevel < 2 || !bothKingsPresent(ctx)) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("performPushMove");
    resetProposal(record);
    const PieceList now = ownWinningCaptures(ctx, true);
    if (now.front() != nullptr && now.front()->exchangeGain > 0) {
        working = record;
        return StepOutcome::Continue;
    }
    strategy.rememberedSquares.clear();

    ChessPiece* king = firstKingOf(ctx.ownPieces);
    ChessPiece* enemyKing = firstKingOf(ctx.enemyPieces);
    std::vector<PushRecord> pushes;
    const auto visit = [&](ChessPiece*, int from, int target, TrialMoveGuard&) {
        if (isRepeatingMove(strategy, moveTextOf(from, target, false), 2)) {
            return QuietWalk::Next;
        }
        const PieceList replies = enemyWinningCaptures(ctx, false);
        if (replies.front() != nullptr && replies.front()->exchangeGain >= 0) {
            return QuietWalk::Next;
        }
        const PieceList threats = ownWinningCaptures(ctx, false);
        // Every pair is judged with the pushed piece on its new square.
        for (std::size_t i = 0; i + 1 < threats.size(); i += 2) {
            ChessPiece* victim = threats[i];
            if (victim == nullptr || isKing(victim) || victim->exchangeGain <= 0) {
                continue;
            }
            const int gain = victim->exchangeGain;
            bool check = false;
            bool more = false;
            {
                TrialMoveGuard lift;
                lift.move(victim, -1);
                check = anyReaches(ctx.ownPieces, enemyKing->square);
                more = firstVictim(ownWinningCaptures(ctx, false)) != nullptr;
            }
            if (more || check) {
                pushes.push_back({from, target, check ? kCheckingPushWeight : gain});
            }
        }
        return QuietWalk::Next;
    };
    walkSafeQuietMoves(ctx.ownPiecesAscending, ctx.enemyPieces, *king, QuietMovers::AllButKing,
                       visit);
    std::stable_sort(pushes.begin(), pushes.end(),
                     [](const PushRecord& a, const PushRecord& b) { return a.weight > b.weight; });
    if (!pushes.empty()) {
        record.weight = static_cast<double>(pushes.front().weight);
        record.move = moveTextOf(pushes.front().from, pushes.front().to, false);
    }
    working = record;
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

// Step 11. promotionPattern
// The most advanced pawn with an open way walks toward promotion.
StepOutcome stepPromotionPattern(StepContext& ctx, MoveProposal& working) {
    if (!ctx.strategy.deciding || !bothKingsPresent(ctx)) {
        return StepOutcome::Continue;
    }
    working =
        *promotionPattern(ctx.strategy, ctx.ownPieces, ctx.ownPiecesAscending, ctx.enemyPieces,
                          ctx.enemyPiecesAscending, ctx.gameName, ctx.side, ctx.inLookahead, false);
    dropMoveLeavingKingAttacked(ctx, working);
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

}  // namespace com::brenod::quillmarch
