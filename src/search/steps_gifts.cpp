// Decision steps 25 and 29 to 31: offering a piece for a double attack or a mate, offering a
// piece to catch a bigger one, covering the blocking piece and forcing an exchange with a lead.

#include <string>
#include <vector>

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_line_weighing.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/double_attack.h"
#include "heuristics/exchange.h"
#include "heuristics/gift.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/move_analyses.h"
#include "heuristics/probes.h"
#include "heuristics/repetition.h"
#include "search/decision_steps.h"
#include "search/step_support.h"

namespace com::brenod::quillmarch {

namespace {

constexpr double kBlockingCaptureWeight = 0.99;
constexpr double kForceCaptureExchangeWeight = 0.9;
// Step 31 needs a lead of more than this many points (kings counted on both sides).
constexpr int kForceCaptureExchangeLead = 4;

// What the replies to one gift came to.
struct GiftReplies {
    bool holds = false;
    MoveProposal doubleAttack;  // the answer to the last reply examined
};

// Step 25's replies: every enemy piece that can take the gift on its square takes it, and each
// taking must leave the own side a sufficient double attack, or each a sufficient mate. The
// mate answer is asked only when the double attack finds nothing and keeps its value otherwise,
// across replies, squares and pieces, for the whole run of the step.
GiftReplies examineGiftReplies(StepContext& ctx, ChessPiece* gift, int target, int capturedValue,
                               ChessPiece* ownKing, MoveProposal& mateAnswer) {
    GiftReplies replies;
    const PieceList takers = collectPiecesReaching(gift, ctx.enemyPieces);
    if (takers.empty()) {
        return replies;
    }
    std::size_t doubleAttackCount = 0;
    std::size_t mateCount = 0;
    std::size_t examined = 0;
    for (ChessPiece* taker : takers) {
        ++examined;
        {
            TrialMoveGuard taking;
            taking.move(gift, -1);
            taking.move(taker, target);
            if (!anyReaches(ctx.enemyPieces, ownKing->square)) {
                replies.doubleAttack = *attackPieceAndSetMultiple(
                    ctx.strategy, ctx.ownPieces, ctx.ownPiecesAscending, ctx.enemyPieces,
                    ctx.enemyPiecesAscending, ctx.gameName, ctx.side, true, ctx.inLookahead, gift,
                    false);
                if (!replies.doubleAttack.hasMove()) {
                    mateAnswer = *prepareOrPerformMate(
                        ctx.strategy, ctx.ownPieces, ctx.ownPiecesAscending, ctx.enemyPieces,
                        ctx.enemyPiecesAscending, ctx.gameName, ctx.side, true, ctx.inLookahead);
                }
                if (replies.doubleAttack.hasMove() &&
                    capturedValue + replies.doubleAttack.weight > gift->value) {
                    ++doubleAttackCount;
                }
                if (mateAnswer.hasMove() && capturedValue + mateAnswer.weight > gift->value) {
                    ++mateCount;
                }
            }
        }
        if (doubleAttackCount != examined && mateCount != examined) {
            break;
        }
    }
    replies.holds = doubleAttackCount == takers.size() || mateCount == takers.size();
    return replies;
}

}  // namespace

// Step 25. giveGiftToPerformMateOrPromotion
// Offer a piece whose every taking leaves a double attack or a mate worth more than the piece.
StepOutcome stepGiveGiftToPerformMateOrPromotion(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skillLevel != 2) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("giveGiftToPerformMateOrPromotion");
    resetProposal(record);
    MoveProposal mateAnswer;
    ChessPiece* ownKing = firstKingOf(ctx.ownPieces);
    if (ownKing == nullptr) {
        return StepOutcome::Continue;
    }
    for (ChessPiece* gift : ctx.ownPieces) {
        if (!onBoard(gift) || isKing(gift)) {
            continue;
        }
        const int from = gift->square;
        for (const CandidateMove& candidate : candidateMovesFreeFirst(*gift)) {
            TrialMoveGuard trial;
            const ChessPiece* captured =
                makeTrialMove(trial, strategy, gift, candidate.target, candidate.capture);
            const int capturedValue = captured != nullptr ? captured->value : 0;
            // The two cheap tests first: the capture analysis leaves nothing they read.
            if (anyReaches(ctx.enemyPieces, ownKing->square) ||
                isRepeatingMove(strategy, moveTextOf(from, candidate.target, false), 2)) {
                continue;
            }
            // The opponent's most profitable capture must be the gift itself.
            const ChessPiece* best = firstVictim(enemyWinningCaptures(ctx, true));
            if (best == nullptr || isKing(best) || best->exchangeGain <= 0 ||
                best->square != candidate.target) {
                continue;
            }
            const GiftReplies replies =
                examineGiftReplies(ctx, gift, candidate.target, capturedValue, ownKing, mateAnswer);
            if (!replies.holds) {
                continue;
            }
            const double answerWeight =
                replies.doubleAttack.hasMove() ? replies.doubleAttack.weight : mateAnswer.weight;
            record.move = moveTextOf(from, candidate.target, candidate.capture);
            record.weight = capturedValue - gift->value + answerWeight;
            break;
        }
        if (record.hasMove()) {
            break;
        }
    }
    working = record;
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

// Step 29. giveGiftToCatchBigger
// Offer a piece whose taking lets the own side win a bigger one.
StepOutcome stepGiveGiftToCatchBigger(StepContext& ctx, MoveProposal& working) {
    if (!ctx.strategy.deciding || ctx.skillLevel < 2) {
        return StepOutcome::Continue;
    }
    working = *giveGiftToCatchBigger(ctx.strategy, ctx.ownPieces, ctx.ownPiecesAscending,
                                     ctx.enemyPieces, ctx.enemyPiecesAscending, ctx.gameName,
                                     ctx.side, false, ctx.inLookahead);
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

// Step 30. resetBlockingCapture
// A quiet move after which the enemy piece that would take the blocking piece is taken back.
// Nothing in the engine marks a blocking piece today, so the step only acts on a square that a
// game record carries in from elsewhere.
StepOutcome stepResetBlockingCapture(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skillLevel < 2) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("resetBlockingCapture");
    resetProposal(record);
    ChessPiece* ownKing = firstKingOf(ctx.ownPieces);
    const int blockingSquare = strategy.gameRecord.blockingPieceSquare;
    ChessPiece* blocking = blockingSquare >= 0 ? strategy.pieceAt(blockingSquare) : nullptr;
    if (ownKing == nullptr || blocking == nullptr || ctx.ownPiecesAscending.empty()) {
        return StepOutcome::Continue;
    }
    const auto visit = [&](ChessPiece*, int from, int target, TrialMoveGuard&) {
        if (firstVictim(enemyWinningCaptures(ctx, false)) != nullptr) {
            return QuietWalk::Next;
        }
        ChessPiece* taker = exchangeOnSquare(blocking, ctx.ownPieces, ctx.ownPiecesAscending,
                                             ctx.enemyPieces, ctx.enemyPiecesAscending, true);
        if (taker == nullptr) {
            return QuietWalk::Next;
        }
        const ChessPiece* retaker =
            exchangeOnSquare(taker, ctx.enemyPieces, ctx.enemyPiecesAscending, ctx.ownPieces,
                             ctx.ownPiecesAscending, true);
        if (retaker == nullptr || retaker->exchangeGain < 0) {
            return QuietWalk::Next;
        }
        record.move = moveTextOf(from, target, false);
        record.weight = kBlockingCaptureWeight;
        return QuietWalk::Stop;
    };
    walkSafeQuietMoves(ctx.ownPiecesAscending, ctx.enemyPieces, *ownKing, QuietMovers::All, visit);
    working = record;
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

namespace {

// Step 31's test for one attacked enemy piece: the exchange on it does not lose, and it has no
// free square where the exchange would turn against the own side. A gain of 0 counts as won.
bool isCaught(const StepContext& ctx, ChessPiece* victim) {
    const ChessPiece* taker =
        exchangeOnSquare(victim, ctx.enemyPieces, ctx.enemyPiecesAscending, ctx.ownPiecesAscending,
                         ctx.ownPiecesAscending, true);
    if (taker == nullptr || taker->exchangeGain < 0) {
        return false;
    }
    for (const int escape : victim->freeTargets()) {
        if (escape < 0) {
            continue;
        }
        TrialMoveGuard flight;
        flight.move(victim, escape);
        const ChessPiece* chaser =
            exchangeOnSquare(victim, ctx.enemyPieces, ctx.enemyPiecesAscending,
                             ctx.ownPiecesAscending, ctx.ownPieces, true);
        if (chaser == nullptr || chaser->exchangeGain < 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Step 31. forceCaptureExchange
// With a material lead, a quiet move that attacks an enemy piece which can neither be held by
// exchange nor escape.
StepOutcome stepForceCaptureExchange(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("forceCaptureExchange");
    resetProposal(record);
    ChessPiece* ownKing = firstKingOf(ctx.ownPiecesAscending);
    if (ownKing == nullptr ||
        valueSum(ctx.ownPiecesAscending) <= valueSum(ctx.enemyPieces) + kForceCaptureExchangeLead) {
        return StepOutcome::Continue;
    }
    const auto visit = [&](ChessPiece* piece, int from, int target, TrialMoveGuard&) {
        if (isRepeatingMove(strategy, moveTextOf(from, target, false), 2) ||
            firstVictim(enemyWinningCaptures(ctx, ctx.ownPieces, false)) != nullptr) {
            return QuietWalk::Next;
        }
        bool caught = false;
        for (const int attacked : piece->targetsWithGain(1)) {
            ChessPiece* victim = attacked >= 0 ? strategy.pieceAt(attacked) : nullptr;
            if (victim != nullptr && isCaught(ctx, victim)) {
                caught = true;
                break;
            }
        }
        if (caught) {
            record.move = moveTextOf(from, target, false);
            record.weight = kForceCaptureExchangeWeight;
            return QuietWalk::Stop;
        }
        return QuietWalk::Next;
    };
    walkSafeQuietMoves(ctx.ownPieces, ctx.enemyPieces, *ownKing, QuietMovers::AllButKing, visit);
    working = record;
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

}  // namespace com::brenod::quillmarch
