// Decision steps 37 to 39: a quiet move that takes away the opponent's safe check, the own safe
// check, and a quiet move that spoils the opponent's trap of an own piece.

#include <cstdint>
#include <string>

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/exchange.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/piece_always_captured.h"
#include "heuristics/repetition.h"
#include "search/decision_steps.h"
#include "search/step_support.h"

namespace com::brenod::quillmarch {

namespace {

constexpr double kPreventCheckWeight = 1.1;
constexpr double kPreventPieceAlwaysCapturedWeight = 0.0;

bool opponentHasSafeCheck(StepContext& ctx) {
    return setKingChecked(ctx.strategy, ctx.enemyPieces, ctx.enemyPiecesAscending, ctx.ownPieces,
                          ctx.ownPiecesAscending, ctx.gameName, ctx.inLookahead)
        ->hasMove();
}

bool opponentTrapsAPiece(StepContext& ctx, MoveProposal* out) {
    const MoveProposal* trap =
        setPieceAlwaysCaptured(ctx.strategy, ctx.enemyPieces, ctx.enemyPiecesAscending,
                               ctx.ownPieces, ctx.ownPiecesAscending, ctx.gameName, ctx.side,
                               nullptr, {}, nullptr, ctx.inLookahead, false);
    if (out != nullptr) {
        *out = *trap;
    }
    return trap->hasMove();
}

}  // namespace

// Step 37. preventCheck
// The opponent has a safe check: a quiet move after which it has none and nothing to capture.
StepOutcome stepPreventCheck(StepContext& ctx, MoveProposal& working) {
    if (!ctx.strategy.deciding || ctx.skillLevel > 2) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("preventCheck");
    resetProposal(record);
    ChessPiece* king = ctx.ownKing;
    if (king == nullptr || !opponentHasSafeCheck(ctx)) {
        return StepOutcome::Continue;
    }
    for (ChessPiece* piece : ctx.ownPieces) {
        if (!onBoard(piece)) {
            continue;
        }
        const int from = piece->square;
        for (const int target : piece->freeTargets()) {
            TrialMoveGuard trial;
            trial.move(piece, target);
            // A king that moves is tested on its new square.
            if (firstAttacker(king, ctx.enemyPieces) != nullptr || opponentHasSafeCheck(ctx) ||
                firstVictim(enemyWinningCaptures(ctx, true)) != nullptr) {
                continue;
            }
            record.move = moveTextOf(from, target, false);
            record.weight = kPreventCheckWeight;
            working = record;
            trial.restore();
            applyStepEpilogue(ctx, working);
            return StepOutcome::Continue;
        }
    }
    working = record;
    return StepOutcome::Continue;
}

// Step 38. setKingChecked
// A safe check of the enemy king.
StepOutcome stepSetKingChecked(StepContext& ctx, MoveProposal& working) {
    if (!ctx.strategy.deciding || ctx.skillLevel > 1) {
        return StepOutcome::Continue;
    }
    working = *setKingChecked(ctx.strategy, ctx.ownPieces, ctx.ownPiecesAscending, ctx.enemyPieces,
                              ctx.enemyPiecesAscending, ctx.gameName, ctx.inLookahead);
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

// Step 39. preventPieceAlwaysCaptured
// The opponent can trap an own piece: a quiet move after which it cannot, leaving the least gain.
StepOutcome stepPreventPieceAlwaysCaptured(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skillLevel < 2) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("preventPieceAlwaysCaptured");
    resetProposal(record);
    ChessPiece* king = ctx.ownKing;
    MoveProposal threat;
    if (king == nullptr || !opponentTrapsAPiece(ctx, &threat)) {
        return StepOutcome::Continue;
    }
    // The gain the opponent may keep; compared in 16 bits, as it always has been.
    int threshold = static_cast<int>(threat.weight);
    bool settled = false;
    for (ChessPiece* piece : ctx.ownPiecesAscending) {
        if (settled) {
            break;
        }
        if (!onBoard(piece)) {
            continue;
        }
        const int from = piece->square;
        for (const int target : piece->freeTargets()) {
            TrialMoveGuard trial;
            trial.move(piece, target);
            if (firstAttacker(king, ctx.enemyPieces) != nullptr ||
                isRepeatingMove(strategy, moveTextOf(from, target, false), 2)) {
                continue;
            }
            const ChessPiece* capture = firstVictim(enemyWinningCaptures(ctx, true));
            if (capture != nullptr && static_cast<std::int16_t>(capture->exchangeGain) >=
                                          static_cast<std::int16_t>(threshold)) {
                continue;
            }
            if (opponentTrapsAPiece(ctx, nullptr)) {
                continue;
            }
            record.move = moveTextOf(from, target, false);
            record.weight = kPreventPieceAlwaysCapturedWeight;
            if (capture == nullptr) {
                settled = true;
                break;
            }
            // The victim's exchange field as it stands now, after the trap search has run over
            // the same pieces; the step has always taken it from there.
            threshold = capture->exchangeGain;
        }
    }
    working = record;
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

}  // namespace com::brenod::quillmarch
