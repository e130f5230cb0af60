/*
 * Plays a move text on the live board for a MoveTextTrial's lifetime. readMoveText turns the text
 * into the mover's squares and, for a castling, the rook's squares. play lifts any victim and
 * moves the mover and the rook through the TrialMoveGuard, and for a promotion adds a temporary
 * piece to allPieces. The destructor takes that piece out of the list before the guard restores
 * every moved piece.
 */
#include "board/move_text_trial.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "board/board_record.h"
#include "board/castling_rules.h"
#include "board/chess_king.h"
#include "board/chess_pawn.h"
#include "board/chess_piece.h"
#include "board/notation.h"
#include "board/promotion_piece.h"
#include "board/square.h"
#include "board/strategy.h"

namespace com::brenod::quillmarch {

namespace {

int fileOf(int square) { return square / 10; }
int rowOf(int square) { return square % 10; }

bool isPawn(const ChessPiece* piece) { return dynamic_cast<const ChessPawn*>(piece) != nullptr; }

// The row a pawn moves toward: row 7 for a top-side pawn, row 0 for the other side's.
int promotionRow(const ChessPiece* pawn) { return pawn->onTopSide ? 7 : 0; }

// The king's (or the single piece's) move of a text and the rook's move where the text names a
// castling. Nothing for the first when the text holds no move.
struct TextMoves {
    std::optional<std::pair<int, int>> move;
    std::optional<std::pair<int, int>> rookMove;
};

// Only the text before the first comma names the main move. castling[0] stays -1 unless
// castlingSquares recognises the text as a castling of moverColor.
TextMoves readMoveText(const std::string& moveText, int moverColor) {
    TextMoves read;
    int castling[4] = {-1, -1, -1, -1};
    const std::size_t comma = moveText.find(',');
    const std::string first = moveText.substr(0, std::min(comma, moveText.size()));
    // An eight-character text such as "e1g1h1f1" gives its first four characters, so its castling
    // squares are read as for "e1g1".
    castlingSquares(castling, first.size() == 8 ? first.substr(0, 4) : first, moverColor);
    // "O-O" anywhere in the first part, "O-O-O" included, takes both the king's and the rook's
    // move from the castling squares.
    if (first.find("O-O") != std::string::npos) {
        read.move = std::make_pair(castling[0], castling[1]);
        read.rookMove = std::make_pair(castling[2], castling[3]);
    } else {
        read.move = coordinateMoveSquares(first);
        if (comma != std::string::npos) {
            read.rookMove = coordinateMoveSquares(moveText.substr(comma + 1));
        } else if (first.size() == 8 && first.find('x') == std::string::npos) {
            read.rookMove = coordinateMoveSquares(first.substr(4));
        } else if (castling[0] >= 0) {  // "e1g1" and the other king castling moves
            read.rookMove = std::make_pair(castling[2], castling[3]);
        }
    }
    return read;
}

}  // namespace

MoveTextTrial::MoveTextTrial(WowChessStrategy& strategy, int moverColor,
                             const std::string& moveText) {
    play(strategy, moverColor, moveText);
}

MoveTextTrial::~MoveTextTrial() {
    // The new piece leaves the list before the guard puts the pawn back on its square.
    if (promoted_ != nullptr && board_ != nullptr) {
        std::erase(board_->allPieces, promoted_.get());
    }
    promoted_.reset();
    trial_.restore();
}

std::string MoveTextTrial::plainMove() const {
    return played() ? squareToText(from_) + squareToText(to_) : std::string();
}

void MoveTextTrial::play(WowChessStrategy& strategy, int moverColor, const std::string& moveText) {
    BoardRecord* board = strategy.currentBoard();
    if (board == nullptr || moveText.empty()) {
        return;
    }
    TextMoves read = readMoveText(moveText, moverColor);
    if (!read.move || !isOnBoard(read.move->first) || !isOnBoard(read.move->second)) {
        return;
    }
    const auto [from, to] = *read.move;
    ChessPiece* mover = strategy.pieceAt(from);
    // Every return up to here and at the own-piece check comes before the guard's first move, so
    // the board is untouched and played() stays false.
    if (mover == nullptr || mover->color != moverColor || from == to) {
        return;
    }
    ChessPiece* victim = strategy.pieceAt(to);
    // A pawn's diagonal step onto an empty square takes the piece on the target's file and the
    // mover's row: "e5d6" lifts the piece on d5.
    if (victim == nullptr && isPawn(mover) && fileOf(from) != fileOf(to)) {
        victim = strategy.pieceAt(makeSquare(fileOf(to), rowOf(from)));  // en passant
    }
    if (victim != nullptr) {
        if (victim->color == moverColor) {
            return;
        }
        // The victim is lifted before the mover arrives, so no two pieces ever share a square.
        trial_.move(victim, -1);
    }
    trial_.move(mover, to);
    // The rook moves only for a king mover and only when it is another piece of the mover's
    // colour; otherwise the king's move stands alone.
    if (read.rookMove && isKing(mover) && isOnBoard(read.rookMove->first) &&
        isOnBoard(read.rookMove->second)) {
        ChessPiece* rook = strategy.pieceAt(read.rookMove->first);
        if (rook != nullptr && rook != mover && rook->color == moverColor) {
            trial_.move(rook, read.rookMove->second);
        }
    }
    if (isPawn(mover) && rowOf(to) == promotionRow(mover)) {
        const char letter = promotionLetter(moveText);
        promoted_ = makePromotedPiece(letter == '\0' ? 'q' : letter, to, mover->color, &strategy,
                                      mover->clientType);
        promoted_->setTopSide(mover->topSide);
        // Room is made before the pawn leaves, so push_back cannot fail once the pawn is off the
        // board.
        board->allPieces.reserve(board->allPieces.size() + 1);
        trial_.move(mover, -1);
        board->allPieces.push_back(promoted_.get());
        // board_ is set only here, so the destructor erases a piece only when one joined the list.
        board_ = board;
    }
    // from_ is set last, so played() becomes true only after the whole move is on the board.
    from_ = from;
    to_ = to;
}

}  // namespace com::brenod::quillmarch
