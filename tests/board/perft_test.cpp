// Perft counts from well-known positions check the legal-move list, and through it every piece
// class's steps, captures, double steps, en passant and castling. Moves are made on the live
// pieces through a trial guard and taken back; a promotion at the last ply counts four moves,
// and a promotion inside the tree is followed with each of the four new pieces in turn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/chess_bishop.h"
#include "board/chess_knight.h"
#include "board/chess_piece.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"
#include "board/constants.h"
#include "board/draw_rules.h"
#include "board/legal_moves.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"
#include "uci/uci_test_support.h"

namespace com::brenod::quillmarch {
namespace {

constexpr int kPromotionPieces = 4;

// The four pieces a pawn may become, as the test creates them.
std::unique_ptr<ChessPiece> promotedPiece(int kind, int square, int color,
                                          WowChessStrategy& strategy) {
    const bool white = color == 0;
    switch (kind) {
        case 0:
            return std::make_unique<ChessQueen>(square, color, white ? QueenWhite : queenBlack,
                                                &strategy, "UCI");
        case 1:
            return std::make_unique<ChessRook>(square, color, white ? RookWhite : rookBlack,
                                               &strategy, "UCI");
        case 2:
            return std::make_unique<ChessBishop>(square, color, white ? BishopWhite : bishopBlack,
                                                 &strategy, "UCI");
        default:
            return std::make_unique<ChessKnight>(square, color, white ? NknightWhite : nknightBlack,
                                                 &strategy, "UCI");
    }
}

// One move made for the walk of the tree: the taken piece lifted, the mover (and a castling
// rook) moved, the move's text appended to the game's history, which is how the legal-move
// list learns that a king or rook has moved. A promotion lifts the pawn and puts a piece owned
// by this object on the square, listed in allPieces only while the move stands. Everything is
// undone when the object goes.
class PlayedMove {
  public:
    PlayedMove(WowChessStrategy& strategy, const LegalMove& move, int promotionKind)
        : strategy_(strategy) {
        ChessPiece* mover = strategy.pieceAt(move.from);
        if (move.capturedSquare >= 0) {
            trial_.move(strategy.pieceAt(move.capturedSquare), -1);
        }
        if (move.isPromotion) {
            trial_.move(mover, -1);
            promoted_ = promotedPiece(promotionKind, move.to, mover->color, strategy);
            promoted_->setTopSide(mover->topSide);
            strategy.currentBoard()->allPieces.push_back(promoted_.get());
        } else {
            trial_.move(mover, move.to);
        }
        if (move.isCastling) {
            trial_.move(strategy.pieceAt(move.rookFrom), move.rookTo);
        }
        strategy.gameRecord.moveHistory.push_back(legalMoveText(move));
    }
    PlayedMove(const PlayedMove&) = delete;
    PlayedMove& operator=(const PlayedMove&) = delete;
    ~PlayedMove() {
        strategy_.gameRecord.moveHistory.pop_back();
        if (promoted_) {
            std::erase(strategy_.currentBoard()->allPieces, promoted_.get());
        }
    }

