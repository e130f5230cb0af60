// The trapped piece: a quiet move after which an enemy piece has no safe option left and is won.

#include "heuristics/piece_always_captured.h"

#include <algorithm>

#include "board/chess_piece.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_analysis.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/exchange.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/piece_lists.h"
#include "heuristics/repetition.h"

namespace com::brenod::quillmarch {

namespace {

constexpr double kSmallPieceWeight = 1.95;  // a trapped piece worth less than 3
constexpr int kSmallPieceLimit = 3;
constexpr int kTopSkillLevel = 3;

double trapWeight(int value, int skillLevel) {
    if (skillLevel == kTopSkillLevel) return value;
    return value < kSmallPieceLimit ? kSmallPieceWeight : value - 1;
}

bool onSquareOf(const ChessPiece* piece, const ChessPiece* filter) {
    return filter == nullptr || (piece != nullptr && piece->square == filter->square);
}

// The search proper; record has been reset by the caller.
void findTrap(WowChessStrategy& strategy, MoveProposal& record, const PieceList& ownPieces,
              const PieceList& ownPiecesAscending, const PieceList& enemyPieces,
              const PieceList& enemyPiecesAscending, const std::string& gameName, bool side,
              ChessPiece* onlyMover, const SquareList& skippedSquares, ChessPiece* onlyVictim,
              bool inLookahead) {
    ChessPiece* ownKing = firstKingOf(ownPieces);
    if (ownKing == nullptr || firstKingOf(enemyPieces) == nullptr) return;
    // The history does not change during the search: when it already repeats, no trial can pass.
    if (isRepeatingMove(strategy, "", 2)) return;
    if (onlyMover != nullptr && onlyMover->square < 0) return;
    if (onlyVictim != nullptr && onlyVictim->square < 0) return;

    for (ChessPiece* mover : ownPiecesAscending) {
        if (mover == nullptr || mover->square < 0 || !onSquareOf(mover, onlyMover)) continue;
        const int from = mover->square;
        for (int square : mover->freeTargets()) {
            if (square < 0) continue;
            if (onlyMover != nullptr && std::find(skippedSquares.begin(), skippedSquares.end(),
                                                  square) != skippedSquares.end()) {
                continue;
            }
            TrialMoveGuard trial;
            trial.move(mover, square);
            // The tests that do not depend on the victim are made once per square.
            if (firstAttacker(ownKing, enemyPieces) != nullptr) continue;
            if (hasNoLegalMove(enemyPieces, ownPieces)) continue;
            if (hasVictim(findCapturablePieces(strategy, ownPiecesAscending, enemyPieces,
                                               enemyPiecesAscending, false, false, true, gameName,
                                               true, -1))) {
                continue;
            }
            for (ChessPiece* victim : enemyPieces) {
                if (victim == nullptr || victim->square < 0 || !onSquareOf(victim, onlyVictim)) {
                    continue;
                }
                if (safetyScore(strategy, victim, enemyPieces, enemyPiecesAscending, ownPieces,
                                ownPiecesAscending, gameName) != 0) {
                    continue;
                }
                const ChessPiece* winner = exchangeOnSquare(
                    victim, enemyPieces, enemyPiecesAscending, ownPieces, ownPiecesAscending, true);
                if (winner == nullptr || winner->exchangeGain <= 0) continue;
                if (prepareOrPerformMate(strategy, enemyPieces, enemyPiecesAscending, ownPieces,
                                         ownPiecesAscending, gameName, side, true, inLookahead)
                        ->hasMove()) {
                    continue;
                }
                trial.restore();
                record.move = moveTextOf(from, square, false);
                record.weight = trapWeight(victim->value, strategy.gameRecord.searchSkillLevel);
                return;
            }
        }
    }
}

}  // namespace

// setPieceAlwaysCaptured
// A quiet move after which an enemy piece has no safe square left and is won.
MoveProposal* setPieceAlwaysCaptured(WowChessStrategy& strategy, const PieceList& ownPieces,
                                     const PieceList& ownPiecesAscending,
                                     const PieceList& enemyPieces,
                                     const PieceList& enemyPiecesAscending,
                                     const std::string& gameName, bool side, ChessPiece* onlyMover,
                                     const SquareList& skippedSquares, ChessPiece* onlyVictim,
                                     bool inLookahead, bool checkFirst) {
    thread_local MoveProposal record("setPieceAlwaysCaptured");
    resetProposal(record);
    if (checkFirst) {
        // The preliminary run searches the same lists without restrictions, so the restricted
        // search after it could only find a move that the preliminary run found already: such
        // a call proposes nothing either way, and the restricted run is spared.
        findTrap(strategy, record, ownPieces, ownPiecesAscending, enemyPieces, enemyPiecesAscending,
                 gameName, side, nullptr, SquareList{}, nullptr, inLookahead);
        resetProposal(record);
        return &record;
    }
    findTrap(strategy, record, ownPieces, ownPiecesAscending, enemyPieces, enemyPiecesAscending,
             gameName, side, onlyMover, skippedSquares, onlyVictim, inLookahead);
    return &record;
}

}  // namespace com::brenod::quillmarch
