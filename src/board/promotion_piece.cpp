/*
 * Reads the promotion letter off a coordinate move text and builds the piece that letter names.
 * promotionLetter accepts a text only when its length is exactly the to square plus one letter and
 * its squares parse. makePromotedPiece turns one of the four letters into a new piece of the given
 * colour, named with that class's colour prefix.
 */
#include "board/promotion_piece.h"

#include "board/castling_rules.h"
#include "board/chess_bishop.h"
#include "board/chess_knight.h"
#include "board/chess_piece.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"
#include "board/constants.h"

namespace com::brenod::quillmarch {

char promotionLetter(const std::string& moveText) {
    // from square, an optional capture mark, to square, letter
    const std::size_t toStart = moveText.size() > 2 && moveText[2] == 'x' ? 3 : 2;
    if (moveText.size() != toStart + 3 || !coordinateMoveSquares(moveText)) {
        return '\0';
    }
    const char letter = moveText[toStart + 2];
    return letter == 'q' || letter == 'r' || letter == 'b' || letter == 'n' ? letter : '\0';
}

std::unique_ptr<ChessPiece> makePromotedPiece(char letter, int square, int color,
                                              WowChessStrategy* strategy,
                                              const std::string& clientType) {
    const bool white = color == 0;
    switch (letter) {
        case 'q':
            return std::make_unique<ChessQueen>(square, color, white ? QueenWhite : queenBlack,
                                                strategy, clientType);
        case 'r': {
            auto rook = std::make_unique<ChessRook>(square, color, white ? RookWhite : rookBlack,
                                                    strategy, clientType);
            // Cleared so the new rook never castles, even when it stands on a rook's home square.
            rook->castlingAllowed = false;
            return rook;
        }
        case 'b':
            return std::make_unique<ChessBishop>(square, color, white ? BishopWhite : bishopBlack,
                                                 strategy, clientType);
        case 'n':
            return std::make_unique<ChessKnight>(square, color, white ? NknightWhite : nknightBlack,
                                                 strategy, clientType);
        // Any other letter, including the '\0' that promotionLetter returns, yields null, which
        // the caller must check.
        default:
            return nullptr;
    }
}

}  // namespace com::brenod::quillmarch