  private:
    WowChessStrategy& strategy_;
    TrialMoveGuard trial_;
    std::unique_ptr<ChessPiece> promoted_;
};

std::int64_t perft(WowChessStrategy& strategy, int color, const std::string& lastMove, int depth) {
    const std::vector<LegalMove> moves = legalMoves(strategy, color, lastMove);
    std::int64_t count = 0;
    for (const LegalMove& move : moves) {
        if (depth == 1) {
            count += move.isPromotion ? kPromotionPieces : 1;
            continue;
        }
        const int kinds = move.isPromotion ? kPromotionPieces : 1;
        for (int kind = 0; kind < kinds; ++kind) {
            PlayedMove played(strategy, move, kind);
            count += perft(strategy, 1 - color, legalMoveText(move), depth - 1);
        }
    }
    return count;
}

struct PerftCase {
    const char* name;
    const char* fen;
    int color;  // side to move
    int depth;
    std::int64_t nodes;
};

class PerftTest : public ::testing::TestWithParam<PerftCase> {};

TEST_P(PerftTest, CountsMatchAndBoardIsRestored) {
    const PerftCase& test = GetParam();
    // Black on top, as the front end sets up every FEN, also where the white king stands on a
    // higher rank than the black one.
    auto strategy = strategyFromFen(test.fen, FenBoard::Normal);
    const BoardSnapshot before = takeBoardSnapshot(*strategy);
    EXPECT_EQ(perft(*strategy, test.color, enPassantMoveText(test.fen), test.depth), test.nodes);
    EXPECT_TRUE(boardUnchanged(before, *strategy));
}

INSTANTIATE_TEST_SUITE_P(
    WellKnownPositions, PerftTest,
    ::testing::Values(
        PerftCase{"StartPosition", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 0, 3,
                  8902},
        // Castling both ways, en passant, pins and many captures.
        PerftCase{"Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 0,
                  2, 2039},
        // Rook and pawn ending with an en passant that would expose the king along the rank.
        PerftCase{"RookEnding", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 0, 4, 43238},
        // Promotions with and without capture, on the last ply and inside the tree.
        PerftCase{"Promotions", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -", 0,
                  3, 9467},
        // A white pawn set up on the seventh rank promoting by capture, and castling rights.
        PerftCase{"PawnOnSeventh", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -", 0, 2,
                  1486}),
    [](const ::testing::TestParamInfo<PerftCase>& info) { return std::string(info.param.name); });

// The final check's own contract on one position: every text is a coordinate move, castling is
// the king's move, and the board stands as before.
TEST(LegalMovesTest, StartPositionListsTwentyMovesAsCoordinateTexts) {
    auto strategy = strategyFromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    const BoardSnapshot before = takeBoardSnapshot(*strategy);
    const std::vector<LegalMove> moves = legalMoves(*strategy, 0, "");
    ASSERT_EQ(moves.size(), 20u);
    std::vector<std::string> texts;
    for (const LegalMove& move : moves) {
        texts.push_back(legalMoveText(move));
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "e2e4"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "g1f3"), texts.end());
    EXPECT_TRUE(boardUnchanged(before, *strategy));
}

TEST(LegalMovesTest, CastlingNeedsUnmovedPiecesAndSafeSquares) {
    struct Case {
        const char* fen;
        std::vector<std::string> moves;  // the game's moves before White's turn
        std::vector<std::string> castlings;
    };
    const std::vector<Case> cases = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", {}, {"e1c1", "e1g1"}},
        // A king that went away and came back keeps its square but not its right.
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", {"e1e2", "a8b8", "e2e1", "b8a8"}, {}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", {"h1h2", "a8b8", "h2h1", "b8a8"}, {"e1c1"}},
        // f1 attacked: no short castling; b1 attacked (b8 rook) does not stop the long one.
        {"r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq -", {}, {"e1c1"}},
        {"1r2k2r/8/8/8/8/8/8/R3K2R w KQkq -", {}, {"e1c1", "e1g1"}},
        {"r3k2r/8/8/8/8/8/8/R3K1rR w KQkq -", {}, {}},  // in check
        {"r3k2r/8/8/8/8/8/6r1/R3K2R w KQkq -", {}, {"e1c1"}},
    };
    for (const Case& test : cases) {
        testing::UciPosition game = testing::uciPosition(test.fen, test.moves);
        ASSERT_TRUE(game.replay.error.empty()) << test.fen << ": " << game.replay.error;
        std::vector<std::string> castlings;
        for (const LegalMove& move : legalMoves(*game.strategy, 0, game.replay.lastMoveText)) {
            if (move.isCastling) {
                castlings.push_back(legalMoveText(move));
            }
        }
        std::sort(castlings.begin(), castlings.end());
        EXPECT_EQ(castlings, test.castlings) << test.fen << " after " << test.moves.size();
    }
}

