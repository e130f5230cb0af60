// Attack, check and mate questions answered with the pieces' own capture searches. A piece
// attacks a square when its findBestCapture(1) names it, that is when the piece there is the most
// valuable enemy piece it can take (for a king, simply being attacked).

#include <algorithm>
#include <string>

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/side_order.h"
#include "board/square.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"

namespace com::brenod::quillmarch {

namespace {

// The own and the other side of a check query, copies of the current board's side lists.
struct SidePair {
    PieceList own;
    PieceList other;
};

// Outside game mode 1 the first side is own; in mode 1 the orientation rule decides.
SidePair sidePairOf(const WowChessStrategy& strategy, const std::string& gameName,
                    bool orientFlag) {
    const BoardRecord* board = strategy.currentBoard();
    if (board == nullptr) {
        return {};
    }
    const auto mode = strategy.gameModes.find(gameName);
    const bool swapped =
        mode != strategy.gameModes.end() && mode->second == 1 && sidesSwapped(*board, orientFlag);
    if (swapped) {
        return {board->secondSidePieces, board->firstSidePieces};
    }
    return {board->firstSidePieces, board->secondSidePieces};
}

// True when some piece of the list names the square as its best capture. A square off the
// board is never attacked: findBestCapture answers -1 for "nothing", which must not match.
bool attacksSquare(const PieceList& attackers, int square) {
    if (!isOnBoard(square)) {
        return false;
    }
    return std::any_of(attackers.begin(), attackers.end(), [square](ChessPiece* attacker) {
        return attacker != nullptr && attacker->findBestCapture(1) == square;
    });
}

// By value, highest first; equal values: lower square first.
bool valueDescending(const ChessPiece* a, const ChessPiece* b) {
    return a->value != b->value ? a->value > b->value : a->square < b->square;
}

// By value, lowest first; equal values: lower square first.
bool valueAscending(const ChessPiece* a, const ChessPiece* b) {
    return a->value != b->value ? a->value < b->value : a->square < b->square;
}

void appendLive(PieceList& to, const PieceList& from) {
    for (ChessPiece* piece : from) {
        if (piece != nullptr) {
            to.push_back(piece);
        }
    }
}

}  // namespace

bool WowChessStrategy::isTargetedBy(const PieceList& targetList, const PieceList& attackers) {
    if (targetList.empty() || targetList.front() == nullptr) {
        return false;
    }
    return attacksSquare(attackers, targetList.front()->square);
}

bool WowChessStrategy::isKingInCheck(bool useOtherSide, const std::string& gameName,
                                     const PieceList& attackers, bool orientFlag) {
    const SidePair pair = sidePairOf(*this, gameName, orientFlag);
    const ChessPiece* king = firstKingOf(useOtherSide ? pair.other : pair.own);
    if (king == nullptr) {
        return false;
    }
    return attacksSquare(attackers, king->square);
}

bool WowChessStrategy::isCheckmated(const std::string& gameName, bool orientFlag) {
    const SidePair pair = sidePairOf(*this, gameName, orientFlag);

    // 1. The value-ordered lists grow by both sides (they are not emptied first).
    appendLive(ownPieces, pair.own);
    appendLive(ownPiecesAscending, pair.own);
    appendLive(enemyPieces, pair.other);
    appendLive(enemyPiecesAscending, pair.other);
    std::stable_sort(ownPieces.begin(), ownPieces.end(), valueDescending);
    std::stable_sort(enemyPieces.begin(), enemyPieces.end(), valueDescending);
    std::stable_sort(ownPiecesAscending.begin(), ownPiecesAscending.end(), valueAscending);
    std::stable_sort(enemyPiecesAscending.begin(), enemyPiecesAscending.end(), valueAscending);
    if (currentBoard() != nullptr) {
        attachBoard(gameName);
    }

    // 2. The king; none, or one off the board, is no mate.
    ChessPiece* king = firstKingOf(ownPieces);
    if (king == nullptr || !isOnBoard(king->square)) {
        return false;
    }
    const int kingSquare = king->square;
    // 3.
    if (enemyPieces.empty()) {
        return false;
    }

    // 4. The checker; none means not in check.
    ChessPiece* checker = nullptr;
    for (ChessPiece* piece : enemyPieces) {
        if (piece->findBestCapture(1) == kingSquare) {
            checker = piece;
            break;
        }
    }
    if (checker == nullptr) {
        return false;
    }
    const int checkerSquare = checker->square;

    // 5. The king takes the checker, unless the other side could take the king there.
    if (king->findBestCapture(1) == checkerSquare) {
        bool defended = false;
        {
            TrialMoveGuard trial;
            trial.move(checker, -1);
            trial.move(king, checkerSquare);
            defended = attacksSquare(pair.other, checkerSquare);
        }
        if (!defended) {
            return false;
        }
    }

    // 6. A piece worth no more than the checker takes it.
    for (ChessPiece* piece : ownPieces) {
        if (piece->findBestCapture(1) == checkerSquare && piece->value <= checker->value) {
            return false;
        }
    }

    // 7. The king flees to an empty square no enemy piece attacks.
    for (const int flight : king->freeTargets()) {
        if (flight < 0) {
            continue;
        }
        bool attacked = false;
        {
            TrialMoveGuard trial;
            trial.move(king, flight);
            attacked = attacksSquare(enemyPieces, flight);
        }
        if (!attacked) {
            return false;
        }
    }

    // 8. Any other piece takes the checker.
    for (ChessPiece* piece : ownPieces) {
        if (!isKing(piece) && piece->findBestCapture(1) == checkerSquare) {
            return false;
        }
    }

    // 9. A piece steps between: afterwards no enemy piece reaches the king's square.
    for (ChessPiece* piece : ownPieces) {
        if (isKing(piece)) {
            continue;
        }
        for (const int block : piece->freeTargets()) {
            if (block < 0) {
                continue;
            }
            bool stillReached = false;
            {
                TrialMoveGuard trial;
                trial.move(piece, block);
                stillReached = std::any_of(
                    enemyPieces.begin(), enemyPieces.end(), [kingSquare](ChessPiece* enemy) {
                        const SquareList reach = enemy->reachableTarget(kingSquare);
                        return std::find(reach.begin(), reach.end(), kingSquare) != reach.end();
                    });
            }
            if (!stillReached) {
                return false;
            }
        }
    }

    // 10.
    return true;
}

}  // namespace com::brenod::quillmarch
