#include "heuristics/castling.h"

#include <algorithm>
#include <string>

#include "board/castling_rules.h"
#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/chess_rook.h"
#include "board/notation.h"
#include "board/square.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_analysis.h"
#include "heuristics/exchange.h"

namespace com::brenod::quillmarch {

namespace {

constexpr double kCastlingWeight = 2.95;
constexpr double kCastlingLookaheadWeight = 0.1;

template <typename Kind>
ChessPiece* firstOfKind(const PieceList& list, int onSquare = -2) {
    for (ChessPiece* piece : list) {
        if (dynamic_cast<Kind*>(piece) != nullptr && (onSquare == -2 || piece->square == onSquare)) {
            return piece;
        }
    }
    return nullptr;
}

// Is the king attacked when it stands on the square? The king is put there for the question
// and back at once. Both opponent lists are asked, so that a caller's stale list cannot hide
// an attacker standing on the board.
bool kingAttackedOn(ChessPiece* king, int square, const PieceList& boardOpponents,
                    const PieceList& opponentSide) {
    TrialMoveGuard trial;
    trial.move(king, square);
    return firstAttacker(king, boardOpponents) != nullptr ||
           firstAttacker(king, opponentSide) != nullptr;
}

// Refuses what no castling may do in either mode: start in check, or pass or land on an
// attacked square.
bool basicCastlingRulesHold(ChessPiece* king, int kingTarget, const PieceList& boardOpponents,
                            const PieceList& opponentSide) {
    const int from = king->square;
    const int row = from % 10;
    if (kingTarget < 0 || kingTarget % 10 != row) {
        return false;
    }
    const int step = kingTarget / 10 > from / 10 ? 1 : -1;
    for (int file = from / 10;; file += step) {
        const int square = makeSquare(file, row);
        if (square < 0 || kingAttackedOn(king, square, boardOpponents, opponentSide)) {
            return false;
        }
        if (square == kingTarget) {
            break;
        }
    }
    return true;
}

}  // namespace

MoveProposal* castling(WowChessStrategy& strategy, bool fromOwnSide, bool kingSideCastle,
                       bool propose, const std::string& gameName, bool side,
                       const PieceList& castlingSideAscending, const PieceList& opponentSide,
                       const PieceList& opponentSideAscending, bool inLookahead) {
    thread_local MoveProposal record("castling");
    resetProposal(record);
    strategy.searchContext.spareText.clear();
    const double weight = inLookahead ? kCastlingLookaheadWeight : kCastlingWeight;

    // The two side lists of the board: P castles (unless fromOwnSide is clear), Q opposes it.
    const BoardRecord* board = strategy.currentBoard();
    if (board == nullptr || board->firstSidePieces.empty() ||
        board->firstSidePieces.front() == nullptr) {
        return &record;
    }
    const PieceList& first = board->firstSidePieces;
    const PieceList& second = board->secondSidePieces;
    const int firstColour = first.front()->color;
    const int whiteFlag = board->firstSideIsWhite ? 1 : 0;
    bool firstIsP = false;
    if (fromOwnSide && side && strategy.gameModeOf(gameName) == 1) {
        firstIsP = firstColour == whiteFlag;
    } else {
        firstIsP = firstColour != whiteFlag;
    }
    const PieceList& p = firstIsP ? first : second;
    const PieceList& q = firstIsP ? second : first;
    if (p.empty() || p.front() == nullptr) {
        return &record;
    }
    const int colour = p.front()->color;
    if ((colour == 0 && strategy.whiteCastled) || (colour == 1 && strategy.blackCastled) ||
        (colour != 0 && colour != 1)) {
        return &record;
    }

    int rookSquare = kingSideCastle ? 77 : 7;
    if (fromOwnSide && !side) {
        rookSquare = kingSideCastle ? 70 : 0;
    }
    const PieceList& searched = fromOwnSide ? p : q;
    const PieceList& opposing = fromOwnSide ? q : p;
    ChessPiece* rook = firstOfKind<ChessRook>(searched, rookSquare);
    ChessPiece* king = firstOfKind<ChessKing>(searched);
    if (rook == nullptr || king == nullptr || !isOnBoard(king->square)) {
        return &record;
    }
    // Only the rook that started on this corner and its king, neither moved in the game, may
    // castle: the same test of "never moved" as the legal-move list. A rook that came to the
    // corner from elsewhere, or a piece whose right is gone, does not castle.
    if (!isUnmovedCastlingPiece(*king) || !isUnmovedCastlingPiece(*rook)) {
        return &record;
    }

    const bool checkPath = strategy.searchContext.castleMoveOption;
    int kingTarget = king->castleMove(rookSquare, true, checkPath);
    const int rookTarget = rook->castleMove(rookSquare, true, checkPath);
    if (kingTarget == -1 || rookTarget == -1) {
        return &record;
    }

    // The squares between: from the rook toward the king up to the rook's target file.
    const int rookFile = rookSquare / 10;
    const int rookRow = rookSquare % 10;
    const int towardKing = king->square / 10 > rookFile ? 1 : -1;
    for (int file = rookFile + towardKing;; file += towardKing) {
        const int between = makeSquare(file, rookRow);
        if (between < 0) {
            break;
        }
        if (strategy.pieceAt(between) != nullptr) {
            return &record;
        }
        if (file == rookTarget / 10) {
            break;
        }
    }

    if (!basicCastlingRulesHold(king, kingTarget, opposing, opponentSide)) {
        return &record;
    }

    // The castled position must not leave any piece of the side capturable.
    {
        TrialMoveGuard trial;
        trial.move(king, kingTarget);
        trial.move(rook, rookTarget);
        const PieceList captures =
            findCapturablePieces(strategy, castlingSideAscending, opponentSide,
                                 opponentSideAscending, false, false, true, gameName, true, -1);
        if (!captures.empty() && captures.front() != nullptr) {
            return &record;
        }
    }

    if (propose) {
        // The king's path as the heuristic has always tested it: the queen-side test also looks
        // at the b-file square, which the king does not cross.
        const bool whiteOnRowSeven = king->color == 0 && rookRow == 7;
        const bool blackOffRowSeven = king->color != 0 && rookRow != 7;
        const int x = (whiteOnRowSeven || blackOffRowSeven) ? 0 : 1;
        const int kingFile = king->square / 10;
        const int kingRow = king->square % 10;
        SquareList path;
        if (rookFile == 7) {
            for (int d = 1; d <= 2 + x; ++d) {
                path.push_back(makeSquare(kingFile + d, kingRow));
            }
        } else {
            for (int d = 1; d <= 3 - x; ++d) {
                path.push_back(makeSquare(kingFile - d, kingRow));
            }
        }
        for (int square : path) {
            if (square < 0) {
                continue;
            }
            TrialMoveGuard trial;
            trial.move(king, square);
            const bool attacked = std::any_of(q.begin(), q.end(), [square](ChessPiece* piece) {
                return piece != nullptr && piece->square >= 0 && piece->findBestCapture(1) == square;
            });
            if (attacked) {
                return &record;
            }
        }
        // The move text names the target that a path check confirms.
        kingTarget = king->castleMove(rookSquare, true, true);
        if (kingTarget == -1) {
            return &record;
        }
    } else {
        TrialMoveGuard trial;
        trial.move(rook, rookTarget);
        trial.move(king, kingTarget);
        if (firstAttacker(king, opponentSide) != nullptr) {
            return &record;
        }
    }

    record.move = squareToText(king->square) + squareToText(kingTarget) +
                  squareToText(rookSquare) + squareToText(rookTarget);
    record.weight = weight;
    return &record;
}

}  // namespace com::brenod::quillmarch