// Only moves played on the board take a castling right away: a king or rook a trial still on the
// board moved away and back has none until the trial is undone, and the moves the decision steps
// write into the game record during a search take none.
TEST(LegalMovesTest, CastlingRightsFollowTheBoardNotTheRecords) {
    auto strategy = strategyFromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    auto castlings = [&]() {
        std::vector<std::string> texts;
        for (const LegalMove& move : legalMoves(*strategy, 0, "")) {
            if (move.isCastling) {
                texts.push_back(legalMoveText(move));
            }
        }
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    const std::vector<std::string> both = {"e1c1", "e1g1"};
    {
        TrialMoveGuard line;
        line.move(strategy->pieceAt(77), 76);  // h1h2
        line.move(strategy->pieceAt(76), 77);  // h2h1
        EXPECT_EQ(castlings(), std::vector<std::string>{"e1c1"});
    }
    EXPECT_EQ(castlings(), both);
    for (const char* record : {"e1f1", "h1g1", "a1b1", "f1e1"}) {
        strategy->recordMove(record, "UCI", "", true, false);
    }
    EXPECT_EQ(castlings(), both);
}

TEST(LegalMovesTest, EnPassantOnlyRightAfterTheDoubleStep) {
    auto strategy = strategyFromFen("4k3/8/8/3pP3/8/8/8/4K3 w - -");
    auto enPassant = [&](const std::string& lastMove) {
        for (const LegalMove& move : legalMoves(*strategy, 0, lastMove)) {
            if (move.isEnPassant) {
                return legalMoveText(move) + " takes " + std::to_string(move.capturedSquare);
            }
        }
        return std::string("none");
    };
    EXPECT_EQ(enPassant("d7d5"), "e5d6 takes 33");
    EXPECT_EQ(enPassant("d6d5"), "none");
    EXPECT_EQ(enPassant(""), "none");
    EXPECT_EQ(enPassant("O-O"), "none");
    EXPECT_EQ(enPassant("e8e7"), "none");
}

TEST(LegalMovesTest, SideEndTellsAMateFromAStalemate) {
    struct Case {
        const char* fen;
        int color;
        SideEnd end;
    };
    const Case cases[] = {
        {"4k3/4Q3/4K3/8/8/8/8/8 b - -", 1, SideEnd::Mated},
        {"8/8/8/8/8/4k3/4q3/4K3 w - -", 0, SideEnd::Mated},
        {"7k/5Q2/6K1/8/8/8/8/8 b - -", 1, SideEnd::Stalemated},
        {"8/8/8/8/8/5k2/5q2/7K w - -", 0, SideEnd::Stalemated},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 0, SideEnd::PlaysOn},
        // In check with a way out, and a side without a king: neither is an end.
        {"4k3/4Q3/8/4K3/8/8/8/8 b - -", 1, SideEnd::PlaysOn},
        {"8/8/8/8/8/8/8/4K3 w - -", 1, SideEnd::PlaysOn},
    };
    for (const Case& test : cases) {
        auto strategy = strategyFromFen(test.fen);
        const BoardSnapshot before = takeBoardSnapshot(*strategy);
        EXPECT_EQ(sideEnd(*strategy, test.color, ""), test.end) << test.fen;
        EXPECT_TRUE(boardUnchanged(before, *strategy)) << test.fen;
    }
}

