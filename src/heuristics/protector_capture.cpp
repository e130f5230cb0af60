/*
 * Looks for a move of an own bishop, rook, queen or knight after which the own side holds a
 * capture scoring above anything the current position offers. It first measures the current
 * position: best capture gain, whether a promotion pattern exists, and a threshold from two
 * protection measures. Then it tries each destination of each mover under a TrialMoveGuard, drops
 * unsafe or pointless candidates, and scores the rest by the largest protection measure. The best
 * candidate is written into a thread-local record; the sixth measure's value carries over from one
 * candidate to the next.
 */
#include "heuristics/protector_capture.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "board/chess_bishop.h"
#include "board/chess_king.h"
#include "board/chess_knight.h"
#include "board/chess_piece.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_analysis.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/exchange.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/piece_always_captured.h"
#include "heuristics/promotion_pattern.h"
#include "heuristics/protection_evaluations.h"
#include "heuristics/repetition.h"

namespace com::brenod::quillmarch {

namespace {

// Floor for the proposed weight; a score of 1 is proposed as 1.5 here, or as 1.0 at the top skill
// level.
constexpr double kLeastWeight = 1.5;
constexpr double kTopLevelLeastWeight = 0.0;
constexpr int kTopSkillLevel = 3;
// An opponent's capture worth this much after the move rules the move out.
constexpr int kOpponentGainLimit = 2;

// Only these four piece types move; pawns and kings are never candidates, because their
// dynamic_cast fails.
bool isMover(const ChessPiece* piece) {
    return dynamic_cast<const ChessBishop*>(piece) != nullptr ||
           dynamic_cast<const ChessRook*>(piece) != nullptr ||
           dynamic_cast<const ChessQueen*>(piece) != nullptr ||
           dynamic_cast<const ChessKnight*>(piece) != nullptr;
}

}  // namespace

// oppositePiecesProtecionCapture
// A move after which the own side has a capture the opponent cannot parry.
MoveProposal* oppositePiecesProtecionCapture(WowChessStrategy& strategy, const PieceList& ownPieces,
                                             const PieceList& ownPiecesAscending,
                                             const PieceList& enemyPieces,
                                             const PieceList& enemyPiecesAscending,
                                             const std::string& gameName, bool side,
                                             bool inLookahead, ChessPiece* onlyPiece,
                                             bool extended) {
    // One record per thread, returned by pointer, so the next call on the same thread overwrites
    // what a caller still holds. The reset keeps a previous call's move from showing through when
    // nothing is found.
    thread_local MoveProposal record("oppositePiecesProtecionCapture");
    resetProposal(record);
    const double leastWeight = strategy.gameRecord.searchSkillLevel == kTopSkillLevel
                                   ? kTopLevelLeastWeight
                                   : kLeastWeight;

    auto ownCaptures = [&](bool kingTests) {
        return findCapturablePieces(strategy, enemyPiecesAscending, ownPieces, ownPiecesAscending,
                                    false, false, kingTests, gameName, false, -1);
    };
    // The kingTests flag is true only for this current-position list; after trial moves the lambda
    // is called with false.
    const PieceList capturesNow = ownCaptures(true);
    const int currentGain = bestGainOf(capturesNow);
    const bool promotionNow =
        promotionPattern(strategy, ownPieces, ownPiecesAscending, enemyPieces, enemyPiecesAscending,
                         gameName, side, inLookahead, false)
            ->hasMove();
    // A candidate's score must beat both the first measure on today's captures and the check-reply
    // measure with an empty capture list.
    const int threshold = std::max<int>(
        exchangeWeightForMoves(strategy, capturesNow, ownPiecesAscending, ownPieces, enemyPieces,
                               enemyPiecesAscending, gameName, side, inLookahead),
        materialAfterCheckReply(strategy, PieceList{}, ownPiecesAscending, ownPieces, enemyPieces,
                                enemyPiecesAscending, gameName, side, inLookahead));
    // The sixth measure keeps its last value for a candidate after which the opponent cannot
    // trap the own king.
    int sixth = extended ? bestCaptureOverMoves(strategy, capturesNow, ownPiecesAscending,
                                                ownPieces, enemyPieces, enemyPiecesAscending,
                                                gameName, side, inLookahead)
                         : 0;

    // May be null, in which case the own-king safety test is skipped for every candidate.
    ChessPiece* ownKing = firstKingOf(ownPiecesAscending);
    // The history does not change during the search: ask once whether it already repeats.
    if (isRepeatingMove(strategy, "", 2)) return &record;

    int bestScore = 0;
    for (ChessPiece* mover : ownPiecesAscending) {
        if (mover == nullptr || mover->square < 0 || !isMover(mover)) continue;
        // onlyPiece is matched by square, not by pointer, so any mover standing on that square
        // qualifies.
        if (onlyPiece != nullptr && mover->square != onlyPiece->square) continue;
        const int from = mover->square;
        // Free squares are queued before captures, and ties keep the earlier candidate, so on
        // equal scores a quiet move wins over a capture.
        std::vector<std::pair<int, bool>> destinations;  // (square, capture)
        for (int target : mover->freeTargets()) destinations.emplace_back(target, false);
        for (int target : mover->targetsWithGain(1)) destinations.emplace_back(target, true);

        for (const auto& [target, capture] : destinations) {
            if (target < 0) continue;
            // The guard takes the trial move back when it leaves scope, including on every
            // continue below.
            TrialMoveGuard trial;
            makeTrialMove(trial, strategy, mover, target, capture);
            if (ownKing != nullptr && firstAttacker(ownKing, enemyPieces) != nullptr) continue;
            const PieceList ownAfter = ownCaptures(false);
            if (!hasVictim(ownAfter)) continue;
            const PieceList enemyAfter =
                findCapturablePieces(strategy, ownPiecesAscending, enemyPieces,
                                     enemyPiecesAscending, false, false, true, gameName, false, -1);
            // Any opponent reply capture worth 2 or more rejects the candidate, however good its
            // own score would be.
            if (bestGainOf(enemyAfter) >= kOpponentGainLimit) continue;

            int score = exchangeWeightForMoves(strategy, ownAfter, ownPiecesAscending, ownPieces,
                                               enemyPieces, enemyPiecesAscending, gameName, side,
                                               inLookahead);
            score = std::max<int>(
                score, materialAfterCheckReply(strategy, enemyAfter, ownPiecesAscending, ownPieces,
                                               enemyPieces, enemyPiecesAscending, gameName, side,
                                               inLookahead));
            // The mate-threat measure is skipped whenever a promotion pattern already exists
            // before any move.
            if (!promotionNow) {
                score = std::max(score, materialAfterMateThreat(
                                            strategy, ownPiecesAscending, ownPieces, enemyPieces,
                                            enemyPiecesAscending, gameName, side, inLookahead));
            }
            score = std::max(score, materialAfterCheckingSequence(
                                        strategy, mover, ownPiecesAscending, ownPieces, enemyPieces,
                                        enemyPiecesAscending, gameName, side, inLookahead));
            score = std::max(score,
                             countHigherValueTargets(strategy, mover, ownPiecesAscending, ownPieces,
                                                     enemyPieces, enemyPiecesAscending, gameName));
            if (extended &&
                setPieceAlwaysCaptured(strategy, enemyPieces, enemyPiecesAscending, ownPieces,
                                       ownPiecesAscending, gameName, side, nullptr, SquareList{},
                                       ownKing, inLookahead, false)
                    ->hasMove()) {
                // Recomputed only when the opponent has a trapping move; otherwise sixth keeps the
                // value from the starting position or from an earlier candidate.
                sixth = bestCaptureOverMoves(strategy, ownAfter, ownPiecesAscending, ownPieces,
                                             enemyPieces, enemyPiecesAscending, gameName, side,
                                             inLookahead);
            }
            score = std::max(score, sixth);

            // All three comparisons are strict: with currentGain 3 and threshold 2, a score of 3
            // is dropped and a score of 4 is kept.
            if (score <= bestScore || score <= currentGain || score <= threshold) continue;
            // The opponent's mate test runs on the position after the candidate.
            if (extended &&
                prepareOrPerformMate(strategy, enemyPieces, enemyPiecesAscending, ownPieces,
                                     ownPiecesAscending, gameName, side, true, inLookahead)
                    ->hasMove()) {
                continue;
            }
            // Move text is built from the saved origin square, because the mover's square changes
            // during the trial.
            record.move = moveTextOf(from, target, capture);
            record.weight = std::max<double>(leastWeight, score);
            bestScore = score;
        }
    }
    // Holds the last accepted candidate, which is the highest-scoring one, or an empty move when
    // none passed.
    return &record;
}

}  // namespace com::brenod::quillmarch
