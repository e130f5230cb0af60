#include "board/legal_moves.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "board/board_record.h"
#include "board/castling_rules.h"
#include "board/chess_bishop.h"
#include "board/chess_king.h"
#include "board/chess_knight.h"
#include "board/chess_pawn.h"
#include "board/chess_piece.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"
#include "board/notation.h"
#include "board/square.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"

namespace com::brenod::quillmarch {

namespace {

int fileOf(int square) { return square / 10; }
int rowOf(int square) { return square % 10; }

bool isPawn(const ChessPiece* piece) { return dynamic_cast<const ChessPawn*>(piece) != nullptr; }
bool isRook(const ChessPiece* piece) { return dynamic_cast<const ChessRook*>(piece) != nullptr; }

// A piece that stands on the board. A piece taken in a trial or a look-ahead line is parked off
// the board; a piece the look-ahead created for a promotion carries the captured flag (so that
// its restores pass it over) and still plays.
bool isInPlay(const ChessPiece* piece) { return piece != nullptr && isOnBoard(piece->square); }

// The row a pawn moves toward: row 7 for a top-side pawn, row 0 for the other side's.
int forwardStep(const ChessPiece* pawn) { return pawn->onTopSide ? 1 : -1; }
int promotionRow(const ChessPiece* pawn) { return pawn->onTopSide ? 7 : 0; }

// Does the piece attack the square? Its move geometry with a clear path; a pawn's reach is its
// two forward diagonals.
bool attacks(ChessPiece* piece, int square) { return !piece->reachableTarget(square).empty(); }

bool attackedByOther(const PieceList& pieces, int square, int ownColor) {
    for (ChessPiece* piece : pieces) {
        if (isInPlay(piece) && piece->color != ownColor && attacks(piece, square)) {
            return true;
        }
    }
    return false;
}

class MoveCollector {
  public:
    MoveCollector(WowChessStrategy& strategy, int color, const PieceList& pieces)
        : strategy_(strategy), color_(color), pieces_(pieces) {
        for (ChessPiece* piece : pieces_) {
            if (isInPlay(piece) && piece->color == color_ && isKing(piece)) {
                king_ = piece;
                break;
            }
        }
    }

    // The side's king in play, or null.
    const ChessPiece* king() const { return king_; }

    // Every legal move; with firstOnly, the walk stops at the first one found.
    std::vector<LegalMove> collect(const std::string& lastMoveText, bool firstOnly = false) {
        const auto lastMove = coordinateMoveSquares(lastMoveText);
        // The list of pieces is fixed before any trial, so trials cannot disturb the walk.
        for (ChessPiece* piece : pieces_) {
            if (firstOnly && !moves_.empty()) {
                break;
            }
            if (!isInPlay(piece) || piece->color != color_) {
                continue;
            }
            addSteps(piece);
            addCaptures(piece);
            if (isPawn(piece) && lastMove) {
                addEnPassant(piece, *lastMove);
            }
            if (piece == king_) {
                addCastlings(piece);
            }
        }
        return std::move(moves_);
    }

  private:
    // Keeps the move when the side's king is not attacked after it. Without a king there is
    // nothing to expose and every move is kept.
    void tryMove(ChessPiece* piece, const LegalMove& move, ChessPiece* taken, ChessPiece* rook) {
        TrialMoveGuard trial;
        if (taken != nullptr) {
            trial.move(taken, -1);
        }
        trial.move(piece, move.to);
        if (rook != nullptr) {
            trial.move(rook, move.rookTo);
        }
        if (king_ == nullptr || !attackedByOther(pieces_, king_->square, color_)) {
            moves_.push_back(move);
        }
    }

    LegalMove baseMove(ChessPiece* piece, int to) const {
        LegalMove move;
        move.from = piece->square;
        move.to = to;
        move.isPromotion = isPawn(piece) && rowOf(to) == promotionRow(piece);
        return move;
    }

    void addSteps(ChessPiece* piece) {
        for (int to : piece->freeTargets()) {
            if (isOnBoard(to) && strategy_.pieceAt(to) == nullptr) {
                tryMove(piece, baseMove(piece, to), nullptr, nullptr);
            }
        }
    }

    void addCaptures(ChessPiece* piece) {
        for (int to : piece->targetsWithGain(1)) {
            ChessPiece* taken = isOnBoard(to) ? strategy_.pieceAt(to) : nullptr;
            // A king is never taken: a side to move never has the enemy king in reach.
            if (taken == nullptr || taken->color == color_ || isKing(taken)) {
                continue;
            }
            LegalMove move = baseMove(piece, to);
            move.capturedSquare = to;
            tryMove(piece, move, taken, nullptr);
        }
    }

