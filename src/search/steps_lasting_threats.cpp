// Decision steps 17 to 19: a piece trapped for good, a check that every answer leaves a capture
// after, and a threatened piece that escapes by capturing.

#include <string>
#include <vector>

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/notation.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_line_weighing.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/exchange.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/piece_always_captured.h"
#include "heuristics/repetition.h"
#include "search/decision_steps.h"
#include "search/step_support.h"

namespace com::brenod::quillmarch {

namespace {

// Step 18 looks no further than a check with this many answers.
constexpr std::size_t kMostCheckAnswers = 6;
// Step 19 adds this to the two piece values of its weight.
constexpr double kEscapeCaptureBonus = 0.1;

// What the answers to one check of step 18 came to.
enum class AnswersVerdict {
    Hold,    // every answer leaves the own side its capture
    Fail,    // some answer spoils the capture
    Abandon  // an answer leaves the capturing piece itself en prise
};

// Plays each answer to the check that stands on the board and tests what the own side can
// still take afterwards. lastVictim is the first victim of the last own-capture test run.
AnswersVerdict judgeCheckAnswers(StepContext& ctx, const std::vector<MoveProposal>& answers,
                                 ChessPiece* ownKing, bool repeats, ChessPiece*& lastVictim) {
    AnswersVerdict verdict = AnswersVerdict::Hold;
    for (const MoveProposal& answer : answers) {
        const int from = squareFromMoveText(answer.move, true);
        const int to = squareFromMoveText(answer.move, false);
        ChessPiece* mover = from >= 0 ? ctx.strategy.pieceAt(from) : nullptr;
        if (mover == nullptr || to < 0) {
            continue;
        }
        TrialMoveGuard reply;
        if (ChessPiece* taken = ctx.strategy.pieceAt(to)) {
            reply.move(taken, -1);
        }
        reply.move(mover, to);
        if (anyReaches(ctx.enemyPieces, ownKing->square) || repeats) {
            verdict = AnswersVerdict::Fail;
            continue;
        }
        const PieceList own = ownWinningCaptures(ctx, false);
        lastVictim = own.front();
        if (lastVictim == nullptr || lastVictim->exchangeGain <= 0) {
            verdict = AnswersVerdict::Fail;
            continue;
        }
        const PieceList enemy = enemyWinningCaptures(ctx, false);
        const ChessPiece* threatened = enemy.front();
        if (threatened != nullptr && threatened->exchangeGain >= lastVictim->exchangeGain) {
            verdict = AnswersVerdict::Fail;
            continue;
        }
        const ChessPiece* capturer = own[1];
        if (capturer == nullptr ||
            (threatened != nullptr && threatened->square == capturer->square)) {
            return AnswersVerdict::Abandon;
        }
    }
    return verdict;
}

// The own pieces that the opponent wins material on and whose attacker cannot itself be taken
// with profit, in ownPieces order.
PieceList threatenedPieces(StepContext& ctx) {
    PieceList threatened;
    for (ChessPiece* piece : ctx.ownPieces) {
        if (!onBoard(piece)) {
            continue;
        }
        ChessPiece* attacker = exchangeOnSquare(piece, ctx.ownPieces, ctx.ownPiecesAscending,
                                                ctx.enemyPieces, ctx.enemyPiecesAscending, true);
        if (attacker == nullptr || attacker->exchangeGain <= 0) {
            continue;
        }
        const ChessPiece* punisher =
            exchangeOnSquare(attacker, ctx.enemyPieces, ctx.enemyPiecesAscending, ctx.ownPieces,
                             ctx.ownPiecesAscending, true);
        if (punisher == nullptr || punisher->exchangeGain <= 0) {
            threatened.push_back(piece);
        }
    }
    return threatened;
}

}  // namespace

// Step 17. setPieceAlwaysCaptured
// A quiet move after which an enemy piece has no safe square left.
StepOutcome stepSetPieceAlwaysCaptured(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skillLevel < 1) {
        return StepOutcome::Continue;
    }
    // The heuristic is asked with its first-pass flag, with which it proposes nothing once its
    // plain search has found a trap; the step hands on what it returns.
    working = *setPieceAlwaysCaptured(
        strategy, ctx.ownPieces, ctx.ownPiecesAscending, ctx.enemyPieces, ctx.enemyPiecesAscending,
        ctx.gameName, ctx.side, nullptr, SquareList(), nullptr, ctx.inLookahead, true);
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

// Step 18. attackKingAndMultipleCapture
// A quiet check after which every answer still leaves a profitable capture.
StepOutcome stepAttackKingAndMultipleCapture(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skillLevel < 2) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("attackKingAndMultipleCapture");
    resetProposal(record);
    working = record;
    ChessPiece* ownKing = firstKingOf(ctx.ownPieces);
    ChessPiece* enemyKing = firstKingOf(ctx.enemyPieces);
    if (!onBoard(ownKing) || !onBoard(enemyKing)) {
        return StepOutcome::Continue;
    }
    std::vector<MoveProposal> answers;
    for (ChessPiece* piece : ctx.ownPieces) {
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
            // The moved piece or one it uncovers gives check; the own king must stay safe.
            if (anyReaches(ctx.enemyPieces, ownKing->square) ||
                !anyReaches(ctx.ownPieces, enemyKing->square)) {
                continue;
            }
            isComputerCheckedMate(strategy, answers, ctx.enemyPieces, ctx.enemyPiecesAscending,
                                  ctx.ownPieces, ctx.ownPiecesAscending, false, ctx.side,
                                  ctx.gameName, true, true, ctx.inLookahead, false);
            if (answers.empty() || answers.size() > kMostCheckAnswers ||
                !isMoveText(answers.front().move)) {
                continue;
            }
            const std::string text = moveTextOf(from, target, false);
            ChessPiece* lastVictim = nullptr;
            const AnswersVerdict verdict = judgeCheckAnswers(
                ctx, answers, ownKing, isRepeatingMove(strategy, text, 2), lastVictim);
            if (verdict == AnswersVerdict::Hold && lastVictim != nullptr) {
                record.move = text;
                record.weight = lastVictim->exchangeGain;
                working = record;
                applyStepEpilogue(ctx, working);
                return StepOutcome::Continue;
            }
        }
    }
    return StepOutcome::Continue;
}

