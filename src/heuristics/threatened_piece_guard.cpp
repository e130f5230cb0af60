// The guard of the threatened piece: the second defence of captureOrDefendPieces. Another own
// piece steps to an empty square from which the opponent's gain shrinks, ideally attacking the
// threatening piece; it must beat the best escape.

#include <vector>

#include "board/chess_piece.h"
#include "board/move_proposal.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_or_defend_state.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/exchange.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/piece_always_captured.h"

namespace com::brenod::quillmarch {

namespace {

// A guard that attacks the threatening piece with a cheaper piece that cannot be won there.
constexpr double kAttackingGuardBonus = -0.1;
// A later guard of equal score wins only with this many fewer threat entries plus one.
constexpr int kFewerEntries = 2;

}  // namespace

void guardThreatenedPiece(CaptureOrDefendCall& call) {
    CaptureOrDefendState& s = call.state;
    WowChessStrategy& strategy = call.strategy;
    ChessPiece* threatened = s.threatenedPiece;
    if (threatened == nullptr || s.threatenedSquare < 0) return;

    int bestGuardSquare = -1;
    int bestGuardTarget = -1;
    int bestGuardCount = s.threatEntries;

    // Scoring sweep.
    bool settled = false;
    for (ChessPiece* guard : call.ownPiecesAscending) {
        if (settled) break;
        if (guard == nullptr || guard->square < 0 || guard->square == s.threatenedSquare) continue;
        const int from = guard->square;
        for (int target : guard->freeTargets()) {
            if (target < 0) continue;
            TrialMoveGuard trial;
            trial.move(guard, target);
            if (call.ownKingAttacked()) continue;
            const ChessPiece* onGuard =
                exchangeOnSquare(guard, call.ownPieces, call.ownPiecesAscending, call.enemyPieces,
                                 call.enemyPiecesAscending, false);
            if (onGuard != nullptr && onGuard->exchangeGain >= threatened->value) continue;
            const PieceList residual = call.opponentCaptures(false);
            double bonus = 0.0;
            if (s.attackerSquare >= 0 &&
                containsSquare(guard->reachableTarget(s.attackerSquare), s.attackerSquare) &&
                guard->value < threatened->value) {
                const ChessPiece* onAttacking =
                    exchangeOnSquare(guard, call.ownPieces, call.ownPiecesAscending,
                                     call.enemyPieces, call.enemyPiecesAscending, false);
                if (onAttacking == nullptr || onAttacking->exchangeGain <= 0) {
                    bonus = kAttackingGuardBonus;
                }
            }
            const bool anyResidual = !residual.empty() && residual.front() != nullptr;
            const int residualCount = anyResidual ? static_cast<int>(residual.size()) : 0;
            if (call.ownKingAttacked()) continue;
            const double score = bonus + (anyResidual ? residual.front()->exchangeGain : 0);

            const bool better = (s.bestGuardScore > score && s.bestLoss > score) ||
                                (s.bestGuardScore >= score && s.bestLoss >= score &&
                                 residualCount < bestGuardCount - kFewerEntries);
            if (!better) continue;
            s.bestGuardScore = score;
            bestGuardSquare = from;
            bestGuardTarget = target;
            bestGuardCount = residualCount;
            if (score <= 0) {
                settled = true;  // verified at once
                break;
            }
        }
    }
    if (bestGuardTarget < 0) return;

    // Verifying sweep: only the best guard move.
    ChessPiece* guard = strategy.pieceAt(bestGuardSquare);
    if (guard == nullptr || guard == threatened) return;
    {
        TrialMoveGuard trial;
        trial.move(guard, bestGuardTarget);
        const MoveProposal* trap = setPieceAlwaysCaptured(
            strategy, call.enemyPieces, call.enemyPiecesAscending, call.ownPieces,
            call.ownPiecesAscending, call.gameName, call.side, nullptr, SquareList{}, nullptr,
            call.inLookahead, false);
        s.keptSafetyProposal = *trap;
        if (trap->hasMove() && !(s.threatGain > trap->weight)) return;
        if (prepareOrPerformMate(strategy, call.enemyPieces, call.enemyPiecesAscending,
                                 call.ownPieces, call.ownPiecesAscending, call.gameName, call.side,
                                 true, call.inLookahead)
                ->hasMove()) {
            return;
        }
    }
    s.defendedSquare = s.threatenedSquare;
    s.defendedValue = threatened->value;
    s.guardMove = moveTextOf(bestGuardSquare, bestGuardTarget, false);
    call.record.move = s.guardMove;
    // The copies are the board's current side lists: reinstalling them selects the board again
    // without bringing back a captured piece or dropping a promoted one.
    if (call.board != nullptr) {
        std::vector<PieceList> unused;
        strategy.sortedPieceLists(unused, call.gameName, call.board->firstSideCopy,
                                  call.board->secondSideCopy);
    }
    s.guardWeight = defenceWeightOf(call, threatened);
    s.guardAccepted = true;
}

}  // namespace com::brenod::quillmarch
