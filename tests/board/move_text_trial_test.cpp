// MoveTextTrial: a move text played on the live board for the trial's lifetime and taken back.

#include "board/move_text_trial.h"

#include <gtest/gtest.h>

#include <string>

#include "board/castling_rules.h"
#include "board/chess_bishop.h"
#include "board/chess_knight.h"
#include "board/chess_piece.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"
#include "board/strategy.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

TEST(MoveTextTrialTest, PlaysEveryTextFormAndTakesItBack) {
    struct Case {
        const char* fen;
        int color;
        const char* text;
        const char* plain;  // "" when the text names no move of the side
        int rookTo;         // where a castling's rook stands meanwhile, -1 for none
        int emptied;        // a square empty meanwhile (a castling rook's start, an en-passant
                            // victim's square), -1 for none
    };
    // Square codes: file * 10 + 8 - rank (f1 is 57, h1 77, a8 0, d8 30, d5 33).
    const char* castle = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
    const Case cases[] = {
        {castle, 0, "O-O", "e1g1", 57, 77},
        {castle, 0, "e1g1", "e1g1", 57, 77},
        {castle, 0, "e1g1,h1f1", "e1g1", 57, 77},
        {castle, 0, "e1g1h1f1", "e1g1", 57, 77},
        {castle, 1, "O-O-O", "e8c8", 30, 0},
        {castle, 0, "e1f1", "e1f1", -1, -1},
        // A capture with and without its mark; en passant lifts the pawn beside.
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", 0, "e4xd5", "e4d5", -1, -1},
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", 0, "e4d5", "e4d5", -1, -1},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", 0, "e5xd6", "e5d6", -1, 33},
        // No move of the side.
        {castle, 0, "", "", -1, -1},
        {castle, 0, "Pat", "", -1, -1},
        {castle, 0, "true", "", -1, -1},
        {castle, 0, "d4d5", "", -1, -1},
        {castle, 1, "e1g1", "", -1, -1},
        {castle, 0, "a1e1", "", -1, -1},
        {castle, 0, "e1e1", "", -1, -1},
    };
    for (const Case& test : cases) {
        auto strategy = strategyFromFen(test.fen, FenBoard::Normal);
        const BoardSnapshot before = takeBoardSnapshot(*strategy);
        {
            const MoveTextTrial trial(*strategy, test.color, test.text);
            const std::string plain = test.plain;
            ASSERT_EQ(trial.played(), !plain.empty()) << test.text;
            EXPECT_EQ(trial.plainMove(), plain) << test.text;
            EXPECT_FALSE(trial.promoted()) << test.text;
            if (!trial.played()) {
                EXPECT_EQ(trial.from(), -1);
                EXPECT_EQ(trial.to(), -1);
                EXPECT_TRUE(boardUnchanged(before, *strategy)) << test.text;
                continue;
            }
            const ChessPiece* mover = strategy->pieceAt(trial.to());
            ASSERT_NE(mover, nullptr) << test.text;
            EXPECT_EQ(mover->color, test.color) << test.text;
            EXPECT_EQ(strategy->pieceAt(trial.from()), nullptr) << test.text;
            if (test.rookTo >= 0) {
                ASSERT_NE(strategy->pieceAt(test.rookTo), nullptr) << test.text;
                EXPECT_EQ(strategy->pieceAt(test.rookTo)->color, test.color) << test.text;
            }
            if (test.emptied >= 0) {
                EXPECT_EQ(strategy->pieceAt(test.emptied), nullptr) << test.text;
            }
        }
        EXPECT_TRUE(boardUnchanged(before, *strategy)) << test.text;
    }
}

// A promotion puts the piece of its letter in the pawn's place, a queen without one, for the
// trial only. The new piece is the trial's own: a promoted rook has no castling right.
TEST(MoveTextTrialTest, APromotionPutsItsPieceInThePawnsPlaceForTheTrialOnly) {
    const struct {
        const char* text;
        char kind;  // 'q', 'r', 'b' or 'n'
    } rows[] = {
        {"b7b8", 'q'},   {"b7xa8", 'q'}, {"b7b8q", 'q'},  {"b7b8r", 'r'},
        {"b7xa8r", 'r'}, {"b7b8b", 'b'}, {"b7xa8n", 'n'},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        auto strategy = strategyFromFen("r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", FenBoard::Normal);
        const BoardSnapshot before = takeBoardSnapshot(*strategy);
        const std::size_t pieces = strategy->currentBoard()->allPieces.size();
        {
            const MoveTextTrial trial(*strategy, 0, row.text);
            ASSERT_TRUE(trial.played());
            ASSERT_TRUE(trial.promoted());
            const ChessPiece* piece = strategy->pieceAt(trial.to());
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece, trial.promotedPiece());
            EXPECT_EQ(piece->color, 0);
            EXPECT_EQ(dynamic_cast<const ChessQueen*>(piece) != nullptr, row.kind == 'q');
            EXPECT_EQ(dynamic_cast<const ChessRook*>(piece) != nullptr, row.kind == 'r');
            EXPECT_EQ(dynamic_cast<const ChessBishop*>(piece) != nullptr, row.kind == 'b');
            EXPECT_EQ(dynamic_cast<const ChessKnight*>(piece) != nullptr, row.kind == 'n');
            if (row.kind == 'r') {
                EXPECT_FALSE(isUnmovedCastlingPiece(*piece));
            }
            EXPECT_EQ(strategy->currentBoard()->allPieces.size(), pieces + 1);
        }
        EXPECT_TRUE(boardUnchanged(before, *strategy));
        EXPECT_EQ(strategy->currentBoard()->allPieces.size(), pieces);
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