// Step 19. capturePieceUnconditionally
// A piece the opponent wins material on escapes by taking the most valuable piece it can.
StepOutcome stepCapturePieceUnconditionally(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skillLevel < 1) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("capturePieceUnconditionally");
    resetProposal(record);
    working = record;
    ChessPiece* ownKing = firstKingOf(ctx.ownPieces);
    if (!onBoard(ownKing)) {
        return StepOutcome::Continue;
    }
    const PieceList threatened = threatenedPieces(ctx);
    if (threatened.empty()) {
        return StepOutcome::Continue;
    }
    const ChessPiece* bestVictim = nullptr;
    std::string bestText;
    for (ChessPiece* piece : threatened) {
        const int from = piece->square;
        for (int target : piece->targetsWithGain(1)) {
            if (target < 0) {
                continue;
            }
            ChessPiece* victim = strategy.pieceAt(target);
            if (victim == nullptr || victim->color == piece->color) {
                continue;
            }
            TrialMoveGuard trial;
            trial.move(victim, -1);
            trial.move(piece, target);
            if (anyReaches(ctx.enemyPieces, ownKing->square)) {
                continue;
            }
            const PieceList enemy = enemyWinningCaptures(ctx, true);
            const int enemyGain = enemy.front() != nullptr ? enemy.front()->exchangeGain : 0;
            if (enemyGain > piece->value) {
                continue;
            }
            if (victim->value > (bestVictim != nullptr ? bestVictim->value : 0)) {
                bestVictim = victim;
                bestText = moveTextOf(from, target, true);
            }
        }
    }
    if (bestVictim != nullptr) {
        record.move = bestText;
        // The weight counts the piece listed last among the threatened, which need not be the
        // piece that captures.
        record.weight = threatened.back()->value + bestVictim->value + kEscapeCaptureBonus;
    }
    working = record;
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

}  // namespace com::brenod::quillmarch
