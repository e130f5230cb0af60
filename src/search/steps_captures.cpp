// Decision steps 6 to 9: capture or defend, releasing an opponent without a legal move, the
// double attack and the waiting move that keeps a capture in hand.

#include <string>

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/legal_moves.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_line_weighing.h"
#include "heuristics/capture_or_defend.h"
#include "heuristics/double_attack.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/move_analyses.h"
#include "heuristics/piece_lists.h"
#include "search/decision_steps.h"
#include "search/search_globals.h"
#include "search/step_support.h"

namespace com::brenod::quillmarch {

namespace {

constexpr double kResetPatWeight = 5.0;
constexpr double kResetPatLookaheadWeight = 0.1;
// Own material (king included, as 10) up to which the waiting move is searched.
constexpr int kWaitingMaterialBound = 59;

}  // namespace

// Step 6. captureOrDefendPieces
// A capture worth making, or the defence of the own piece the opponent wins most by.
StepOutcome stepCaptureOrDefendPieces(StepContext& ctx, MoveProposal& working) {
    if (!ctx.strategy.deciding || !bothKingsPresent(ctx)) {
        return StepOutcome::Continue;
    }
    working =
        *captureOrDefendPieces(ctx.strategy, ctx.ownPieces, ctx.ownPiecesAscending, ctx.enemyPieces,
                               ctx.enemyPiecesAscending, ctx.gameName, ctx.side, ctx.skillLevel,
                               ctx.noteText, ctx.inLookahead, false, ctx.ply);
    dropMoveLeavingKingAttacked(ctx, working);
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

// Step 7. resetPat
// The opponent has no legal move: give it one back with a quiet move that loses nothing.
StepOutcome stepResetPat(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || !bothKingsPresent(ctx) ||
        !hasNoLegalMove(ctx.enemyPieces, ctx.ownPieces)) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("resetPat");
    resetProposal(record);
    const double weight = ctx.inLookahead ? kResetPatLookaheadWeight : kResetPatWeight;
    ChessPiece* king = firstKingOf(ctx.ownPieces);
    const auto visit = [&](ChessPiece*, int from, int target, TrialMoveGuard& trial) {
        if (hasNoLegalMove(ctx.enemyPieces, ctx.ownPieces)) {
            return QuietWalk::Next;
        }
        if (firstVictim(enemyWinningCaptures(ctx, false)) != nullptr) {
            return QuietWalk::Next;
        }
        trial.restore();
        // Every release found is written to the game record; the proposal keeps the last.
        record.move =
            strategy.recordMove(moveTextOf(from, target, false), ctx.gameName, "", true, false);
        record.weight = weight;
        return QuietWalk::NextPiece;
    };
    walkSafeQuietMoves(ctx.ownPieces, ctx.enemyPieces, *king, QuietMovers::All, visit);
    working = record;
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

// Step 8. attackPieceAndSetMultiple
// A double attack; it also runs after a capture of step 6 and replaces it when heavier.
StepOutcome stepAttackPieceAndSetMultiple(StepContext& ctx, MoveProposal& working) {
    if (ctx.skillLevel < 2 || !bothKingsPresent(ctx)) {
        return StepOutcome::Continue;
    }
    if (!ctx.strategy.deciding && bestProposal.name != "captureOrDefendPieces") {
        return StepOutcome::Continue;
    }
    working = *attackPieceAndSetMultiple(ctx.strategy, ctx.ownPieces, ctx.ownPiecesAscending,
                                         ctx.enemyPieces, ctx.enemyPiecesAscending, ctx.gameName,
                                         ctx.side, true, ctx.inLookahead, nullptr, false);
    dropMoveLeavingKingAttacked(ctx, working);
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

// Step 9. waitPiecesNextMoveCaptured
// A quiet move after which every quiet reply still leaves the side to move a profitable
// capture and the opponent none. A reply must be legal: one that leaves the opponent's own king
// attacked is none. A candidate after which the opponent has no legal move at all is a mate when
// its king is attacked, which the step plays, and a stalemate otherwise, which fails.
StepOutcome stepWaitPiecesNextMoveCaptured(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (valueSum(ctx.ownPieces) > kWaitingMaterialBound || !strategy.deciding ||
        !bothKingsPresent(ctx)) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("setPiecesNextMoveCaptured");
    resetProposal(record);
    ChessPiece* king = firstKingOf(ctx.ownPieces);
    const ChessPiece* enemyKing = firstKingOf(ctx.enemyPieces);
    // The waiting move weighs captures with the even-trade rule, without the king tests.
    if (firstVictim(ownEvenTradeCaptures(ctx, false)) != nullptr) {
        working = record;
        return StepOutcome::Continue;
    }
    const auto visit = [&](ChessPiece*, int from, int target, TrialMoveGuard&) {
        bool failed = false;
        bool anyReply = false;
        // The weight is the gain of the last reply's first victim as its field stands once
        // every reply has been analysed.
        ChessPiece* lastVictim = nullptr;
        for (ChessPiece* enemy : ctx.enemyPieces) {
            if (failed || !onBoard(enemy)) {
                continue;
            }
            for (const int reply : enemy->freeTargets()) {
                if (reply < 0) {
                    continue;
                }
                TrialMoveGuard replyTrial;
                replyTrial.move(enemy, reply);
                if (anyReaches(ctx.ownPieces, enemyKing->square)) {
                    continue;
                }
                anyReply = true;
                if (anyReaches(ctx.enemyPieces, king->square)) {
                    failed = true;
                    break;
                }
                lastVictim = firstVictim(ownEvenTradeCaptures(ctx, false));
                if (lastVictim == nullptr ||
                    firstVictim(enemyEvenTradeCaptures(ctx, false)) != nullptr) {
                    failed = true;
                    break;
                }
            }
        }
        if (failed) {
            return QuietWalk::Next;
        }
        const std::string moveText = moveTextOf(from, target, false);
        if (!anyReply) {
            // No legal quiet reply. With no legal move at all and the king attacked the
            // candidate mates, weighed as the taking of the king; a stalemate fails, and so does
            // a position where only captures are left, which the step does not weigh.
            if (sideEnd(strategy, enemyKing->color, moveText) != SideEnd::Mated) {
                return QuietWalk::Next;
            }
            record.move = moveText;
            record.weight = static_cast<double>(enemyKing->value);
            return QuietWalk::Stop;
        }
        if (lastVictim == nullptr) {
            return QuietWalk::Next;
        }
        record.move = moveText;
        record.weight = static_cast<double>(lastVictim->exchangeGain);
        return QuietWalk::Stop;
    };
    walkSafeQuietMoves(ctx.ownPieces, ctx.enemyPieces, *king, QuietMovers::All, visit);
    working = record;
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

}  // namespace com::brenod::quillmarch
