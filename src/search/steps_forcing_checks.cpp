// Decision steps 22 to 24: a check that forces a capture, an attack on a piece that shields its
// king, and the answer to the opponent's double attack.

#include <algorithm>
#include <string>

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_line_weighing.h"
#include "heuristics/double_attack.h"
#include "heuristics/exchange.h"
#include "heuristics/forcing_capture.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/piece_lists.h"
#include "heuristics/repetition.h"
#include "search/decision_steps.h"
#include "search/step_support.h"

namespace com::brenod::quillmarch {

namespace {

// Least weight of an attack on a shield; nothing at Skill Level 3.
constexpr double kShieldAttackWeight = 1.55;
constexpr double kShieldAttackWeightLevel3 = 0.0;

// The answer to a double attack weighs this much less than the double attack itself...
constexpr double kDoubleAttackAnswerDiscount = 0.1;
// ...but at least kDoubleAttackAnswerFloor, which it takes below kDoubleAttackAnswerBound.
constexpr double kDoubleAttackAnswerBound = 1.0;
constexpr double kDoubleAttackAnswerFloor = 0.9;
// A double attack heavier than this is answered with the most valuable pieces first.
constexpr double kHeavyDoubleAttack = 2.0;

// The opponent's double attack against the own pieces, as attackPieceAndSetMultiple finds it.
const MoveProposal& enemyDoubleAttack(StepContext& ctx) {
    return *attackPieceAndSetMultiple(ctx.strategy, ctx.enemyPieces, ctx.enemyPiecesAscending,
                                      ctx.ownPieces, ctx.ownPiecesAscending, ctx.gameName, ctx.side,
                                      true, ctx.inLookahead, nullptr, false);
}

// The first quiet move of an own piece other than the uncovered one that attacks the shield
// without exposing the own king, leaving the opponent a profitable capture or repeating.
std::string attackOnShield(StepContext& ctx, int shieldSquare, int uncoveredSquare,
                           ChessPiece* ownKing) {
    for (ChessPiece* piece : ctx.ownPieces) {
        if (!onBoard(piece) || piece->square == uncoveredSquare) {
            continue;
        }
        const int from = piece->square;
        for (int target : piece->freeTargets()) {
            if (target < 0) {
                continue;
            }
            TrialMoveGuard trial;
            trial.move(piece, target);
            if (piece->reachableTarget(shieldSquare).empty() ||
                anyReaches(ctx.enemyPieces, ownKing->square)) {
                continue;
            }
            const PieceList threats = enemyWinningCaptures(ctx, true);
            const std::string text = moveTextOf(from, target, false);
            if (threats.front() != nullptr || isRepeatingMove(ctx.strategy, text, 2)) {
                continue;
            }
            return text;
        }
    }
    return "";
}

}  // namespace

// Step 22. forceCaptureAfterChecking
// A check with two quiet answers, after either of which a capture wins material.
StepOutcome stepForceCaptureAfterChecking(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skillLevel < 2) {
        return StepOutcome::Continue;
    }
    working = *forceCaptureAfterChecking(strategy, ctx.ownPieces, ctx.ownPiecesAscending,
                                         ctx.enemyPieces, ctx.enemyPiecesAscending, ctx.gameName,
                                         ctx.side, ctx.inLookahead);
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

// Step 23. capturePieceBlockingCheck
// Attack an enemy piece that stands between its king and an own piece.
StepOutcome stepCapturePieceBlockingCheck(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skillLevel < 2) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("capturePieceBlockingCheck");
    resetProposal(record);
    working = record;
    const double baseWeight =
        strategy.gameRecord.searchSkillLevel == 3 ? kShieldAttackWeightLevel3 : kShieldAttackWeight;
    ChessPiece* ownKing = firstKingOf(ctx.ownPieces);
    ChessPiece* enemyKing = firstKingOf(ctx.enemyPieces);
    if (!onBoard(ownKing) || !onBoard(enemyKing)) {
        return StepOutcome::Continue;
    }
    for (ChessPiece* shield : ctx.enemyPieces) {
        if (!onBoard(shield) || isKing(shield)) {
            continue;
        }
        const int shieldSquare = shield->square;
        ChessPiece* uncovered = nullptr;
        {
            TrialMoveGuard lift;
            lift.move(shield, -1);
            uncovered = firstAttacker(enemyKing, ctx.ownPieces);
        }
        if (uncovered == nullptr) {
            continue;
        }
        const std::string text = attackOnShield(ctx, shieldSquare, uncovered->square, ownKing);
        if (!text.empty()) {
            record.move = text;
            record.weight =
                std::max(baseWeight, static_cast<double>(shield->value - uncovered->value));
            break;
        }
    }
    working = record;
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

// Step 24. multipleWowPiecesChecked
// The opponent has a double attack: a quiet move after which it is weaker or gone.
StepOutcome stepMultipleWowPiecesChecked(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skillLevel < 1 || ctx.skillLevel > 2) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("multipleWowPiecesChecked");
    resetProposal(record);
    working = record;
    ChessPiece* ownKing = firstKingOf(ctx.ownPieces);
    if (!onBoard(ownKing)) {
        return StepOutcome::Continue;
    }
    const MoveProposal& threat = enemyDoubleAttack(ctx);
    if (!threat.hasMove()) {
        return StepOutcome::Continue;
    }
    const double threatWeight = threat.weight;
    double threatBar = threatWeight;
    const double answerWeight =
        threatWeight - kDoubleAttackAnswerDiscount < kDoubleAttackAnswerBound
            ? kDoubleAttackAnswerFloor
            : threatWeight - kDoubleAttackAnswerDiscount;
    const PieceList& movers =
        threatWeight > kHeavyDoubleAttack ? ctx.ownPieces : ctx.ownPiecesAscending;
    bool threatGone = false;
    for (ChessPiece* piece : movers) {
        if (threatGone) {
            break;
        }
        if (!onBoard(piece)) {
            continue;
        }
        const int from = piece->square;
        for (int target : piece->freeTargets()) {
            if (target < 0) {
                continue;
            }
            TrialMoveGuard trial;
            trial.move(piece, target);
            const std::string text = moveTextOf(from, target, false);
            if (anyReaches(ctx.enemyPieces, ownKing->square) ||
                isRepeatingMove(strategy, text, 2) ||
                hasNoLegalMove(ctx.enemyPieces, ctx.ownPieces) ||
                firstVictim(enemyEvenTradeCaptures(ctx, true)) != nullptr) {
                continue;
            }
            const MoveProposal& remaining = enemyDoubleAttack(ctx);
            if (remaining.hasMove() && remaining.weight >= threatBar) {
                continue;
            }
            record.move = text;
            record.weight = answerWeight;
            const double rest = remaining.hasMove() ? std::max(0.0, remaining.weight) : 0.0;
            if (rest == 0.0) {
                threatGone = true;
                break;
            }
            // A later move must weaken the double attack further; the weight stays.
            threatBar = rest;
        }
    }
    working = record;
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

}  // namespace com::brenod::quillmarch
