// Decision steps 32 and 33: developing a piece from its start square (or guarding the king), and
// the quiet move that traps an enemy piece while several enemy pieces cannot move.

#include <algorithm>
#include <string>

#include "board/chess_king.h"
#include "board/chess_pawn.h"
#include "board/chess_piece.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_line_weighing.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/exchange.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/move_analyses.h"
#include "heuristics/piece_always_captured.h"
#include "heuristics/piece_lists.h"
#include "heuristics/repetition.h"
#include "search/decision_steps.h"
#include "search/step_support.h"

namespace com::brenod::quillmarch {

namespace {

constexpr double kDevelopmentWeight = 0.5;
constexpr double kTrapLeastWeight = 1.85;
// Above this much own material (king included) the king counts as safe enough (safety 2).
constexpr int kKingSafeMaterial = 40;
constexpr int kSafeKingScore = 2;
// The king-safety half of the development gate: a king at most this safe now ...
constexpr int kUnsafeKingScore = 1;
// Step 33 looks for a trap only when more than this many enemy pieces cannot move.
constexpr int kImmobileEnemyBound = 2;

// The opponent wins more than nothing by a capture.
bool opponentWinsMaterial(const StepContext& ctx) {
    const ChessPiece* victim = firstVictim(enemyWinningCaptures(ctx, false));
    return victim != nullptr && victim->exchangeGain > 0;
}

int safetyOf(const StepContext& ctx, ChessPiece* piece) {
    return safetyScore(ctx.strategy, piece, ctx.ownPieces, ctx.ownPiecesAscending, ctx.enemyPieces,
                       ctx.enemyPiecesAscending, ctx.gameName);
}

// Step 32's development search. The first candidate that passes every test ends it; it gives a
// move only when the piece leaves its start square for a safer one, and that move is recorded
// in the game at once.
void developPiece(StepContext& ctx, MoveProposal& record, ChessPiece* ownKing) {
    WowChessStrategy& strategy = ctx.strategy;
    const int kingSafety =
        valueSum(ctx.ownPieces) > kKingSafeMaterial ? kSafeKingScore : safetyOf(ctx, ownKing);
    for (ChessPiece* piece : ctx.ownPiecesAscending) {
        if (!onBoard(piece) || isKing(piece)) {
            continue;
        }
        const int from = piece->square;
        const int safetyBefore = safetyOf(ctx, piece);
        for (const int target : piece->freeTargets()) {
            if (target < 0) {
                continue;
            }
            TrialMoveGuard trial;
            trial.move(piece, target);
            const std::string move = moveTextOf(from, target, false);
            if (anyReaches(ctx.enemyPieces, ownKing->square) ||
                hasNoLegalMove(ctx.enemyPieces, ctx.ownPieces) ||
                isRepeatingMove(strategy, move, 2)) {
                continue;
            }
            const bool leavesStart = from == piece->startSquare;
            if (!leavesStart &&
                !(kingSafety <= kUnsafeKingScore && safetyOf(ctx, ownKing) > kUnsafeKingScore)) {
                continue;
            }
            if (opponentWinsMaterial(ctx)) {
                continue;
            }
            if (leavesStart && safetyOf(ctx, piece) > safetyBefore) {
                record.move = strategy.recordMove(move, ctx.gameName, "", true, false);
                record.weight = kDevelopmentWeight;
            }
            return;
        }
    }
}

// Step 32's check-prevention search: for an enemy piece with a safe check, an own quiet move
// after which that check is gone. The search asks for checks of the own side's pieces standing
// on the enemy piece's square, so it finds one only while two pieces share a square.
void preventCheck(StepContext& ctx, MoveProposal& record, ChessPiece* ownKing) {
    WowChessStrategy& strategy = ctx.strategy;
    auto checkBy = [&ctx, &strategy](ChessPiece* enemy) {
        return findSafeCheckingMove(strategy, enemy, ctx.ownPieces, ctx.ownPiecesAscending,
                                    ctx.enemyPieces, ctx.enemyPiecesAscending, ctx.gameName);
    };
    for (ChessPiece* enemy : ctx.enemyPieces) {
        if (enemy == nullptr || checkBy(enemy) < 0) {
            continue;
        }
        for (ChessPiece* piece : ctx.ownPieces) {
            if (!onBoard(piece) || isKing(piece)) {
                continue;
            }
            const int from = piece->square;
            for (const int target : piece->freeTargets()) {
                if (target < 0) {
                    continue;
                }
                TrialMoveGuard trial;
                trial.move(piece, target);
                if (firstAttacker(ownKing, ctx.enemyPieces) != nullptr || checkBy(enemy) >= 0 ||
                    opponentWinsMaterial(ctx)) {
                    continue;
                }
                record.move = moveTextOf(from, target, false);
                record.weight = kDevelopmentWeight;
                return;
            }
        }
    }
}

}  // namespace

// Step 32. defendingOwnKing_OrOutBasePosition
// Bring a piece off its start square to a safer one, or take away the opponent's check.
StepOutcome stepDefendingOwnKingOrOutBasePosition(StepContext& ctx, MoveProposal& working) {
    if (!ctx.strategy.deciding || ctx.skillLevel == 3) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("defendingOwnKing_OrOutBasePosition");
    resetProposal(record);
    ChessPiece* ownKing = firstKingOf(ctx.ownPieces);
    if (onBoard(ownKing)) {
        developPiece(ctx, record, ownKing);
        if (!record.hasMove()) {
            preventCheck(ctx, record, ownKing);
        }
    }
    working = record;
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

// Step 33. setIn2PieceAlwaysCaptured
// Several enemy pieces are stuck: a quiet move after which one of them is lost for good.
StepOutcome stepSetIn2PieceAlwaysCaptured(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skillLevel < 1 || ctx.skillLevel > 2) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("setIn2PieceAlwaysCaptured");
    resetProposal(record);
    int immobile = 0;
    for (ChessPiece* enemy : ctx.enemyPieces) {
        if (onBoard(enemy) && !isKing(enemy) && dynamic_cast<ChessPawn*>(enemy) == nullptr &&
            enemy->freeTargets().empty()) {
            ++immobile;
        }
    }
    ChessPiece* ownKing = firstKingOf(ctx.ownPieces);
    if (immobile <= kImmobileEnemyBound || ctx.ownPiecesAscending.empty() || ownKing == nullptr) {
        return StepOutcome::Continue;
    }
    const ChessPiece* ownBest = firstVictim(ownWinningCaptures(ctx, false));
    if (ownBest != nullptr && ownBest->exchangeGain > 0) {
        return StepOutcome::Continue;
    }
    // Every free square of the pieces visited so far; the mover may not go to any of them.
    SquareList excluded;
    for (ChessPiece* piece : ctx.ownPiecesAscending) {
        if (!onBoard(piece)) {
            continue;
        }
        const int from = piece->square;
        const SquareList targets = piece->freeTargets();
        excluded.insert(excluded.end(), targets.begin(), targets.end());
        for (const int target : targets) {
            if (target < 0) {
                continue;
            }
            TrialMoveGuard trial;
            trial.move(piece, target);
            if (firstAttacker(ownKing, ctx.enemyPieces) != nullptr ||
                isRepeatingMove(strategy, "", 2)) {
                continue;
            }
            const ChessPiece* lost = firstVictim(enemyWinningCaptures(ctx, false));
            if (lost != nullptr && lost->exchangeGain >= 0) {
                continue;
            }
            // The moved piece is the victim filter as well, as the step has always asked it:
            // the filter admits only an enemy piece on the mover's own square, so while the
            // pieces stand on distinct squares the trap search finds nothing.
            const MoveProposal* trap =
                setPieceAlwaysCaptured(strategy, ctx.ownPieces, ctx.ownPiecesAscending,
                                       ctx.enemyPieces, ctx.enemyPiecesAscending, ctx.gameName,
                                       ctx.side, piece, excluded, piece, false, false);
            if (trap->hasMove()) {
                record.move = moveTextOf(from, target, false);
                record.weight = std::max(kTrapLeastWeight, trap->weight);
                break;
            }
        }
        if (record.hasMove()) {
            break;
        }
    }
    working = record;
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

}  // namespace com::brenod::quillmarch
