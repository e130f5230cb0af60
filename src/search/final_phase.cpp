// The final phase of chooseMove: by Skill Level, the quiet-move fallback, the move check
// against the opponent's replies, or the look-ahead.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "board/chess_piece.h"
#include "board/notation.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/double_attack.h"
#include "heuristics/quiet_move.h"
#include "search/decision_steps.h"
#include "search/lookahead.h"
#include "search/search_globals.h"

namespace com::brenod::quillmarch {

namespace {

// Proposals whose own Parts have already weighed the opponent's replies: they stand untried.
bool standsUntried(const std::string& name) {
    static const char* const kTrusted[] = {"castling",      "SingleKing",
                                           "preventMate",   "prepareOrPerformMate",
                                           "captureOrDefendPieces", "isComputerCheckedMate"};
    for (const char* trusted : kTrusted) {
        if (name == trusted) {
            return true;
        }
    }
    return name.find("O-O") != std::string::npos ||
           name.find("multipleWowPiecesChecked") != std::string::npos;
}

// The opponent's double attack after the trial move (a copy of the finder's record).
MoveProposal opponentDoubleAttack(const StepContext& ctx) {
    return *attackPieceAndSetMultiple(ctx.strategy, ctx.enemyPieces, ctx.enemyPiecesAscending,
                                      ctx.ownPieces, ctx.ownPiecesAscending, ctx.gameName, ctx.side,
                                      true, ctx.inLookahead, nullptr, false);
}

// True when bestProposal's move survives the opponent's replies (Skill Levels 1 and 2).
bool passesMoveCheck(StepContext& ctx) {
    WowChessStrategy& strategy = ctx.strategy;
    const MoveProposal& best = bestProposal;
    if (!isMoveText(best.move)) {
        return false;
    }
    if (standsUntried(best.name)) {
        return true;
    }
    // A move text the board cannot place (castling words, a square off the board) has no
    // moving piece and is dropped like one.
    if (best.move.size() < 4 || best.move.find("O-O") != std::string::npos) {
        return false;
    }
    const int from = squareFromMoveText(best.move, true);
    const int to = squareFromMoveText(best.move, false);
    ChessPiece* mover = from >= 0 ? strategy.pieceAt(from) : nullptr;
    if (mover == nullptr || to < 0) {
        return false;
    }
    const SquareList free = mover->freeTargets();
    const bool reachable = std::find(free.begin(), free.end(), to) != free.end() ||
                           !mover->reachableTarget(to).empty();

    TrialMoveGuard trial;
    if (isCaptureText(best.move)) {
        ChessPiece* victim = strategy.pieceAt(to);
        if (victim == nullptr) {
            // En passant: the pawn beside the target, on the target's file in the mover's row.
            const int fromRow = from % 10;
            const int toRow = to % 10;
            const int besideRow = (from < 0 || fromRow < toRow) ? toRow - 1 : toRow + 1;
            if (besideRow >= 0 && besideRow < 8) {
                victim = strategy.pieceAt((to / 10) * 10 + besideRow);
            }
        }
        trial.move(victim, -1);
    }
    trial.move(mover, to);
    if (!reachable) {
        return false;
    }
    if (prepareOrPerformMate(strategy, ctx.enemyPieces, ctx.enemyPiecesAscending, ctx.ownPieces,
                             ctx.ownPiecesAscending, ctx.gameName, ctx.side, true,
                             ctx.inLookahead)
            ->hasMove()) {
        return false;
    }
    const MoveProposal attack = opponentDoubleAttack(ctx);
    return !attack.hasMove() || best.weight >= attack.weight;
}

void quietMoveFallback(StepContext& ctx) {
    if (bestProposal.hasMove()) {
        return;
    }
    bestProposal = *fallbackPieceMove(ctx.strategy, ctx.ownPieces, ctx.ownPiecesAscending,
                                      ctx.enemyPieces, ctx.enemyPiecesAscending, ctx.gameName,
                                      ctx.side, ctx.inLookahead);
}

// searchStartMs + budget - now, computed in 64 bits and narrowed only at the end.
int remainingTimeMs(int timeBudgetMs) {
    const std::int64_t left =
        searchStartMs.load(std::memory_order_relaxed) + timeBudgetMs - wallClockMs();
    return static_cast<int>(std::clamp<std::int64_t>(left, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

void runFinalPhase(StepContext& ctx) {
    switch (ctx.skillLevel) {
        case 0:
            quietMoveFallback(ctx);
            break;
        case 1:
        case 2:
            // A dropped proposal leaves no move, so the fallback chooses.
            if (!passesMoveCheck(ctx)) {
                resetProposal(bestProposal);
            }
            quietMoveFallback(ctx);
            break;
        case 3:
            if (!ctx.inLookahead) {
                const int remaining = remainingTimeMs(ctx.timeBudgetMs);
                bestProposal = *evaluateCandidateSlice(
                    ctx.strategy, ctx.ownPieces, ctx.ownPiecesAscending, ctx.enemyPieces,
                    ctx.enemyPiecesAscending, ctx.gameName, ctx.previousMove, ctx.side,
                    ctx.skipNextRecord, ctx.strategy.gameRecord.analysisOption, ctx.workerIndex,
                    std::max(1, ctx.workerCount), remaining);
            }
            break;
        default:
            break;
    }
}

}  // namespace com::brenod::quillmarch
