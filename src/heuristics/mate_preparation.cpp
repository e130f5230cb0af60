#include <cstdlib>
#include <vector>

#include "board/chess_bishop.h"
#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"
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

constexpr double kMateWeight = 10.0;
constexpr double kPreparationWeight = 2.8;
// A side worth this much or more (a full army is 49) is not hunting a mate with few pieces.
constexpr int kMaterialLimit = 50;

// Is u on the line along which a slider came from a to t? One file, one rank, or the same
// |file difference| / |rank difference| seen from a. The ratios are compared by cross
// multiplication, which is the same comparison for these small whole numbers and needs no
// division; both rank differences are non-zero in that branch.
bool onLineOfApproach(int a, int t, int u) {
    const int fa = a / 10;
    const int ra = a % 10;
    const int ft = t / 10;
    const int rt = t % 10;
    const int fu = u / 10;
    const int ru = u % 10;
    if (fa == ft && ft == fu) return true;
    if (ra == rt && rt == ru) return true;
    if (rt == ra || ru == ra) return false;
    return std::abs(fu - fa) * std::abs(rt - ra) == std::abs(ft - fa) * std::abs(ru - ra);
}

// Asks the check answer whether the defending king is mated now (first-answer mode).
MoveProposal firstAnswer(WowChessStrategy& strategy, const PieceList& defendingSide,
                         const PieceList& defendingSideAscending, const PieceList& matingSide,
                         const PieceList& matingSideAscending, bool ignoredFlag, bool side,
                         const std::string& gameName, bool inLookahead) {
    std::vector<MoveProposal> answers;
    isComputerCheckedMate(strategy, answers, defendingSide, defendingSideAscending, matingSide,
                          matingSideAscending, ignoredFlag, side, gameName, false, false,
                          inLookahead, false);
    return answers.empty() ? MoveProposal() : answers.front();
}

}  // namespace

