/*
 * Searches one side's free moves for one that attacks a given enemy piece, to judge a double
 * attack. findDoubleAttack plays each candidate on trial, checks that the moving king stays
 * unattacked, then reads the exchange gains on the mover, the second piece and the target. Before
 * accepting a move it also asks giveGiftToCatchBigger, for the target side's lists. Exchange
 * results sit in scratch fields of the pieces, so each result is read before the next exchange
 * runs.
 */
#include "heuristics/double_attack_finder.h"

#include <algorithm>

#include "board/chess_piece.h"
#include "board/move_proposal.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/exchange.h"
#include "heuristics/gift.h"

namespace com::brenod::quillmarch {

namespace {

// The gain credited by an exchange, or the given value when nothing reaches the victim.
int creditedGain(const ChessPiece* credited, int none) {
    return credited != nullptr ? credited->exchangeGain : none;
}

}  // namespace

int findDoubleAttack(WowChessStrategy& strategy, ChessPiece* target, ChessPiece* secondPiece,
                     const PieceList& targetAscending, const PieceList& targetSide,
                     const PieceList& moving, const PieceList& movingAscending,
                     const std::string& gameName, bool inLookahead, bool side) {
    if (target == nullptr || target->square < 0) return 0;
    // The moving list holds its king first; when that list is empty, the king-exposure test is
    // skipped.
    ChessPiece* movingKing = moving.empty() ? nullptr : moving.front();

    for (ChessPiece* mover : movingAscending) {
        if (mover == nullptr || mover->square < 0) continue;
        for (int square : mover->freeTargets()) {
            if (square < 0) continue;
            TrialMoveGuard trial;
            trial.move(mover, square);
            // A move after which the target is off the board or out of the mover's reach is
            // skipped; the guard takes it back when the iteration ends.
            if (target->square < 0 || mover->reachableTarget(target->square).empty()) continue;
            // A move is rejected when any target-side piece reaches the moving king.
            if (movingKing != nullptr && firstAttacker(movingKing, targetAscending) != nullptr) {
                continue;
            }
            // Each exchange overwrites scratch fields: read every gain at once.
            const ChessPiece* onMover =
                exchangeOnSquare(mover, moving, movingAscending, targetAscending, targetSide, true);
            const bool moverSafe = onMover == nullptr || onMover->exchangeGain < 0;
            const ChessPiece* onSecond =
                secondPiece != nullptr ? exchangeOnSquare(secondPiece, moving, movingAscending,
                                                          targetAscending, targetSide, true)
                                       : nullptr;
            const bool secondSafe = onSecond == nullptr || onSecond->exchangeGain < 0;
            const ChessPiece* onTarget = exchangeOnSquare(target, targetAscending, targetSide,
                                                          moving, movingAscending, true);
            const int targetGain = creditedGain(onTarget, 0);
            // The moving side's capture of the target is held at a gain of 0 or less, while the
            // mover and second piece need a strictly negative gain.
            const bool targetHeld = onTarget == nullptr || onTarget->exchangeGain <= 0;

            const MoveProposal gift =
                *giveGiftToCatchBigger(strategy, targetAscending, targetSide, moving,
                                       movingAscending, gameName, side, true, inLookahead);
            const bool onSecondSquare =
                secondPiece != nullptr && mover->square == secondPiece->square;
            if (gift.hasMove() || (targetHeld && moverSafe && secondSafe && !onSecondSquare)) {
                // A gift weight of 3.7 truncates to 3; with a target gain of 5 the result is 5.
                // Returning leaves the loop, and the guard takes the move back.
                return std::max(static_cast<int>(gift.weight), targetGain);
            }
        }
    }
    return 0;
}

}  // namespace com::brenod::quillmarch
