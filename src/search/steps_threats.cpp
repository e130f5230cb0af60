// Decision steps 15 and 16: a threat the opponent cannot escape, and a check after which a
// second check wins material.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/notation.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_line_weighing.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/double_attack.h"
#include "heuristics/exchange.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/repetition.h"
#include "search/decision_steps.h"
#include "search/step_support.h"

namespace com::brenod::quillmarch {

namespace {

// Least weight of a check that wins material on the second check; nothing at Skill Level 3.
constexpr double kCheckThenCaptureWeight = 1.95;
constexpr double kCheckThenCaptureWeightLevel3 = 0.0;

// How the threatened piece fares against one candidate of step 15.
struct ThreatVerdict {
    bool taken = false;
    double weight = 0.0;
};

// The candidate move already stands on the board and created the threat on victim. The threat
// holds when the victim has no safe flight, or when every safe flight runs into a double attack.
ThreatVerdict judgeThreat(StepContext& ctx, ChessPiece* victim, ChessPiece* enemyKing) {
    ThreatVerdict verdict;
    SquareList safeFlights;
    {
        TrialMoveGuard flight;
        for (int flightSquare : victim->freeTargets()) {
            if (flightSquare < 0) {
                continue;
            }
            // The victim walks from flight to flight; the guard takes it home at the end.
            flight.move(victim, flightSquare);
            if (firstAttacker(enemyKing, ctx.ownPieces) != nullptr) {
                continue;  // the flight uncovers its own king
            }
            const ChessPiece* taker =
                exchangeOnSquare(victim, ctx.enemyPieces, ctx.enemyPiecesAscending, ctx.ownPieces,
                                 ctx.ownPiecesAscending, true);
            if (taker == nullptr || taker->exchangeGain < 0) {
                safeFlights.push_back(flightSquare);
            }
        }
    }
    if (safeFlights.empty()) {
        verdict.taken = true;
        verdict.weight = victim->value;
        return verdict;
    }
    for (int flightSquare : safeFlights) {
        TrialMoveGuard flight;
        flight.move(victim, flightSquare);
        const MoveProposal* fork =
            attackPieceAndSetMultiple(ctx.strategy, ctx.ownPieces, ctx.ownPiecesAscending,
                                      ctx.enemyPieces, ctx.enemyPiecesAscending, ctx.gameName,
                                      ctx.side, true, ctx.inLookahead, nullptr, false);
        if (!fork->hasMove()) {
            return verdict;
        }
        verdict.weight = fork->weight;
    }
    verdict.taken = true;
    return verdict;
}

// The search of step 15: the first quiet move that creates a profitable capture the opponent
// cannot escape, or an empty text.
void findInescapableThreat(StepContext& ctx, MoveProposal& record) {
    ChessPiece* ownKing = firstKingOf(ctx.ownPieces);
    ChessPiece* enemyKing = firstKingOf(ctx.enemyPieces);
    if (!onBoard(ownKing) || enemyKing == nullptr) {
        return;
    }
    if (hasVictim(ownEvenTradeCaptures(ctx, true))) {
        return;  // a capture is there already; the extended double attack has its say
    }
    const auto visit = [&](ChessPiece*, int from, int target, TrialMoveGuard&) {
        // The threat step weighs captures with the even-trade rule, without the king tests.
        const PieceList own = ownEvenTradeCaptures(ctx, true);
        if (!hasVictim(own) || hasVictim(enemyEvenTradeCaptures(ctx, true))) {
            return QuietWalk::Next;
        }
        const ThreatVerdict verdict = judgeThreat(ctx, own.front(), enemyKing);
        if (verdict.taken) {
            record.move = moveTextOf(from, target, false);
            record.weight = verdict.weight;
            return QuietWalk::Stop;
        }
        return QuietWalk::Next;
    };
    walkSafeQuietMoves(ctx.ownPieces, ctx.enemyPieces, *ownKing, QuietMovers::All, visit);
}

// The follow-up of step 16 after one answer to the check: the checking piece moves on from its
// square, checks again and wins material. Returns whether some follow-up does; maxGain and
// improved take the best gain seen.
bool secondCheckWins(StepContext& ctx, ChessPiece* piece, ChessPiece* ownKing,
                     ChessPiece* enemyKing, std::int16_t& maxGain, bool& improved) {
    bool refuted = false;
    for (int followUp : piece->freeTargets()) {
        if (followUp < 0) {
            continue;
        }
        TrialMoveGuard trial;
        trial.move(piece, followUp);
        if (anyReaches(ctx.enemyPieces, ownKing->square) ||
            !anyReaches(ctx.ownPieces, enemyKing->square) ||
            exchangeOnSquare(piece, ctx.ownPieces, ctx.ownPiecesAscending, ctx.enemyPieces,
                             ctx.enemyPiecesAscending, true) != nullptr) {
            continue;
        }
        const PieceList caps = ownWinningCaptures(ctx, false);
        if (!hasVictim(caps)) {
            continue;
        }
        // The checked king tops the list of captures when its square is uncovered, and a
        // king is never counted as the win, so such a follow-up fails. When a piece guards the
        // king's square, the king is not listed first and the piece that tops the list is the
        // win. Kept as the step has always judged it.
        const ChessPiece* victim = caps.front();
        if (victim->exchangeGain <= 0 || victim->square == enemyKing->square) {
            continue;
        }
        refuted = true;
        if (victim->exchangeGain > maxGain) {
            maxGain = static_cast<std::int16_t>(victim->exchangeGain);
            improved = true;
        }
    }
    return refuted;
}

}  // namespace

// Step 15. multipleManPiecesCheckedExtended
// A quiet move that threatens a piece which has no flight escaping a double attack.
StepOutcome stepMultipleManPiecesCheckedExtended(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skillLevel < 2) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("multipleManPiecesCheckedExtended");
    resetProposal(record);
    findInescapableThreat(ctx, record);
    if (record.hasMove()) {
        working = record;
    } else {
        working = *attackPieceAndSetMultipleExtended(
            strategy, ctx.ownPieces, ctx.ownPiecesAscending, ctx.enemyPieces,
            ctx.enemyPiecesAscending, ctx.gameName, ctx.side, ctx.inLookahead);
    }
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

// Step 16. checkKingToCaptureLater
// A safe check whose every answer lets the same piece check again and win material.
StepOutcome stepCheckKingToCaptureLater(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skillLevel < 2) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("checkKingToCaptureLater");
    resetProposal(record);
    working = record;
    const double baseWeight = strategy.gameRecord.searchSkillLevel == 3
                                  ? kCheckThenCaptureWeightLevel3
                                  : kCheckThenCaptureWeight;
    ChessPiece* ownKing = firstKingOf(ctx.ownPieces);
    ChessPiece* enemyKing = firstKingOf(ctx.enemyPieces);
    if (!onBoard(ownKing) || !onBoard(enemyKing)) {
        return StepOutcome::Continue;
    }
    std::vector<MoveProposal> answers;
    // maxGain runs over the whole search: a later check must beat every gain seen before.
    std::int16_t maxGain = 0;
    for (ChessPiece* piece : ctx.ownPieces) {
        if (!onBoard(piece) || isKing(piece)) {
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
                !anyReaches(ctx.ownPieces, enemyKing->square) ||
                isRepeatingMove(strategy, text, 2) ||
                exchangeOnSquare(piece, ctx.ownPieces, ctx.ownPiecesAscending, ctx.enemyPieces,
                                 ctx.enemyPiecesAscending, true) != nullptr) {
                continue;
            }
            isComputerCheckedMate(strategy, answers, ctx.enemyPieces, ctx.enemyPiecesAscending,
                                  ctx.ownPieces, ctx.ownPiecesAscending, false, ctx.side,
                                  ctx.gameName, true, true, ctx.inLookahead, false);
            if (answers.empty()) {
                continue;
            }
            bool everyAnswerRefuted = true;
            bool improved = false;
            for (const MoveProposal& answer : answers) {
                const std::string& reply = answer.move;
                if (reply.empty() || reply == "true" || isCaptureText(reply)) {
                    everyAnswerRefuted = false;
                    break;
                }
                const int replyFrom = squareFromMoveText(reply, true);
                const int replyTarget = squareFromMoveText(reply, false);
                ChessPiece* mover = replyFrom >= 0 ? strategy.pieceAt(replyFrom) : nullptr;
                if (mover == nullptr || replyTarget < 0) {
                    everyAnswerRefuted = false;
                    break;
                }
                TrialMoveGuard replyTrial;
                replyTrial.move(mover, replyTarget);
                if (!secondCheckWins(ctx, piece, ownKing, enemyKing, maxGain, improved)) {
                    everyAnswerRefuted = false;
                    break;
                }
            }
            if (everyAnswerRefuted && improved) {
                record.move = text;
                record.weight = std::max(baseWeight, static_cast<double>(maxGain));
            }
        }
    }
    working = record;
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

}  // namespace com::brenod::quillmarch
