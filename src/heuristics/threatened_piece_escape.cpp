// The escape of the threatened piece: the first defence of captureOrDefendPieces. The piece
// itself moves, capturing or to an empty square, so that the opponent wins as little as
// possible afterwards.

#include <cstdint>
#include <vector>

#include "board/chess_piece.h"
#include "board/move_proposal.h"
#include "board/notation.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_analysis.h"
#include "heuristics/capture_or_defend_state.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/exchange.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/piece_always_captured.h"
#include "heuristics/repetition.h"

namespace com::brenod::quillmarch {

namespace {

// A threatening pawn that promotes unopposed makes every escape this much worse.
constexpr int kPromotionLoss = 3;
// A piece worth less than this (a pawn) escapes with the least defence weight.
constexpr int kLeastDefendedValue = 2;
constexpr double kPawnDefenceWeight = 2.1;
constexpr int kTopSkillLevel = 3;

}  // namespace

double defenceWeightOf(const CaptureOrDefendCall& call, const ChessPiece* piece) {
    if (piece->value >= kLeastDefendedValue || call.skillLevel == kTopSkillLevel) {
        return piece->value;
    }
    return kPawnDefenceWeight;
}

bool escapeThreatenedPiece(CaptureOrDefendCall& call) {
    CaptureOrDefendState& s = call.state;
    WowChessStrategy& strategy = call.strategy;
    ChessPiece* piece = s.threatenedPiece;
    const int home = s.threatenedSquare;
    if (piece == nullptr || home < 0) return false;

    // Captures first, then the free squares, safest first.
    SquareList escapes = piece->targetsWithGain(1);
    std::vector<int> ordered;
    strategy.orderBySafety(ordered, piece, call.ownPieces, call.ownPiecesAscending,
                           call.enemyPieces, call.enemyPiecesAscending, call.gameName,
                           piece->freeTargets());
    escapes.insert(escapes.end(), ordered.begin(), ordered.end());

    // The king and repetition tests of both sweeps; with the piece on the square.
    auto admissible = [&](int square) {
        return !call.ownKingAttacked() &&
               !isRepeatingMove(strategy, moveTextOf(home, square, false), 2);
    };

    // Scoring sweep.
    int bestSquare = -1;
    for (int square : escapes) {
        if (square < 0) continue;
        TrialMoveGuard trial;
        ChessPiece* occupant = strategy.pieceAt(square);
        if (occupant == piece) occupant = nullptr;
        trial.move(occupant, -1);
        trial.move(piece, square);
        if (!admissible(square)) continue;

        // A promoting pawn that nothing takes on its promotion square; the threatening piece
        // itself taken by the escape promotes nothing.
        bool promotionSafe = false;
        if (s.promotionSquare >= 0 && s.threatAttacker != nullptr && s.threatAttacker != occupant &&
            s.threatAttacker->square >= 0) {
            TrialMoveGuard promotion;
            promotion.move(s.threatAttacker, s.promotionSquare);
            promotionSafe =
                exchangeOnSquare(s.threatAttacker, call.enemyPieces, call.enemyPiecesAscending,
                                 call.ownPieces, call.ownPiecesAscending, true) == nullptr;
        }
        const int residual = bestGainOf(call.opponentCaptures(true));
        const auto loss =
            static_cast<std::int16_t>(residual + (promotionSafe ? kPromotionLoss : 0) -
                                      (occupant != nullptr ? occupant->value : 0));
        if (s.bestLoss > loss && s.threatGain > loss) {
            s.bestLoss = loss;
            bestSquare = square;
            if (loss <= 0) break;  // verified at once
        }
    }
    if (bestSquare < 0) return false;

    // Verifying sweep: only the best square.
    bool accepted = false;
    {
        TrialMoveGuard trial;
        ChessPiece* occupant = strategy.pieceAt(bestSquare);
        if (occupant == piece) occupant = nullptr;
        trial.move(occupant, -1);
        trial.move(piece, bestSquare);
        accepted =
            admissible(bestSquare) &&
            !setPieceAlwaysCaptured(strategy, call.enemyPieces, call.enemyPiecesAscending,
                                    call.ownPieces, call.ownPiecesAscending, call.gameName,
                                    call.side, piece, escapes, piece, call.inLookahead, false)
                 ->hasMove() &&
            !prepareOrPerformMate(strategy, call.enemyPieces, call.enemyPiecesAscending,
                                  call.ownPieces, call.ownPiecesAscending, call.gameName, call.side,
                                  true, call.inLookahead)
                 ->hasMove();
    }
    if (!accepted) return false;
    s.rememberedSquare = home;
    s.defendedValue = piece->value;
    s.defendedSquare = home;
    s.escapeMove = moveTextOf(home, bestSquare, false);
    call.record.move = s.escapeMove;
    s.escapeWeight = defenceWeightOf(call, piece);
    s.escapeAccepted = true;
    return s.bestLoss <= 0;
}

}  // namespace com::brenod::quillmarch
