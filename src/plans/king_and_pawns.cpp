// KingAndPawns' move routine: pawns and at most one minor piece.

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/chess_king.h"
#include "board/chess_pawn.h"
#include "board/square.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/exchange.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/piece_lists.h"
#include "heuristics/repetition.h"
#include "plans/ending_plans.h"
#include "plans/ending_support.h"

namespace com::brenod::quillmarch {

namespace {

constexpr double kCheckAnswerWeight = 10.0;
constexpr double kPawnEndingWeight = 1.99;
constexpr double kNoDistance = 100.0;        // larger than any distance on the board
constexpr double kKingsCloseDistance = 2.0;  // a push both kings stand equally near to
constexpr double kRowExponentBias = 0.1;     // in the king's distance to a free leading pawn

// The leading pawn: for a side whose king started on row 0 the first pawn on the board with the
// largest row; otherwise the first pawn with the smallest row, a pawn off the board counting as
// row -1.
ChessPiece* leadingPawnOf(const PieceList& pawns, bool kingStartedOnRow0) {
    ChessPiece* leader = nullptr;
    for (ChessPiece* pawn : pawns) {
        const int row = rowOf(pawn->square);
        if (kingStartedOnRow0) {
            if (onBoard(pawn) && (leader == nullptr || row > rowOf(leader->square))) {
                leader = pawn;
            }
        } else if (leader == nullptr || row < rowOf(leader->square)) {
            leader = pawn;
        }
    }
    return leader;
}

// The king's distance to where it supports the pawns: to the goal square in front of a blocked
// leading pawn, counting files only by thirds; otherwise to the leading pawn itself, rows
// weighing exponentially.
double supportDistance(int square, int goal, int leaderSquare) {
    if (goal >= 0) {
        return std::abs(fileOf(square) - fileOf(goal)) / 3 + std::abs(rowOf(square) - rowOf(goal));
    }
    const double df = fileOf(square) - fileOf(leaderSquare);
    const int dr = std::abs(rowOf(square) - rowOf(leaderSquare));
    return std::sqrt(std::pow(2.0, dr + kRowExponentBias) + df * df);
}

}  // namespace

MoveProposal KingAndPawns::proposeMove(const std::string& gameName, bool side, int /*moveCount*/,
                                       const PieceList& own, const PieceList& ownAscending,
                                       const PieceList& opponent,
                                       const PieceList& opponentAscending) {
    MoveProposal result = emptyResult();
    ChessPiece* king = firstKingOf(own);
    const ChessPiece* opponentKing = firstKingOf(opponent);
    if (!onBoard(king) || !onBoard(opponentKing) || strategy == nullptr) {
        return result;
    }
    WowChessStrategy& owner = *strategy;

    // 1. Check answer: the first answer found, unless it draws while ahead; then an answer that
    // keeps the lead, and nothing when none does.
    if (kingAttacked(king, opponent)) {
        std::vector<MoveProposal> answers;
        if (!answerCheckWithoutDrawWhileAhead(owner, answers, own, ownAscending, opponent,
                                              opponentAscending, side, gameName, false, false,
                                              false)) {
            return result;
        }
        result.move = answers.empty() ? "" : answers.front().move;
        result.weight = kCheckAnswerWeight;
        return result;
    }

    // 2.
    PieceList pawns;
    for (ChessPiece* piece : own) {
        if (dynamic_cast<ChessPawn*>(piece) != nullptr && !piece->captured) {
            pawns.push_back(piece);
        }
    }
    if (pawns.empty()) {
        return result;
    }

    // 3. and 4. The leading pawn, and whether it is blocked: no free square, or none after
    // which the opponent cannot win an own piece.
    const int kingStartRow = rowOf(king->startSquare);
    ChessPiece* leader = leadingPawnOf(pawns, kingStartRow == 0);
    bool leaderBlocked = true;
    if (leader != nullptr) {
        for (int square : leader->freeTargets()) {
            if (square < 0) {
                continue;
            }
            TrialMoveGuard trial;
            trial.move(leader, square);
            if (!ownPieceCanBeWon(owner, ownAscending, opponent, opponentAscending, gameName)) {
                leaderBlocked = false;
                break;
            }
        }
    }

    // 5. Pawn push: the first pawn step to an unattacked square the own king covers at least as
    // well as the opponent's, after which nothing is lost.
    for (ChessPiece* pawn : pawns) {
        const int from = pawn->square;
        for (int square : pawn->freeTargets()) {
            if (square < 0) {
                continue;
            }
            TrialMoveGuard trial;
            trial.move(pawn, square);
            if (firstAttacker(pawn, opponent) != nullptr || kingAttacked(king, opponent)) {
                continue;
            }
            const double ownDistance = straightDistance(square, king->square);
            const double opponentDistance = straightDistance(square, opponentKing->square);
            const bool covered =
                opponentDistance > ownDistance ||
                (opponentDistance == ownDistance && opponentDistance < kKingsCloseDistance);
            if (!covered ||
                ownPieceCanBeWon(owner, ownAscending, opponent, opponentAscending, gameName)) {
                continue;
            }
            if (!leaderBlocked || pawn == leader) {
                const ChessPiece* taker =
                    exchangeOnSquare(pawn, own, ownAscending, opponent, opponentAscending, false);
                if (taker != nullptr && taker->exchangeGain >= 0) {
                    continue;
                }
            }
            trial.restore();
            // A push or a promotion that draws while ahead is refused like the others.
            if (pieceStepDrawsWhileAhead(owner, *pawn, square)) {
                continue;
            }
            result.move = moveTextOf(from, square, false);
            result.weight = kPawnEndingWeight;
            return result;
        }
    }
    if (leader == nullptr) {
        return result;
    }

    // 6. King support: walk the king towards the leading pawn, or in front of it when blocked.
    const bool basedOnRow7 = kingStartRow == 7   ? true
                             : kingStartRow == 0 ? false
                                                 : pawns.front()->color == 0;
    int goal = -1;
    if (leaderBlocked && onBoard(leader)) {
        goal = makeSquare(fileOf(leader->square), rowOf(leader->square) + (basedOnRow7 ? -1 : 1));
    }
    const int from = king->square;
    double best = kNoDistance;
    int choice = -1;
    for (int square : king->freeTargets()) {
        if (square < 0) {
            continue;
        }
        bool stalemate = false;
        {
            TrialMoveGuard trial;
            trial.move(king, square);
            if (kingAttacked(king, opponent) ||
                ownPieceCanBeWon(owner, ownAscending, opponent, opponentAscending, gameName)) {
                continue;
            }
            stalemate = hasNoLegalMove(opponent, own);
        }
        // The routine's own rule keeps the opponent a move whatever the material; the plans'
        // stalemate test also sees the stalemates that rule misses (a pinned piece counts there
        // as able to move).
        stalemate = stalemate || pieceStepDrawsWhileAhead(owner, *king, square);
        const double distance = supportDistance(square, goal, leader->square);
        if (stalemate || distance > best ||
            isRepeatingMove(owner, moveTextOf(from, square, false), 2)) {
            continue;
        }
        const bool further =
            basedOnRow7 ? rowOf(square) < rowOf(choice) : rowOf(square) > rowOf(choice);
        if (distance < best || further) {
            choice = square;
            best = distance;
        }
    }
    if (choice >= 0) {
        reinstallSideLists(owner, gameName);
        result.move = moveTextOf(from, choice, false);
        result.weight = kPawnEndingWeight;
    }
    return result;
}

}  // namespace com::brenod::quillmarch
