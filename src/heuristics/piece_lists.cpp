#include "heuristics/piece_lists.h"

#include <algorithm>

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"

namespace com::brenod::quillmarch {

namespace {

// True when some piece of the list reaches the square by its move geometry.
bool anyReaches(const PieceList& pieces, int square) {
    for (ChessPiece* piece : pieces) {
        if (piece != nullptr && !piece->reachableTarget(square).empty()) {
            return true;
        }
    }
    return false;
}

// The piece standing on the square, looked for in the first list and then in the second.
ChessPiece* pieceOnSquare(int square, const PieceList& first, const PieceList& second) {
    for (const PieceList* list : {&first, &second}) {
        for (ChessPiece* piece : *list) {
            if (piece != nullptr && piece->square == square) {
                return piece;
            }
        }
    }
    return nullptr;
}

// Higher value first; equal values by lower square first.
bool byValueDescending(const ChessPiece* a, const ChessPiece* b) {
    return a->value != b->value ? a->value > b->value : a->square < b->square;
}

// Lower value first; equal values by lower square first.
bool byValueAscending(const ChessPiece* a, const ChessPiece* b) {
    return a->value != b->value ? a->value < b->value : a->square < b->square;
}

PieceList sortedCopy(PieceList pieces, bool (*order)(const ChessPiece*, const ChessPiece*)) {
    std::erase(pieces, nullptr);
    std::stable_sort(pieces.begin(), pieces.end(), order);
    return pieces;
}

}  // namespace

// The test looks only at what each piece can do by its own rules. It does not look at pins, nor
// at whether a move of a piece other than the king answers a check: a side in check with any
// other piece able to move or capture is reported as able to move. The king's moves are tested
// against the enemy's reach with the king already standing on the new square.
bool hasNoLegalMove(const PieceList& ownSide, const PieceList& enemySide) {
    for (ChessPiece* piece : ownSide) {
        if (piece != nullptr && !isKing(piece) && !piece->freeTargets().empty()) {
            return false;
        }
    }
    for (ChessPiece* piece : ownSide) {
        if (piece != nullptr && !isKing(piece) && !piece->targetsWithGain(1).empty()) {
            return false;
        }
    }

    ChessPiece* king = nullptr;
    for (ChessPiece* piece : ownSide) {
        if (isKing(piece)) {
            king = piece;  // the last king of the list
        }
    }
    if (king == nullptr) {
        return true;  // no king and nothing else can move: no move found
    }

    for (int square : king->freeTargets()) {
        if (square < 0) {
            continue;
        }
        TrialMoveGuard trial;
        trial.move(king, square);
        if (!anyReaches(enemySide, square)) {
            return false;
        }
    }
    for (int square : king->targetsWithGain(1)) {
        if (square < 0) {
            continue;
        }
        // Each capture square is tested on its own, with its victim lifted.
        TrialMoveGuard trial;
        trial.move(pieceOnSquare(square, ownSide, enemySide), -1);
        trial.move(king, square);
        if (!anyReaches(enemySide, square)) {
            return false;
        }
    }
    return true;
}

void WowChessStrategy::sortedPieceLists(std::vector<PieceList>& out, const std::string& gameName,
                                        const PieceList& listA, const PieceList& listB) {
    out.clear();
    BoardRecord* board = currentBoard();
    if (listA.empty() || listB.empty()) {
        // Board case: the current board's sides, each by value both ways; the board stays.
        const PieceList first = board != nullptr ? board->firstSidePieces : PieceList{};
        const PieceList second = board != nullptr ? board->secondSidePieces : PieceList{};
        for (const PieceList* side : {&first, &second}) {
            for (ChessPiece* piece : *side) {
                if (piece != nullptr) {
                    piece->strategy = this;
                }
            }
        }
        out.push_back(sortedCopy(first, byValueDescending));
        out.push_back(sortedCopy(first, byValueAscending));
        out.push_back(sortedCopy(second, byValueDescending));
        out.push_back(sortedCopy(second, byValueAscending));
        return;
    }

    // Given case: the two lists become the current board's sides, unsorted.
    for (const PieceList* side : {&listA, &listB}) {
        for (ChessPiece* piece : *side) {
            if (piece != nullptr) {
                piece->strategy = this;
            }
        }
    }
    if (board != nullptr) {
        board->firstSidePieces = listA;
        board->secondSidePieces = listB;
        setCurrentBoard(gameName, board);
    }
    out.push_back(listA);
    out.push_back({});
    out.push_back(listB);
    out.push_back({});
}

}  // namespace com::brenod::quillmarch
