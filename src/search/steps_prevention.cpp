// Decision steps 34 to 36: a quiet move that frees own pieces, one that wins the enemy piece
// barring an own pawn's way to promotion, and one that takes away the opponent's protector
// capture.

#include <algorithm>
#include <string>
#include <vector>

#include "board/chess_king.h"
#include "board/chess_pawn.h"
#include "board/chess_piece.h"
#include "board/notation.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/exchange.h"
#include "heuristics/file_scan.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/piece_lists.h"
#include "heuristics/protector_capture.h"
#include "heuristics/repetition.h"
#include "search/decision_steps.h"
#include "search/step_support.h"

namespace com::brenod::quillmarch {

namespace {

// Weight floor for step 34's proposal, used unless the game record's search skill level is the top
// level, where the floor is 0.0.
constexpr double kResetBlockPieceWeight = 0.78;
// Weights of step 35's proposal in the real game and inside the look-ahead.
constexpr double kHelpFreeWayWeight = 0.99;
constexpr double kHelpFreeWayLookaheadWeight = 0.1;
// Step 34 runs only at this skill level.
constexpr int kTopSkillLevel = 3;

// Own pieces without a free square (captures do not count; kings included).
int countImmobile(const PieceList& pieces) {
    // Null entries are skipped, so only real pieces with an empty free-target list are counted.
    int count = 0;
    for (ChessPiece* piece : pieces) {
        if (piece != nullptr && piece->freeTargets().empty()) {
            ++count;
        }
    }
    return count;
}

}  // namespace

// Step 34. resetBlockPiece
// A safe quiet move after which fewer own pieces are left without a free square.
StepOutcome stepResetBlockPiece(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skillLevel != kTopSkillLevel) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("resetBlockPiece");
    resetProposal(record);
    // The final weight is the larger of this floor and the least valuable own piece's value minus
    // one.
    const double baseWeight =
        strategy.gameRecord.searchSkillLevel == kTopSkillLevel ? 0.0 : kResetBlockPieceWeight;
    ChessPiece* king = ctx.ownKing;
    const int immobileBefore = countImmobile(ctx.ownPieces);
    // With no immobile piece there is nothing to free, so the step ends at once.
    if (king == nullptr || immobileBefore == 0 || ctx.ownPieces.empty()) {
        return StepOutcome::Continue;
    }
    // Once a move is recorded, later pieces are skipped; the break below leaves only the inner
    // loop. The first acceptable move in ascending order wins.
    for (ChessPiece* piece : ctx.ownPiecesAscending) {
        if (!onBoard(piece) || record.hasMove()) {
            continue;
        }
        const int from = piece->square;
        for (const int target : piece->freeTargets()) {
            // The guard puts the piece back when the iteration ends, including on every continue.
            TrialMoveGuard trial;
            trial.move(piece, target);
            // Counted with the piece already on its target, so the move must leave strictly fewer
            // immobile pieces than before.
            const int immobileAfter = countImmobile(ctx.ownPiecesAscending);
            if (firstAttacker(king, ctx.enemyPieces) != nullptr) {
                continue;
            }
            // This step lets a move occur up to three times; steps 35 and 36 stop at two.
            if (isRepeatingMove(strategy, moveTextOf(from, target, false), 3) ||
                immobileAfter >= immobileBefore) {
                continue;
            }
            // A positive exchange gain reported for the moved piece's new square sets the move
            // aside.
            const ChessPiece* exchange =
                exchangeOnSquare(piece, ctx.ownPieces, ctx.ownPiecesAscending, ctx.enemyPieces,
                                 ctx.enemyPiecesAscending, true);
            if (exchange != nullptr && exchange->exchangeGain > 0) {
                continue;
            }
            // Any winning capture left to the opponent rejects the move as well.
            if (firstVictim(enemyWinningCaptures(ctx, false)) != nullptr) {
                continue;
            }
            // The least valuable own piece, which need not be the one moved.
            const ChessPiece* least = ctx.ownPieces.back();
            // For example, if the least valuable piece is worth 3, the weight is max(0.78, 2) = 2;
            // with a null piece and a floor of 0.78 it stays 0.78.
            record.move = moveTextOf(from, target, false);
            record.weight =
                std::max(baseWeight, static_cast<double>(least != nullptr ? least->value : 0) - 1);
            break;
        }
    }
    working = record;
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

// Step 35. helpFreeWayToPromotion
// A quiet move that wins the enemy piece waiting to take an own pawn on its way to promotion.
StepOutcome stepHelpFreeWayToPromotion(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skillLevel < 2) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("helpFreeWayToPromotion");
    resetProposal(record);
    ChessPiece* king = ctx.ownKing;
    if (king == nullptr) {
        return StepOutcome::Continue;
    }
    const double weight = ctx.inLookahead ? kHelpFreeWayLookaheadWeight : kHelpFreeWayWeight;

    // Only uncaptured pawns, still in ascending list order before the sort.
    PieceList pawns;
    for (ChessPiece* piece : ctx.ownPiecesAscending) {
        if (dynamic_cast<ChessPawn*>(piece) != nullptr && !piece->captured) {
            pawns.push_back(piece);
        }
    }
    // The pawn nearest to its promotion row first.
    std::stable_sort(pawns.begin(), pawns.end(), [&ctx](const ChessPiece* a, const ChessPiece* b) {
        // The row is the square's last digit. With side true, squares 15 and 12 sort as 12, 15;
        // otherwise as 15, 12. Equal rows keep their list order.
        return ctx.side ? a->square % 10 < b->square % 10 : a->square % 10 > b->square % 10;
    });

