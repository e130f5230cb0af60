// The pieces a pawn can become: the promotion letter a move text carries, and the new piece.

#include "board/promotion_piece.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/castling_rules.h"
#include "board/chess_bishop.h"
#include "board/chess_knight.h"
#include "board/chess_piece.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"

namespace com::brenod::quillmarch {
namespace {

TEST(PromotionPieceTest, TheLetterFollowsTheToSquare) {
    const struct {
        const char* text;
        char letter;
    } rows[] = {
        {"e7e8q", 'q'},
        {"b2b1r", 'r'},
        {"d7xc8n", 'n'},
        {"a2xb1b", 'b'},
        // No letter, another letter, or a text that is no coordinate move.
        {"e7e8", '\0'},
        {"d7xc8", '\0'},
        {"e7e8k", '\0'},
        {"e7e8Q", '\0'},
        {"e1g1h1f1", '\0'},
        {"O-O-O", '\0'},
        {"", '\0'},
        {"e9e8q", '\0'},
        {"e7e8qq", '\0'},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(promotionLetter(row.text), row.letter) << row.text;
    }
}

// Each letter makes its piece of the colour on the square; a promoted rook never castles, even
// standing on the square it was made on.
TEST(PromotionPieceTest, EachLetterMakesItsPiece) {
    for (const int color : {0, 1}) {
        const int square = color == 0 ? 70 : 77;  // h8, h1
        auto queen = makePromotedPiece('q', square, color, nullptr, "UCI");
        auto rook = makePromotedPiece('r', square, color, nullptr, "UCI");
        auto bishop = makePromotedPiece('b', square, color, nullptr, "UCI");
        auto knight = makePromotedPiece('n', square, color, nullptr, "UCI");
        ASSERT_NE(dynamic_cast<ChessQueen*>(queen.get()), nullptr);
        ASSERT_NE(dynamic_cast<ChessRook*>(rook.get()), nullptr);
        ASSERT_NE(dynamic_cast<ChessBishop*>(bishop.get()), nullptr);
        ASSERT_NE(dynamic_cast<ChessKnight*>(knight.get()), nullptr);
        for (const ChessPiece* piece : {queen.get(), rook.get(), bishop.get(), knight.get()}) {
            EXPECT_EQ(piece->color, color);
            EXPECT_EQ(piece->square, square);
        }
        EXPECT_EQ(rook->startSquare, square);
        EXPECT_FALSE(isUnmovedCastlingPiece(*rook));
        EXPECT_EQ(makePromotedPiece('k', square, color, nullptr, "UCI"), nullptr);
        EXPECT_EQ(makePromotedPiece('\0', square, color, nullptr, "UCI"), nullptr);
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