    // lastMove: the from and to squares of the previous move.
    void addEnPassant(ChessPiece* pawn, std::pair<int, int> lastMove) {
        const std::string plain = squareToText(lastMove.first) + squareToText(lastMove.second);
        const int to = pawn->enPassantTarget(plain);
        if (!isOnBoard(to) || rowOf(to) != rowOf(pawn->square) + forwardStep(pawn) ||
            std::abs(fileOf(to) - fileOf(pawn->square)) != 1) {
            return;
        }
        // The pawn that double-stepped stands beside ours, on the landing square's file.
        const int capturedSquare = makeSquare(fileOf(to), rowOf(pawn->square));
        ChessPiece* taken = strategy_.pieceAt(capturedSquare);
        if (taken == nullptr || !isPawn(taken) || taken->color == color_ ||
            capturedSquare != lastMove.second) {
            return;
        }
        LegalMove move = baseMove(pawn, to);
        move.isEnPassant = true;
        move.capturedSquare = capturedSquare;
        tryMove(pawn, move, taken, nullptr);
    }

    void addCastlings(ChessPiece* king) {
        const bool alreadyCastled = color_ == 0 ? strategy_.whiteCastled : strategy_.blackCastled;
        if (alreadyCastled || !isUnmovedCastlingPiece(*king) ||
            attackedByOther(pieces_, king->square, color_)) {
            return;
        }
        for (ChessPiece* rook : pieces_) {
            if (!isInPlay(rook) || rook->color != color_ || !isRook(rook) ||
                rowOf(rook->square) != rowOf(king->square) || !isUnmovedCastlingPiece(*rook)) {
                continue;
            }
            // The king's rule checks its row and that the squares up to the rook are empty.
            const int kingTo = king->castleMove(rook->square, true, true);
            const int rookTo = rook->castleMove(rook->square, true, false);
            if (!isOnBoard(kingTo) || !isOnBoard(rookTo) || kingTo == king->square ||
                rowOf(kingTo) != rowOf(king->square)) {
                continue;
            }
            // The king may not pass over or land on an attacked square.
            const int step = fileOf(kingTo) > fileOf(king->square) ? 10 : -10;
            bool safePath = true;
            for (int square = king->square + step; safePath && isOnBoard(square); square += step) {
                safePath = !attackedByOther(pieces_, square, color_);
                if (square == kingTo) {
                    break;
                }
            }
            if (!safePath) {
                continue;
            }
            LegalMove move = baseMove(king, kingTo);
            move.isCastling = true;
            move.rookFrom = rook->square;
            move.rookTo = rookTo;
            tryMove(king, move, nullptr, rook);
        }
    }

    WowChessStrategy& strategy_;
    int color_ = 0;
    PieceList pieces_;
    ChessPiece* king_ = nullptr;
    std::vector<LegalMove> moves_;
};

}  // namespace

std::vector<LegalMove> legalMoves(WowChessStrategy& strategy, int color,
                                  const std::string& lastMoveText) {
    const BoardRecord* board = strategy.currentBoard();
    if (board == nullptr) {
        return {};
    }
    MoveCollector collector(strategy, color, board->allPieces);
    return collector.collect(lastMoveText);
}

SideEnd sideEnd(WowChessStrategy& strategy, int color, const std::string& lastMoveText) {
    const BoardRecord* board = strategy.currentBoard();
    if (board == nullptr) {
        return SideEnd::PlaysOn;
    }
    MoveCollector collector(strategy, color, board->allPieces);
    const ChessPiece* king = collector.king();
    if (king == nullptr || !collector.collect(lastMoveText, true).empty()) {
        return SideEnd::PlaysOn;
    }
    return attackedByOther(board->allPieces, king->square, color) ? SideEnd::Mated
                                                                  : SideEnd::Stalemated;
}

namespace {

int materialValue(const ChessPiece* piece) {
    if (dynamic_cast<const ChessPawn*>(piece) != nullptr) {
        return 1;
    }
    if (dynamic_cast<const ChessKnight*>(piece) != nullptr ||
        dynamic_cast<const ChessBishop*>(piece) != nullptr) {
        return 3;
    }
    if (dynamic_cast<const ChessRook*>(piece) != nullptr) {
        return 5;
    }
    if (dynamic_cast<const ChessQueen*>(piece) != nullptr) {
        return 9;
    }
    return 0;  // the king
}

}  // namespace

int sideMaterial(WowChessStrategy& strategy, int color) {
    const BoardRecord* board = strategy.currentBoard();
    int material = 0;
    if (board != nullptr) {
        for (const ChessPiece* piece : board->allPieces) {
            if (isInPlay(piece) && piece->color == color) {
                material += materialValue(piece);
            }
        }
    }
    return material;
}

const LegalMove* findLegalMove(const std::vector<LegalMove>& legal, int from, int to) {
    const auto found = std::find_if(legal.begin(), legal.end(), [&](const LegalMove& move) {
        return move.from == from && move.to == to;
    });
    return found == legal.end() ? nullptr : &*found;
}

std::string legalMoveText(const LegalMove& move) {
    return squareToText(move.from) + squareToText(move.to);
}

bool isSquareAttacked(WowChessStrategy& strategy, int square, int color) {
    const BoardRecord* board = strategy.currentBoard();
    if (board == nullptr || !isOnBoard(square)) {
        return false;
    }
    for (ChessPiece* piece : board->allPieces) {
        if (isInPlay(piece) && piece->color == color && attacks(piece, square)) {
            return true;
        }
    }
    return false;
}

}  // namespace com::brenod::quillmarch