    for (ChessPiece* pawn : pawns) {
        const FileScanResult scan =
            slideAlongFile(strategy, pawn, ctx.ownPieces, ctx.enemyPiecesAscending,
                           ctx.enemyPiecesAscending, ctx.gameName, 1, true);
        // A negative attacker square or edge distance means the scan found no enemy piece to win
        // on this pawn's file.
        if (scan.attackerSquare < 0 || scan.edgeDistance < 0) {
            continue;
        }
        for (ChessPiece* piece : ctx.ownPieces) {
            if (!onBoard(piece) || piece->square == pawn->square) {
                continue;
            }
            const int from = piece->square;
            for (const int target : piece->freeTargets()) {
                TrialMoveGuard trial;
                trial.move(piece, target);
                // The attacker is looked up on the board with the trial move in place; an empty
                // square skips the move.
                ChessPiece* attacker = strategy.pieceAt(scan.attackerSquare);
                if (firstAttacker(king, ctx.enemyPieces) != nullptr ||
                    firstVictim(enemyWinningCaptures(ctx, ctx.ownPieces, false)) != nullptr) {
                    continue;
                }
                if (attacker == nullptr) {
                    continue;
                }
                // The exchange is weighed with the enemy lists first and the attacker as the piece
                // at stake. A negative gain rejects the move.
                const ChessPiece* exchange =
                    exchangeOnSquare(attacker, ctx.enemyPieces, ctx.enemyPiecesAscending,
                                     ctx.ownPiecesAscending, ctx.ownPieces, true);
                if (exchange == nullptr || exchange->exchangeGain < 0) {
                    continue;
                }
                // A move that leaves the opponent without a legal move is not proposed by this
                // step.
                if (isRepeatingMove(strategy, moveTextOf(from, target, false), 2) ||
                    hasNoLegalMove(ctx.enemyPieces, ctx.ownPieces)) {
                    continue;
                }
                record.move = moveTextOf(from, target, false);
                record.weight = weight;
                working = record;
                // The board is put back before the epilogue, so the epilogue works on the real
                // position.
                trial.restore();
                applyStepEpilogue(ctx, working);
                return StepOutcome::Continue;
            }
        }
    }
    // Without a find, the reset record is handed on and the epilogue is not applied.
    working = record;
    return StepOutcome::Continue;
}

// Step 36. preventOppositePiecesProtectionCapture
// The opponent could win material by moving a protector away: a quiet move that spoils it.
StepOutcome stepPreventOppositePiecesProtectionCapture(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skillLevel < 2) {
        return StepOutcome::Continue;
    }
    // The history copy is taken before any early return, so it is made on every deciding call at
    // skill 2 or above.
    strategy.savedMoveHistory = strategy.gameRecord.moveHistory;
    thread_local MoveProposal record("preventOppositePiecesProtectionCapture");
    resetProposal(record);
    ChessPiece* king = ctx.ownKing;
    if (king == nullptr) {
        return StepOutcome::Continue;
    }
    // The opponent's lists in its own order, the own lists the other way round, as the
    // opponent's search has always been asked.
    auto opponentProtectorCapture = [&ctx, &strategy](ChessPiece* onlyPiece) {
        return *oppositePiecesProtecionCapture(strategy, ctx.enemyPieces, ctx.enemyPiecesAscending,
                                               ctx.ownPiecesAscending, ctx.ownPieces, ctx.gameName,
                                               ctx.side, ctx.inLookahead, onlyPiece, false);
    };
    // With no protector capture open to the opponent there is nothing to spoil.
    const MoveProposal threat = opponentProtectorCapture(nullptr);
    if (!threat.hasMove()) {
        return StepOutcome::Continue;
    }
    // The threat's moving piece is taken from the source square of its move text.
    ChessPiece* mover = strategy.pieceAt(squareFromMoveText(threat.move, true));
    if (mover == nullptr) {
        // Without the moving piece there is no filter to ask with.
        return StepOutcome::Continue;
    }

    for (ChessPiece* piece : ctx.ownPieces) {
        // Kings are never moved by this step.
        if (!onBoard(piece) || isKing(piece)) {
            continue;
        }
        const int from = piece->square;
        for (const int target : piece->freeTargets()) {
            TrialMoveGuard trial;
            trial.move(piece, target);
            if (firstAttacker(king, ctx.enemyPieces) != nullptr ||
                isRepeatingMove(strategy, moveTextOf(from, target, false), 2)) {
                continue;
            }
            // Any opponent capture with a non-negative gain after the quiet move rejects it.
            const ChessPiece* capture = firstVictim(enemyWinningCaptures(ctx, ctx.ownPieces, true));
            if (capture != nullptr && capture->exchangeGain >= 0) {
                continue;
            }
            // The threat is asked again for the same moving piece only. If that piece still finds
            // a protector capture, the quiet move has not spoiled it.
            if (opponentProtectorCapture(mover).hasMove()) {
                continue;
            }
            record.move = moveTextOf(from, target, false);
            // The proposal carries the weight of the threat it prevents.
            record.weight = threat.weight;
            working = record;
            // The board is restored first, so the epilogue works on the real position.
            trial.restore();
            applyStepEpilogue(ctx, working);
            return StepOutcome::Continue;
        }
    }
    working = record;
    return StepOutcome::Continue;
}

}  // namespace com::brenod::quillmarch
