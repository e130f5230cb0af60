// KingQueenOrTower's move routine: king and queen, or king and rook, against a lone king.

#include <string>

#include "board/chess_king.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/piece_lists.h"
#include "heuristics/repetition.h"
#include "plans/ending_plans.h"
#include "plans/ending_support.h"

namespace com::brenod::quillmarch {

namespace {

constexpr double kHeavyPieceWeight = 1.98;
constexpr double kNoDistance = 100.0;         // larger than any distance on the board
constexpr double kKingsTouchDistance = 2.2;   // neighbours and a diagonal step apart, or closer
constexpr double kKingsFacingDistance = 2.4;  // two squares apart on a rank or a file

}  // namespace

MoveProposal KingQueenOrTower::proposeMove(const std::string& /*gameName*/, bool /*side*/,
                                           int /*moveCount*/, const PieceList& own,
                                           const PieceList& ownAscending, const PieceList& opponent,
                                           const PieceList& opponentAscending) {
    MoveProposal result = emptyResult();
    ChessPiece* king = firstKingOf(own);
    const ChessPiece* opponentKing = firstKingOf(opponent);
    if (!onBoard(king) || !onBoard(opponentKing) || strategy == nullptr) {
        return result;
    }
    WowChessStrategy& owner = *strategy;
    auto mateMove = [&] {
        std::string move;
        heavyPieceMateMove(owner, move, own, ownAscending, opponent, opponentAscending, false);
        return move;
    };

    // 1. First mating try, unless the lone king cannot move already.
    if (!hasNoLegalMove(opponent, own)) {
        const std::string move = mateMove();
        if (!move.empty()) {
            result.move = move;
            result.weight = kHeavyPieceWeight;
            return result;
        }
    }

    // 2. King walk towards the opponent king, never next to it. The side is always ahead here
    // (a queen or a rook against a lone king), so a step that leaves the lone king without a
    // move and unattacked is a stalemate while ahead, and the plans' one test for it decides.
    const int from = king->square;
    const int target = opponentKing->square;
    double best = kNoDistance;
    int choice = -1;
    bool lastStalemate = false;
    for (int square : king->freeTargets()) {
        if (square < 0) {
            continue;
        }
        bool unsafe = false;
        {
            TrialMoveGuard trial;
            trial.move(king, square);
            unsafe = bestCaptureNames(opponent, square) || kingAttacked(king, opponent) ||
                     ownPieceExposed(own, ownAscending, opponent, opponentAscending);
        }
        lastStalemate = pieceStepDrawsWhileAhead(owner, *king, square);
        const double distance = powerDistance(square, target);
        if (!unsafe && !lastStalemate && distance > kKingsTouchDistance && distance < best) {
            choice = square;
            best = distance;
        }
    }
    if (lastStalemate) {
        return result;
    }

    // 3. Second mating try once the kings face each other two squares apart.
    if (best < kKingsFacingDistance) {
        const std::string move = mateMove();
        if (!move.empty()) {
            result.move = move;
            result.weight = kHeavyPieceWeight;
            return result;
        }
    }

    // 4. King step.
    if (choice >= 0) {
        const std::string move = moveTextOf(from, choice, false);
        if (!isRepeatingMove(owner, move, 2)) {
            result.move = move;
            result.weight = kHeavyPieceWeight;
        }
    }
    return result;
}

}  // namespace com::brenod::quillmarch
