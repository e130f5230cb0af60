/*
 * Unit tests for the FEN side of the position command. fenPlacementError checks the placement
 * field alone, parseFenTokens splits a whole command into FenFields and the moves after it, and
 * fenCheckError refuses a side not to move that stands in check. placeFenPieces and uciPosition
 * put the pieces on a board and replay moves. An empty string from a checking function means the
 * input is accepted. The square numbers given to pieceAt follow file × 10 + (8 − rank): a8 is 0,
 * e8 is 40, e1 is 47 and h1 is 77.
 */
#include <gtest/gtest.h>

#include "board/chess_king.h"
#include "board/chess_pawn.h"
#include "board/chess_rook.h"
#include "board/strategy.h"
#include "uci/fen_setup.h"
#include "uci/uci_test_support.h"

namespace com::brenod::quillmarch {
namespace {

using testing::uciPosition;
using testing::words;

// The placement field of the standard starting position.
const char* kStartPlacement = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

TEST(FenPlacementCheck, AcceptsLegalSetUpsAndNamesEachFault) {
    EXPECT_EQ(fenPlacementError(kStartPlacement), "");
    EXPECT_EQ(fenPlacementError("4k3/8/8/8/8/8/8/4K3"), "");
    struct Case {
        const char* placement;
        const char* fault;
    };
    const Case cases[] = {
        {"", "no placement"},
        {"4k3/8/8/8/8/8/4K3", "ranks"},                // seven ranks
        {"4k3/8/8/8/8/8/8/8/4K3", "more than 8 ranks"},
        {"4k3/8/8/8/8/8/8/4K4", "more than 8 squares"},
        {"4k3/8/8/8/8/8/8/4K2", "does not hold 8"},
        {"44k/8/8/8/8/8/8/4K3", "more than 8 squares"},  // 4+4 then a piece: off the board
        {"4k3/8/8/8/8/8/8/4X3", "unknown character"},
        {"4k3/8/8/8/8/8/8/8", "exactly one king"},
        {"4k2k/8/8/8/8/8/8/4K3", "exactly one king"},
        {"4k3/8/8/8/8/8/8/4K2K", "exactly one king"},
        {"P3k3/8/8/8/8/8/8/4K3", "pawn on rank 8"},
        {"4k3/8/8/8/8/8/8/p3K3", "pawn on rank 1"},
        {"QQQQkQQQ/QQQQQQQQ/Q7/8/8/8/8/4K3", "more than 16"},
    };
    // Each fault only has to contain its fragment, so the wording around it may change without
    // breaking the test; the failure message shows the placement and the full error.
    for (const Case& c : cases) {
        const std::string error = fenPlacementError(c.placement);
        EXPECT_NE(error.find(c.fault), std::string::npos)
            << c.placement << " gave '" << error << "'";
    }
}

// Every command here starts with "position fen", so the same start index 1 serves them all.
TEST(FenPlacementCheck, ReadsTheFullFormAndTheShortForm) {
    FenFields fen;
    std::vector<std::string> moves;
    // Appended, not joined with +: GCC 12 warns falsely (-Warray-bounds) on that chain.
    std::string fullLine = "position fen ";
    fullLine.append(kStartPlacement).append(" w KQkq - 0 1 moves e2e4 e7e5");
    EXPECT_EQ(parseFenTokens(words(fullLine), 1, fen, moves), "");
    EXPECT_EQ(fen.placement, kStartPlacement);
    EXPECT_EQ(fen.side, "w");
    EXPECT_EQ(fen.castling, "KQkq");
    EXPECT_EQ(fen.enPassant, "-");
    EXPECT_EQ(moves, (std::vector<std::string>{"e2e4", "e7e5"}));

    // The same fen and moves are reused from the full form. castling, which held "KQkq", comes
    // back empty and the two moves are gone, which shows the short form resets both.
    EXPECT_EQ(parseFenTokens(words("position fen 4k3/8/8/8/8/8/8/4K3 b"), 1, fen, moves), "");
    EXPECT_EQ(fen.side, "b");
    EXPECT_TRUE(fen.castling.empty());
    EXPECT_TRUE(moves.empty());

    // Each line has to give a non-empty error; the test does not check the wording.
    const char* bad[] = {
        "position fen",                                 // no placement
        "position fen 4k3/8/8/8/8/8/8/4K3",             // no side
        "position fen 4k3/8/8/8/8/8/8/4K3 x",           // unknown side
        "position fen 4k3/8/8/8/8/8/8/4K3 moves e2e4",  // side missing before moves
        "position fen 4k3/8/8/8/8/8/8/4K3 w KX -",      // castling letter
        "position fen 4k3/8/8/8/8/8/8/4K3 w KK -",      // repeated letter
        "position fen 4k3/8/8/8/8/8/8/4K3 w - e3",      // en passant on White's own rank
        "position fen 4k3/8/8/8/8/8/8/4K3 w - 0 1 2 3",  // too many fields
    };
    for (const char* line : bad) {
        EXPECT_NE(parseFenTokens(words(line), 1, fen, moves), "") << line;
    }
}

TEST(FenPlacementCheck, RefusesTheSideNotToMoveInCheck) {
    const auto fenOf = [](const char* placement, const char* side) {
        FenFields fen;
        fen.placement = placement;
        fen.side = side;
        return fen;
    };
    // The rook on h1 attacks neither king, so both sides pass.
    EXPECT_EQ(fenCheckError(fenOf("4k3/8/8/8/8/8/8/4K2R", "w"), "UCI"), "");  // own check
    EXPECT_EQ(fenCheckError(fenOf("4k3/8/8/8/8/8/8/4K2R", "b"), "UCI"), "");
    // The rook on h8 checks the black king on e8 along rank 8 while White is to move, so the side
    // not to move stands in check and the position is refused.
    EXPECT_NE(fenCheckError(fenOf("4k2R/8/8/8/8/8/8/4K3", "w"), "UCI"), "");
    // The black pawn on d2 attacks e1. With Black to move, White is the side in check and the
    // position is refused; with White to move, the check is White's own and is allowed.
    EXPECT_NE(fenCheckError(fenOf("4k3/8/8/8/8/8/3p4/4K3", "b"), "UCI"), "");
    EXPECT_EQ(fenCheckError(fenOf("4k3/8/8/8/8/8/3p4/4K3", "w"), "UCI"), "");
}

TEST(FenPlacementSetUp, BlackIsTheFirstSideWhateverTheKingsRows) {
    // The white king on rank 8 and the black king on rank 1.
    WowChessStrategy strategy;
    strategy.newGame("UCI");
    // The kings' rows count down from rank 8: the white king on rank 8 gets row 0 and the black
    // king on rank 1 gets row 7.
    const KingRows rows = placeFenPieces(strategy, "4K3/8/8/8/8/8/p7/4k3", "UCI", true);
    strategy.attachBoard("UCI");
    EXPECT_EQ(rows.white, 0);
    EXPECT_EQ(rows.black, 7);
    ASSERT_NE(strategy.currentBoard(), nullptr);
    // The first side is Black here: its pawn and king make 2 pieces, and White's lone king makes
    // 1. The loop checks that every black piece (color 1) sits on the top side.
    EXPECT_EQ(strategy.currentBoard()->firstSidePieces.size(), 2u);
    EXPECT_EQ(strategy.currentBoard()->secondSidePieces.size(), 1u);
    for (const ChessPiece* piece : strategy.currentBoard()->allPieces) {
        EXPECT_EQ(piece->topSide, piece->color == 1) << piece->name;
    }
    // Square 40 is e8 (4 × 10 + 0), and 6 is a2 (0 × 10 + 6).
    const ChessPiece* whiteKing = strategy.pieceAt(40);
    ASSERT_NE(dynamic_cast<const ChessKing*>(whiteKing), nullptr);
    EXPECT_EQ(whiteKing->color, 0);
    EXPECT_EQ(whiteKing->name, "KingWhite4040");  // the constructor appends the square again
    EXPECT_NE(dynamic_cast<const ChessPawn*>(strategy.pieceAt(6)), nullptr);
}

TEST(FenPlacementSetUp, CastlingFieldSetsTheRightsOfKingsAndRooks) {
    testing::UciPosition position =
        uciPosition("r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1");
    WowChessStrategy& strategy = *position.strategy;
    // The castling field "Kq" gives White only the king side, so e1 and h1 may castle but a1 may
    // not, and gives Black only the queen side, so e8 and a8 may castle but h8 may not. Each king
    // is allowed because it keeps one right.
    EXPECT_TRUE(strategy.pieceAt(47)->castlingAllowed);   // K
    EXPECT_TRUE(strategy.pieceAt(77)->castlingAllowed);   // h1
    EXPECT_FALSE(strategy.pieceAt(7)->castlingAllowed);   // a1
    EXPECT_TRUE(strategy.pieceAt(40)->castlingAllowed);   // k
    EXPECT_FALSE(strategy.pieceAt(70)->castlingAllowed);  // h8
    EXPECT_TRUE(strategy.pieceAt(0)->castlingAllowed);    // a8

    const std::vector<std::string> legal = testing::legalMovesOf(position);
    // The rights show in the legal moves: e1g1 is listed and e1c1 is not; with "-" below, neither
    // is.
    EXPECT_NE(std::find(legal.begin(), legal.end(), "e1g1"), legal.end());
    EXPECT_EQ(std::find(legal.begin(), legal.end(), "e1c1"), legal.end());

    testing::UciPosition none = uciPosition("r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1");
    const std::vector<std::string> noCastling = testing::legalMovesOf(none);
    EXPECT_EQ(std::find(noCastling.begin(), noCastling.end(), "e1g1"), noCastling.end());
    EXPECT_EQ(std::find(noCastling.begin(), noCastling.end(), "e1c1"), noCastling.end());
}

// The en-passant field opens the capture without becoming a move of the game: the game record
// is empty after the set-up, as after any FEN, and holds only the moves replayed after it.
TEST(FenPlacementSetUp, EnPassantFieldOpensTheCaptureButRecordsNoMove) {
    testing::UciPosition position = uciPosition("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    const GameRecord& record = position.strategy->gameRecord;
    // The d6 field becomes the double step d7d5 that would have made it possible. enPassantMove
    // reports that step and a clone keeps it, while lastMove and the game record stay empty.
    EXPECT_EQ(position.replay.lastMoveText, "d7d5");
    EXPECT_TRUE(record.moveHistory.empty());
    EXPECT_EQ(record.moveCount, 0);
    EXPECT_EQ(position.strategy->lastMove(), "");
    EXPECT_EQ(position.strategy->enPassantMove(), "d7d5");
    std::unique_ptr<WowChessStrategy> clone(position.strategy->clone("UCI", 1));
    EXPECT_EQ(clone->enPassantMove(), "d7d5");
    const std::vector<std::string> legal = testing::legalMovesOf(position);
    EXPECT_NE(std::find(legal.begin(), legal.end(), "e5d6"), legal.end());

    // Without the field there is no en-passant capture.
    testing::UciPosition plain = uciPosition("4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1");
    const std::vector<std::string> plainLegal = testing::legalMovesOf(plain);
    EXPECT_EQ(std::find(plainLegal.begin(), plainLegal.end(), "e5d6"), plainLegal.end());

    // The capture replays: the black pawn leaves the board.
    testing::UciPosition taken = uciPosition("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", {"e5d6"});
    EXPECT_EQ(taken.replay.error, "");
    // After e5d6, d5 (square 33) is empty and d6 (square 32) holds the white pawn. The record
    // writes the capture as "e5xd6", and that move becomes the new en-passant reference.
    EXPECT_EQ(taken.strategy->pieceAt(33), nullptr);
    EXPECT_NE(taken.strategy->pieceAt(32), nullptr);
    EXPECT_EQ(taken.strategy->gameRecord.moveHistory, std::vector<std::string>{"e5xd6"});
    EXPECT_EQ(taken.strategy->gameRecord.moveCount, 1);
    EXPECT_EQ(taken.strategy->enPassantMove(), "e5xd6");
}

}  // namespace
}  // namespace com::brenod::quillmarch