// prepareOrPerformMate
// A mate at once, else (unless skipPreparation) a quiet move that sets one up for next move.
MoveProposal* prepareOrPerformMate(WowChessStrategy& strategy, const PieceList& matingSide,
                                   const PieceList& matingSideAscending,
                                   const PieceList& defendingSide,
                                   const PieceList& defendingSideAscending,
                                   const std::string& gameName, bool side, bool skipPreparation,
                                   bool inLookahead) {
    thread_local MoveProposal record("prepareOrPerformMate");
    resetProposal(record);

    int material = 0;
    for (const ChessPiece* piece : matingSide) {
        if (piece != nullptr) material += piece->value;
    }
    if (material >= kMaterialLimit) return &record;

    // Without a king on either side there is nothing to mate, nor a king to keep safe.
    ChessPiece* ownKing = firstKingOf(matingSide);
    if (ownKing == nullptr || firstKingOf(defendingSide) == nullptr) return &record;

    // Only emptiness matters; the safe check's own record is refilled by later calls.
    if (!setKingChecked(strategy, matingSide, matingSideAscending, defendingSide,
                        defendingSideAscending, gameName, inLookahead)
             ->hasMove()) {
        return &record;
    }

    // Immediate mate. The king of the walk is the list's first piece until a ChessKing is met.
    ChessPiece* matingKing = matingSide.front();
    for (ChessPiece* piece : matingSide) {
        if (piece == nullptr) continue;
        if (dynamic_cast<ChessKing*>(piece) != nullptr) {
            matingKing = piece;
            continue;
        }
        const int from = piece->square;
        if (from < 0) continue;
        for (const auto& [target, capture] : candidateMovesFreeFirst(*piece)) {
            bool mate = false;
            {
                TrialMoveGuard trial;
                makeTrialMove(trial, strategy, piece, target, capture);
                if (firstAttacker(matingKing, defendingSide) == nullptr) {
                    const MoveProposal answer =
                        firstAnswer(strategy, defendingSide, defendingSideAscending, matingSide,
                                    matingSideAscending, false, side, gameName, inLookahead);
                    mate =
                        answer.move == "true" || (!answer.move.empty() && !answer.detail.empty());
                }
            }
            if (mate) {
                record.move = moveTextOf(from, target, capture);
                record.weight = kMateWeight;
                return &record;
            }
        }
    }
    if (skipPreparation) return &record;

    // Preparation: a quiet, safe move after which some piece of the side mates.
    ChessPiece* defendingKing = firstKingOf(defendingSide);
    for (ChessPiece* mover : matingSide) {
        if (mover == nullptr) continue;
        const int from = mover->square;
        if (from < 0) continue;
        for (const auto& [target, capture] : candidateMovesFreeFirst(*mover)) {
            bool prepared = false;
            {
                TrialMoveGuard trial;
                makeTrialMove(trial, strategy, mover, target, capture);
                if (firstAttacker(defendingKing, matingSide) != nullptr) continue;
                if (firstAttacker(ownKing, defendingSide) != nullptr) continue;
                if (hasNoLegalMove(defendingSide, matingSide)) continue;
                if (isRepeatingMove(strategy, moveTextOf(from, target, false), 2)) continue;
                if (hasVictim(findCapturablePieces(strategy, matingSideAscending, defendingSide,
                                                   defendingSideAscending, false, false, true,
                                                   gameName, true, -1))) {
                    continue;
                }

                // Follow-ups: the first mating move of any piece, the mover on its new square.
                bool givenUp = false;
                for (ChessPiece* follower : matingSide) {
                    if (follower == nullptr || follower->square < 0) break;
                    if (dynamic_cast<ChessKing*>(follower) != nullptr) continue;
                    for (const auto& [next, takes] : candidateMovesCapturesFirst(*follower)) {
                        if (follower == mover) {
                            if (next == from) continue;
                            if (isSlider(mover) && onLineOfApproach(from, target, next)) continue;
                        }
                        if (takes && dynamic_cast<ChessKing*>(strategy.pieceAt(next)) != nullptr) {
                            givenUp = true;
                            break;
                        }
                        TrialMoveGuard second;
                        makeTrialMove(second, strategy, follower, next, takes);
                        if (firstAttacker(ownKing, defendingSide) == nullptr &&
                            firstAnswer(strategy, defendingSide, defendingSideAscending, matingSide,
                                        matingSideAscending, true, side, gameName, inLookahead)
                                    .move == "true") {
                            prepared = true;
                            break;
                        }
                    }
                    if (givenUp || prepared) break;
                }
            }
            if (prepared) {
                record.move = moveTextOf(from, target, capture);
                record.weight = kPreparationWeight;
                return &record;
            }
        }
    }
    return &record;
}

// findSafeCheckingMove
// The first check that neither exposes the own king nor loses the checking piece.
int findSafeCheckingMove(WowChessStrategy& strategy, ChessPiece* onlyPiece,
                         const PieceList& matingSide, const PieceList& matingSideAscending,
                         const PieceList& defendingSide, const PieceList& defendingSideAscending,
                         const std::string& gameName) {
    (void)gameName;  // the board look-ups do not use it
    ChessPiece* ownKing = firstKingOf(matingSide);
    ChessPiece* enemyKing = firstKingOf(defendingSide);
    if (ownKing == nullptr || enemyKing == nullptr) return -1;

    for (ChessPiece* piece : matingSide) {
        if (piece == nullptr || piece->square < 0) continue;
        if (onlyPiece != nullptr && onlyPiece->square != piece->square) continue;
        for (const auto& [target, capture] : candidateMovesFreeFirst(*piece)) {
            TrialMoveGuard trial;
            makeTrialMove(trial, strategy, piece, target, capture);
            if (firstAttacker(enemyKing, matingSide) == nullptr) continue;
            if (firstAttacker(ownKing, defendingSide) != nullptr) continue;
            const ChessPiece* taker = exchangeOnSquare(piece, matingSide, matingSideAscending,
                                                       defendingSide, defendingSideAscending, true);
            if (taker == nullptr || taker->exchangeGain < 1) return target;
        }
    }
    return -1;
}

}  // namespace com::brenod::quillmarch
