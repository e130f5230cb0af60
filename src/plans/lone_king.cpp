// SingleKing's move routine: a side with nothing but its king.

#include <string>

#include "board/chess_king.h"
#include "board/chess_pawn.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/piece_lists.h"
#include "heuristics/repetition.h"
#include "plans/ending_plans.h"
#include "plans/ending_support.h"

namespace com::brenod::quillmarch {

namespace {

constexpr double kSingleKingWeight = 1.98;
constexpr double kNoDistance = 100.0;  // larger than any distance on the board

// The opponent piece the chase walks to: for a side based on row 7 the first piece with the
// smallest row (a piece off the board counting as row -1), for a side based on row 0 the first
// piece on the board with the largest row. Null when there is none.
ChessPiece* chaseTarget(const PieceList& opponent, bool basedOnRow7) {
    ChessPiece* target = nullptr;
    for (ChessPiece* piece : opponent) {
        if (piece == nullptr) {
            continue;
        }
        const int row = rowOf(piece->square);
        if (basedOnRow7) {
            if (target == nullptr || row < rowOf(target->square)) {
                target = piece;
            }
        } else if (onBoard(piece) && (target == nullptr || row > rowOf(target->square))) {
            target = piece;
        }
    }
    return target;
}

// Not on file a or h, not on rank 8 or 1.
bool isInnerSquare(int square) {
    return square >= 0 && fileOf(square) != 0 && fileOf(square) != 7 && rowOf(square) != 0 &&
           rowOf(square) != 7;
}

}  // namespace

MoveProposal SingleKing::proposeMove(const std::string& gameName, bool /*side*/, int /*moveCount*/,
                                     const PieceList& own, const PieceList& /*ownAscending*/,
                                     const PieceList& opponent,
                                     const PieceList& /*opponentAscending*/) {
    MoveProposal result = emptyResult();
    ChessPiece* king = firstKingOf(own);
    if (!onBoard(king) || !onBoard(firstKingOf(opponent)) || strategy == nullptr) {
        return result;
    }
    const int from = king->square;

    // 1. What the opponent holds, on the board or not.
    bool hasQueen = false;
    bool hasRook = false;
    bool hasPawn = false;
    for (const ChessPiece* piece : opponent) {
        hasQueen = hasQueen || dynamic_cast<const ChessQueen*>(piece) != nullptr;
        hasRook = hasRook || dynamic_cast<const ChessRook*>(piece) != nullptr;
        hasPawn = hasPawn || dynamic_cast<const ChessPawn*>(piece) != nullptr;
    }

    // 2. Which row the own side is based on.
    const int startRow = rowOf(king->startSquare);
    const bool basedOnRow7 = startRow == 7 ? true
                             : startRow == 0
                                 ? false
                                 : opponent.front() != nullptr && opponent.front()->color == 0;

    // 3. and 4.
    const ChessPiece* target = chaseTarget(opponent, basedOnRow7);
    const SquareList candidates = king->freeTargets();

    // 5. Chase: against pawns alone, walk to the target on an unattacked square.
    if (!hasQueen && !hasRook && hasPawn && target != nullptr) {
        double best = kNoDistance;
        int choice = -1;
        for (int square : candidates) {
            if (square < 0) {
                continue;
            }
            TrialMoveGuard trial;
            trial.move(king, square);
            const double distance = straightDistance(square, target->square);
            if (distance < best && !kingAttacked(king, opponent)) {
                choice = square;
                best = distance;
            }
        }
        if (choice >= 0) {
            result.move = moveTextOf(from, choice, false);
            result.weight = kSingleKingWeight;
            return result;
        }
    }

    // 6. and 7. A safe square that neither stalemates the opponent nor repeats; inner squares
    // first.
    auto acceptable = [&](int square, bool innerPass) {
        if (square < 0 || (innerPass && !isInnerSquare(square))) {
            return false;
        }
        {
            TrialMoveGuard trial;
            trial.move(king, square);
            if ((innerPass && bestCaptureNames(opponent, square)) || kingAttacked(king, opponent) ||
                hasNoLegalMove(opponent, own)) {
                return false;
            }
        }
        return !isRepeatingMove(*strategy, moveTextOf(from, square, false), 2);
    };
    int accepted = -1;
    for (const bool innerPass : {true, false}) {
        for (int square : candidates) {
            if (acceptable(square, innerPass)) {
                accepted = square;
                break;
            }
        }
        if (accepted >= 0) {
            break;
        }
    }

    // 8. and 9.
    if (accepted >= 0) {
        reinstallSideLists(*strategy, gameName);
        result.move = moveTextOf(from, accepted, false);
        result.weight = kSingleKingWeight;
    }
    return result;
}

}  // namespace com::brenod::quillmarch
