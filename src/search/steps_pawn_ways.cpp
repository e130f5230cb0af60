// Decision steps 20 and 21: a pawn push that attacks a piece, and the block of an enemy pawn's
// free way to promotion.

#include <cstdint>
#include <string>

#include "board/chess_king.h"
#include "board/chess_pawn.h"
#include "board/chess_piece.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_line_weighing.h"
#include "heuristics/exchange.h"
#include "heuristics/free_way_block.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/probes.h"
#include "heuristics/repetition.h"
#include "search/decision_steps.h"
#include "search/step_support.h"

namespace com::brenod::quillmarch {

namespace {

constexpr double kAttackingPawnWeight = 1.66;
constexpr double kAttackingPawnWeightLookahead = 0.1;
// The opponent may win less than this after the push.
constexpr int kPushThreatBound = 2;
// Start values of the push scores: a push must beat them to be taken.
constexpr std::int16_t kFirstTargetScore = -5;
constexpr std::int16_t kFirstVictimScore = 5;

constexpr double kHeavyPieceBlockWeight = 0.8;
constexpr double kHeavyPieceBlockWeightLookahead = 0.1;

// The best push of step 20 so far.
struct BestPush {
    std::string text;
    std::int16_t targetScore = kFirstTargetScore;
    std::int16_t victimScore = kFirstVictimScore;
};

// Weighs the push of pawn from `from` to `target`, which stands on the board, and makes it the
// best when it scores higher.
void weighPush(StepContext& ctx, ChessPiece* pawn, int from, int target, ChessPiece* ownKing,
               BestPush& best) {
    if (anyReaches(ctx.enemyPieces, ownKing->square)) {
        return;
    }
    const std::string text = moveTextOf(from, target, false);
    if (isRepeatingMove(ctx.strategy, text, 2)) {
        return;
    }
    const PieceList threat = enemyWinningCaptures(ctx, true);
    if (threat.front() != nullptr && threat.front()->exchangeGain >= kPushThreatBound) {
        return;
    }
    const PieceList mine = ownEvenTradeCaptures(ctx, true);
    if (enemyEvenTradeCaptures(ctx, true).front() != nullptr || mine.front() == nullptr ||
        mine[1] == nullptr || mine[1]->square != target) {
        return;  // the best capture after the push must be the pushed pawn's
    }
    ChessPiece* victim = mine.front();
    const int victimSquare = victim->square;

    TrialMoveGuard line;
    if (!victim->reachableTarget(target).empty()) {
        // The victim takes the pawn: that must not uncover the own king.
        line.move(pawn, -1);
        line.move(victim, target);
        if (firstAttacker(ownKing, ctx.enemyPieces) != nullptr) {
            return;
        }
    }
    // The pawn has taken the victim: the opponent's best gain must be against the pawn alone.
    line.move(victim, -1);
    line.move(pawn, victimSquare);
    const PieceList afterCapture = enemyWinningCaptures(ctx, true);
    if ((afterCapture.front() != nullptr && afterCapture.front()->square != victimSquare) ||
        firstAttacker(ownKing, ctx.enemyPieces) != nullptr) {
        return;
    }
    line.move(pawn, from);
    const std::int16_t victimScore =
        piecesTargetingSquare(victimSquare, ctx.ownPieces, ctx.enemyPieces);
    line.move(pawn, -1);
    line.move(victim, victimSquare);
    const std::int16_t targetScore = piecesTargetingSquare(target, ctx.ownPieces, ctx.enemyPieces);
    if (targetScore > best.targetScore ||
        (targetScore == best.targetScore && victimScore > best.victimScore)) {
        best.text = text;
        best.targetScore = targetScore;
        best.victimScore = victimScore;
    }
}

}  // namespace

// Step 20. attackingPawns
// A safe pawn push that attacks an enemy piece the pawn can then take.
StepOutcome stepAttackingPawns(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skillLevel < 2) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("attackingPawns");
    resetProposal(record);
    working = record;
    ChessPiece* ownKing = firstKingOf(ctx.ownPieces);
    if (!onBoard(ownKing)) {
        return StepOutcome::Continue;
    }
    const PieceList now = ownEvenTradeCaptures(ctx, true);
    if (now.front() != nullptr && now.front()->exchangeGain > 0) {
        return StepOutcome::Continue;  // a capture is there already
    }
    BestPush best;
    for (ChessPiece* pawn : ctx.ownPiecesAscending) {
        if (dynamic_cast<ChessPawn*>(pawn) == nullptr || pawn->captured) {
            break;  // the pawns lead the list
        }
        if (!onBoard(pawn)) {
            continue;
        }
        const int from = pawn->square;
        for (int target : pawn->freeTargets()) {
            if (target < 0) {
                continue;
            }
            TrialMoveGuard trial;
            trial.move(pawn, target);
            weighPush(ctx, pawn, from, target, ownKing, best);
        }
    }
    if (!best.text.empty()) {
        record.move = best.text;
        record.weight = ctx.inLookahead ? kAttackingPawnWeightLookahead : kAttackingPawnWeight;
    }
    working = record;
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

// Step 21. preventFreeWayToPromotion
// Block an enemy pawn's free way, or bring a rook or queen to where the block works.
StepOutcome stepPreventFreeWayToPromotion(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skillLevel < 2) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("preventFreeWayToPromotion");
    resetProposal(record);
    ChessPiece* ownKing = nullptr;
    PieceList heavyPieces;
    for (ChessPiece* piece : ctx.ownPiecesAscending) {
        if (isKing(piece)) {
            ownKing = piece;
        } else if (dynamic_cast<ChessRook*>(piece) != nullptr ||
                   dynamic_cast<ChessQueen*>(piece) != nullptr) {
            heavyPieces.push_back(piece);
        }
    }
    auto askBlock = [&ctx, &strategy]() {
        record = *preventFreeWayToPromotion(strategy, ctx.ownPiecesAscending, ctx.ownPieces,
                                            ctx.enemyPieces, ctx.enemyPiecesAscending, ctx.side,
                                            ctx.gameName, ctx.inLookahead);
        return record.hasMove();
    };
    if (!askBlock() && onBoard(ownKing)) {
        for (ChessPiece* heavy : heavyPieces) {
            if (!onBoard(heavy)) {
                continue;
            }
            const int from = heavy->square;
            bool found = false;
            for (int target : heavy->freeTargets()) {
                if (target < 0) {
                    continue;
                }
                TrialMoveGuard trial;
                trial.move(heavy, target);
                if (firstAttacker(ownKing, ctx.enemyPieces) != nullptr) {
                    continue;
                }
                const PieceList threats = enemyWinningCaptures(ctx, ctx.ownPieces, false);
                if (threats.front() != nullptr || !askBlock()) {
                    continue;
                }
                // The heavy piece's own move is proposed, not the block it makes possible.
                record.move = moveTextOf(from, target, false);
                record.weight =
                    ctx.inLookahead ? kHeavyPieceBlockWeightLookahead : kHeavyPieceBlockWeight;
                found = true;
                break;
            }
            if (found) {
                break;
            }
        }
    }
    working = record;
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

}  // namespace com::brenod::quillmarch
