// KingBisshopAndKnight's move routine: king, bishop and knight against a king whose other
// pieces cannot move.

#include <string>

#include "board/chess_king.h"
#include "board/chess_knight.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/exchange.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/piece_lists.h"
#include "heuristics/repetition.h"
#include "plans/ending_plans.h"
#include "plans/ending_support.h"

namespace com::brenod::quillmarch {

namespace {

constexpr double kBishopKnightWeight = 1.98;
constexpr double kNoDistance = 100.0;       // larger than any distance on the board
constexpr double kKingsNearDistance = 2.5;  // kings this close: leave checks to other steps
constexpr double kKnightFarDistance = 4.2;  // a knight this far away comes closer first

}  // namespace

MoveProposal KingBisshopAndKnight::proposeMove(const std::string& gameName, bool /*side*/,
                                               int /*moveCount*/, const PieceList& own,
                                               const PieceList& ownAscending,
                                               const PieceList& opponent,
                                               const PieceList& opponentAscending) {
    MoveProposal result = emptyResult();
    ChessPiece* king = firstKingOf(own);
    ChessPiece* knight = firstOfKind<ChessKnight>(own);
    const ChessPiece* opponentKing = firstKingOf(opponent);
    if (!onBoard(king) || !onBoard(knight) || !onBoard(opponentKing) || strategy == nullptr) {
        return result;
    }
    WowChessStrategy& owner = *strategy;
    const int target = opponentKing->square;
    const double knightDistance = powerDistance(knight->square, target);
    const double kingsDistance = powerDistance(king->square, target);
    auto exposed = [&] { return ownPieceExposed(own, ownAscending, opponent, opponentAscending); };

    // 1. The safe, non-stalemating king square nearest to the opponent king.
    const int kingFrom = king->square;
    double best = kNoDistance;
    int choice = -1;
    for (int square : king->freeTargets()) {
        if (square < 0) {
            continue;
        }
        bool unsafe = false;
        bool stalemate = false;
        {
            TrialMoveGuard trial;
            trial.move(king, square);
            unsafe =
                bestCaptureNames(opponent, square) || kingAttacked(king, opponent) || exposed();
            stalemate = hasNoLegalMove(opponent, own);
        }
        // The routine's own rule keeps the opponent a move whatever the material; the plans'
        // stalemate test also sees the stalemates that rule misses (a pinned piece counts there
        // as able to move).
        stalemate = stalemate || pieceStepDrawsWhileAhead(owner, *king, square);
        const double distance = powerDistance(square, target);
        if (!unsafe && !stalemate && distance < best) {
            choice = square;
            best = distance;
        }
    }

    // 2.
    if (choice < 0 || isRepeatingMove(owner, moveTextOf(kingFrom, choice, false), 2)) {
        return result;
    }

    // 3. Kings close and a safe check at hand: the checking steps decide.
    if (kingsDistance < kKingsNearDistance) {
        for (ChessPiece* piece : own) {
            if (piece == nullptr) {
                continue;
            }
            for (int square : piece->freeTargets()) {
                if (square < 0) {
                    continue;
                }
                TrialMoveGuard trial;
                trial.move(piece, square);
                if (!exposed() && firstAttacker(opponent.front(), own) != nullptr) {
                    return result;
                }
            }
        }
    }

    // 4. A distant knight comes closer: the first square that gets nearer without exposing a
    // piece or drawing while ahead.
    if (knightDistance > kKnightFarDistance) {
        const int knightFrom = knight->square;
        for (int square : knight->freeTargets()) {
            if (square < 0) {
                continue;
            }
            TrialMoveGuard trial;
            trial.move(knight, square);
            if (!exposed() && !kingAttacked(king, opponent) &&
                powerDistance(square, target) < knightDistance) {
                trial.restore();
                if (pieceStepDrawsWhileAhead(owner, *knight, square)) {
                    continue;
                }
                reinstallSideLists(owner, gameName);
                result.move = moveTextOf(knightFrom, square, false);
                result.weight = kBishopKnightWeight;
                return result;
            }
        }
        return result;
    }

    // 5. King step.
    reinstallSideLists(owner, gameName);
    result.move = moveTextOf(kingFrom, choice, false);
    result.weight = kBishopKnightWeight;
    return result;
}

}  // namespace com::brenod::quillmarch