// The move test every chooser asks: a stalemate while ahead is refused; a mate, and a stalemate
// while level or behind, are not.
TEST(LegalMovesTest, StalematesWhileAheadOnlyWhenTheMoverIsAhead) {
    struct Case {
        const char* fen;
        int color;
        const char* move;
        bool stalemates;
    };
    const Case cases[] = {
        // A capture that leaves the lone king no square, far ahead.
        {"B7/8/6Q1/4k3/4p3/4B3/K4P2/8 w - -", 0, "a8xe4", true},
        {"B7/8/6Q1/4k3/4p3/4B3/K4P2/8 w - -", 0, "g6g7", false},
        // A pawn that promotes counts and moves as the queen it becomes.
        {"7K/5k2/8/8/8/8/1p6/8 b - -", 1, "b2b1", true},
        {"7K/5k2/8/8/8/8/1p6/8 b - -", 1, "f7e7", false},
        {"7k/5K2/8/6P1/8/8/8/8 w - -", 0, "g5g6", true},
        // A mate is no stalemate.
        {"7k/8/5K2/8/8/8/8/6Q1 w - -", 0, "g1g7", false},
        {"7k/5K2/8/8/8/8/8/6R1 w - -", 0, "g1h1", false},
        // Level or behind, a stalemate is a draw worth having.
        {"k6b/6p1/PK4P1/8/8/8/8/8 w - -", 0, "a6a7", false},
        // Castling in every form: only with the rook on f1 is the king on g3 left no square.
        {"8/8/6N1/5B2/8/6k1/8/4K2R w K -", 0, "O-O", true},
        {"8/8/6N1/5B2/8/6k1/8/4K2R w K -", 0, "e1g1", true},
        {"8/8/6N1/5B2/8/6k1/8/4K2R w K -", 0, "e1g1,h1f1", true},
        {"8/8/6N1/5B2/8/6k1/8/4K2R w K -", 0, "e1g1h1f1", true},
        {"8/8/6N1/5B2/8/6k1/8/4K2R w K -", 0, "e1f1", false},
        {"8/8/6N1/5B2/8/6k1/8/4K2R w K -", 1, "O-O", false},
        // En passant takes the pawn that could still move; the capture mark changes nothing.
        {"7k/5K2/6B1/3pP3/8/8/8/8 w - d6", 0, "e5d6", true},
        {"7k/5K2/6B1/3pP3/8/8/8/8 w - d6", 0, "e5xd6", true},
        {"7k/5K2/6B1/3pP3/8/8/8/8 w - d6", 0, "e5e6", false},
        {"7k/5K2/6B1/3p4/4P3/8/8/8 w - -", 0, "e4xd5", true},
        {"7k/5K2/6B1/3p4/4P3/8/8/8 w - -", 0, "e4e5", false},
        // Texts that name no move of the side.
        {"B7/8/6Q1/4k3/4p3/4B3/K4P2/8 w - -", 0, "", false},
        {"B7/8/6Q1/4k3/4p3/4B3/K4P2/8 w - -", 0, "Pat", false},
        {"B7/8/6Q1/4k3/4p3/4B3/K4P2/8 w - -", 0, "true", false},
        {"B7/8/6Q1/4k3/4p3/4B3/K4P2/8 w - -", 1, "a8xe4", false},
        {"B7/8/6Q1/4k3/4p3/4B3/K4P2/8 w - -", 0, "c3c4", false},
    };
    for (const Case& test : cases) {
        auto strategy = strategyFromFen(test.fen, FenBoard::Normal);
        const BoardSnapshot before = takeBoardSnapshot(*strategy);
        const std::size_t pieces = strategy->currentBoard()->allPieces.size();
        EXPECT_EQ(stalematesWhileAhead(*strategy, test.color, test.move), test.stalemates)
            << test.fen << " " << test.move;
        EXPECT_TRUE(boardUnchanged(before, *strategy)) << test.fen << " " << test.move;
        EXPECT_EQ(strategy->currentBoard()->allPieces.size(), pieces) << test.fen;
    }
}

TEST(LegalMovesTest, SideMaterialCountsEveryPieceButTheKing) {
    auto strategy = strategyFromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    EXPECT_EQ(sideMaterial(*strategy, 0), 39);
    EXPECT_EQ(sideMaterial(*strategy, 1), 39);
    strategy = strategyFromFen("7k/8/8/8/8/8/8/K7 w - -");
    EXPECT_EQ(sideMaterial(*strategy, 0), 0);
}

}  // namespace
}  // namespace com::brenod::quillmarch
