// Decision steps 12 to 14: the counter-attack that answers a threat the defence could not
// parry, the attack on a piece that cannot escape, and the capture of a protector.

#include <algorithm>
#include <string>
#include <vector>

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_line_weighing.h"
#include "heuristics/exchange.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/move_analyses.h"
#include "heuristics/protector_capture.h"
#include "heuristics/repetition.h"
#include "search/decision_steps.h"
#include "search/search_globals.h"
#include "search/step_support.h"

namespace com::brenod::quillmarch {

namespace {

constexpr double kCounterAttackWeight = 1.76;
constexpr double kProtectingPieceWeight = 1.77;
// A counter-move's weight sits this much below its gain and bonus.
constexpr double kCounterAttackDiscount = 0.2;
// The block defence must have lost more than this for a counter-attack to be looked for.
constexpr double kBlockLossBound = 2.0;
// Start of the least gain a threatened piece keeps over its flights.
constexpr int kNoFlightGain = 10;
constexpr double kFlightFoundWeight = -0.1;
constexpr double kFlightGainDiscount = 0.1;
// An attacker of the moved piece that wins this much in a reply ends a counter-attack.
constexpr int kReplyLossBound = 2;

// The enemy piece that wins by taking the own piece, or null (exchangeOnSquare, deeper).
ChessPiece* attackerOf(StepContext& ctx, ChessPiece* piece) {
    return exchangeOnSquare(piece, ctx.ownPieces, ctx.ownPiecesAscending, ctx.enemyPieces,
                            ctx.enemyPiecesAscending, true);
}

bool holds(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// Step 12. attackOppositePieceByCapture
// The block defence loses material: a quiet counter-move that threatens more instead.
StepOutcome stepAttackOppositePieceByCapture(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (ctx.skillLevel < 2 || !bothKingsPresent(ctx)) {
        return StepOutcome::Continue;
    }
    if (!strategy.deciding && bestProposal.detail.empty()) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("attackOppositePieceByCapture");
    resetProposal(record);
    working = record;
    const double baseWeight =
        strategy.gameRecord.searchSkillLevel == 3 ? 0.0 : kCounterAttackWeight;
    const std::string source = holds(bestProposal.move, "block") ? std::string()
                               : !bestProposal.detail.empty()    ? bestProposal.detail
                                                                 : bestProposal.move;
    // The cheap tests on the best proposal come first; the two analyses only then.
    if (!(holds(source, "block") || holds(source, "none")) ||
        !(bestProposal.secondaryWeight > kBlockLossBound)) {
        return StepOutcome::Continue;
    }
    if (ownWinningCaptures(ctx, true).front() != nullptr) {
        return StepOutcome::Continue;
    }
    const PieceList threatened = enemyWinningCaptures(ctx, true);
    ChessPiece* threatenedPiece = threatened.front();
    if (threatenedPiece == nullptr) {
        return StepOutcome::Continue;
    }
    int threat = threatenedPiece->exchangeGain;

    ChessPiece* king = firstKingOf(ctx.ownPieces);
    double best = 0.0;
    double candidateWeight = 0.0;
    std::string text;
    const auto visit = [&](ChessPiece* piece, int from, int target, TrialMoveGuard&) {
        const PieceList counter = ownWinningCaptures(ctx, false);
        ChessPiece* victim = counter.front();
        if (victim == nullptr || victim->exchangeGain < 1) {
            return QuietWalk::Next;
        }
        const int gain = victim->exchangeGain;
        ChessPiece* counterAttacker = counter.size() > 1 ? counter[1] : nullptr;
        ChessPiece* attacker = attackerOf(ctx, piece);
        if (attacker != nullptr && attacker->exchangeGain >= 0) {
            return QuietWalk::Next;
        }
        const PieceList answer = enemyWinningCaptures(ctx, true);
        if (answer.front() != nullptr ? answer.front()->exchangeGain > threat : threat < 0) {
            return QuietWalk::Next;
        }
        if (isRepeatingMove(strategy, moveTextOf(from, target, false), 2)) {
            return QuietWalk::Next;
        }
        if (attacker != nullptr) {
            // The attacker that takes at a loss must not uncover the own king by doing so.
            TrialMoveGuard capture;
            capture.move(piece, -1);
            capture.move(attacker, target);
            if (firstAttacker(king, ctx.enemyPieces) != nullptr) {
                return QuietWalk::Next;
            }
        }
        double bonus = 0.0;
        {
            TrialMoveGuard lift;
            lift.move(victim, -1);
            bonus = ownWinningCaptures(ctx, true).front() != nullptr ? 1.0 : 0.0;
        }
        threat = threatenedPiece->exchangeGain;

        bool refuted = false;
        for (ChessPiece* enemy : ctx.enemyPieces) {
            if (refuted || !onBoard(enemy)) {
                continue;
            }
            for (const int reply : enemy->freeTargets()) {
                if (reply < 0) {
                    continue;
                }
                TrialMoveGuard replyTrial;
                replyTrial.move(enemy, reply);
                if (ownWinningCaptures(ctx, true).front() == nullptr) {
                    ChessPiece* taker = attackerOf(ctx, piece);
                    if (taker != nullptr && taker->exchangeGain >= kReplyLossBound) {
                        refuted = true;
                        break;
                    }
                }
            }
        }
        if (refuted) {
            return QuietWalk::Next;
        }
        if (threatenedPiece != counterAttacker && gain + bonus > best && gain > threat) {
            candidateWeight = gain + bonus - kCounterAttackDiscount;
            text = moveTextOf(from, target, false);
            best = victim->exchangeGain + bonus;
        }
        return QuietWalk::Next;
    };
    walkSafeQuietMoves(ctx.ownPieces, ctx.enemyPieces, *king, QuietMovers::All, visit);
    if (!text.empty()) {
        record.weight = std::max(baseWeight, candidateWeight);
        record.move = text;
    }
    working = record;
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

// Step 13. attackProtectingPiece
// A safe quiet move that wins material on a piece which cannot escape by moving.
StepOutcome stepAttackProtectingPiece(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (ctx.skillLevel < 2 || !strategy.deciding || !bothKingsPresent(ctx)) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("attackProtectingPiece");
    resetProposal(record);
    const double baseWeight =
        strategy.gameRecord.searchSkillLevel == 3 ? 0.0 : kProtectingPieceWeight;
    const PieceList before = ownWinningCaptures(ctx, true);
    int base = before.front() != nullptr ? before.front()->exchangeGain : 0;
    if (base < 1) {
        base = 0;
    }
    int minGain = kNoFlightGain;
    ChessPiece* king = firstKingOf(ctx.ownPieces);
    ChessPiece* enemyKing = firstKingOf(ctx.enemyPieces);
    std::vector<MoveAnalysis> analyses;
    const auto visit = [&](ChessPiece* piece, int from, int target, TrialMoveGuard& trial) {
        if (attackerOf(ctx, piece) != nullptr) {
            return QuietWalk::Next;
        }
        const PieceList answer = enemyWinningCaptures(ctx, true);
        if (answer.front() != nullptr && answer.front()->exchangeGain >= 0) {
            return QuietWalk::Next;
        }
        const PieceList threats = ownWinningCaptures(ctx, true);
        if (threats.front() == nullptr || threats.front()->exchangeGain <= base ||
            isRepeatingMove(strategy, moveTextOf(from, target, false), 2)) {
            return QuietWalk::Next;
        }
        ChessPiece* victim = strategy.pieceAt(threats.front()->square);
        if (!onBoard(victim)) {
            return QuietWalk::Next;
        }
        PieceList line = answer;
        bool failed = false;
        for (const int flight : victim->freeTargets()) {
            if (flight < 0) {
                continue;
            }
            TrialMoveGuard escape;
            escape.move(victim, flight);
            if (firstAttacker(enemyKing, ctx.ownPieces) != nullptr) {
                // The flight gives check to nobody's profit; the list stays as it was.
                if (line.front() == nullptr) {
                    continue;
                }
            } else {
                line = ownWinningCaptures(ctx, true);
                if (line.front() == nullptr || line.front()->exchangeGain < 0) {
                    minGain = 0;
                    failed = true;
                    break;
                }
            }
            if (line.front()->square == enemyKing->square) {
                continue;
            }
            buildMoveAnalyses(strategy, analyses, ctx.enemyPieces, ctx.ownPieces,
                              ctx.ownPiecesAscending, ctx.enemyPiecesAscending, enemyKing,
                              ctx.gameName, ctx.side, true, nullptr, nullptr, true, "", false);
            const int position = analysisInt(analyses.front(), "position");
            ChessPiece* lineAttacker = line.size() > 1 ? line[1] : nullptr;
            if (position > 0 && lineAttacker != nullptr && position == lineAttacker->square) {
                failed = true;
                break;
            }
            minGain = std::min(minGain, line.front()->exchangeGain);
        }
        if (failed) {
            return QuietWalk::Next;
        }
        // The first candidate that gets through its flights ends the step.
        trial.restore();
        if (minGain != 0) {
            record.move = moveTextOf(from, target, false);
        }
        if (minGain == 0) {
            record.weight = baseWeight > 0.0 ? baseWeight : kFlightFoundWeight;
        } else if (baseWeight > minGain) {
            record.weight = baseWeight;
        } else if (minGain < kNoFlightGain) {
            record.weight = minGain - kFlightGainDiscount;
        } else {
            record.weight = static_cast<double>(threats.front()->exchangeGain);
        }
        return QuietWalk::Stop;
    };
    walkSafeQuietMoves(ctx.ownPiecesAscending, ctx.enemyPieces, *king, QuietMovers::All, visit);
    working = record;
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

// Step 14. oppositePiecesProtectionCapture
// A move that removes the protector of an enemy piece and leaves it to be won.
StepOutcome stepOppositePiecesProtectionCapture(StepContext& ctx, MoveProposal& working) {
    if (ctx.skillLevel < 2 || !ctx.strategy.deciding || !bothKingsPresent(ctx)) {
        return StepOutcome::Continue;
    }
    working = *oppositePiecesProtecionCapture(
        ctx.strategy, ctx.ownPieces, ctx.ownPiecesAscending, ctx.enemyPieces,
        ctx.enemyPiecesAscending, ctx.gameName, ctx.side, ctx.inLookahead, nullptr, true);
    dropMoveLeavingKingAttacked(ctx, working);
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

}  // namespace com::brenod::quillmarch
