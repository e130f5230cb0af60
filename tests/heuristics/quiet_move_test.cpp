// The quiet-move fallback and the piece-type search on small positions: the move, its weight
// and tag, the passes' rules, and the board left as it was.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/draw_rules.h"
#include "board/legal_moves.h"
#include "board/notation.h"
#include "board/strategy.h"
#include "heuristics/quiet_move.h"
#include "heuristics/side_lists.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

using test::SideLists;
using test::sideListsOf;

struct Position {
    Position(const std::string& fen, bool white, int skill = 2,
             FenBoard board = FenBoard::ByKingOrder)
        : strategy(strategyFromFen(fen, board)),
          own(sideListsOf(*strategy, white ? 0 : 1)),
          enemy(sideListsOf(*strategy, white ? 1 : 0)),
          side(white),
          before(takeBoardSnapshot(*strategy)) {
        strategy->searchContext.currentSkillLevel = skill;
    }
    MoveProposal fallback(bool inLookahead = false) {
        return *fallbackPieceMove(*strategy, own.descending, own.ascending, enemy.descending,
                                  enemy.ascending, "UCI", side, inLookahead);
    }
    MoveProposal pieceMoveOf(const std::string& key, bool checkPass, bool capturePass,
                             bool inLookahead = false) {
        const bool pawn = key == "chessPawn";
        return *pieceMove(*strategy, key, checkPass, capturePass,
                          pawn ? own.ascending : own.descending,
                          pawn ? own.descending : own.ascending, enemy.descending, enemy.ascending,
                          "UCI", side, inLookahead);
    }
    std::unique_ptr<WowChessStrategy> strategy;
    SideLists own;
    SideLists enemy;
    bool side;
    BoardSnapshot before;
};

TEST(FallbackPieceMove, FindsAMoveOnOrdinaryPositionsAndLeavesTheBoard) {
    const struct {
        const char* fen;
        bool white;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", true},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", false},
        {"8/5k2/8/3K4/8/8/4P3/8 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", false},
    };
    for (const auto& c : cases) {
        Position pos(c.fen, c.white);
        const MoveProposal move = pos.fallback();
        EXPECT_TRUE(move.hasMove()) << c.fen;
        EXPECT_EQ(move.name.rfind("pieceMove", 0), 0u) << move.name;
        EXPECT_GT(move.weight, 0.0057);
        EXPECT_LT(move.weight, 0.0096);
        EXPECT_TRUE(boardUnchanged(pos.before, *pos.strategy)) << c.fen;
        // The order is kept by the strategy: the same call gives the same move.
        EXPECT_EQ(pos.fallback().move, move.move) << c.fen;
    }
}

TEST(FallbackPieceMove, InsideTheLookaheadEveryMoveWeighsMinusFive) {
    Position pos("8/5k2/8/3K4/8/8/4P3/8 w - - 0 1", true);
    const MoveProposal move = pos.fallback(true);
    EXPECT_TRUE(move.hasMove());
    EXPECT_EQ(move.weight, -5.0);
}

TEST(FallbackPieceMove, NoPieceCanMoveGivesAnEmptyMove) {
    // Black is stalemated.
    Position pos("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", false);
    const MoveProposal move = pos.fallback();
    EXPECT_FALSE(move.hasMove());
    EXPECT_TRUE(boardUnchanged(pos.before, *pos.strategy));
}

TEST(FallbackPieceMove, LowMaterialNeverMovesTheQueen) {
    // Own material 10 + 9 = 19: the queen gets no order value; only the king moves.
    Position pos("k7/8/8/8/8/8/8/4K1Q1 w - - 0 1", true);
    const MoveProposal move = pos.fallback();
    ASSERT_TRUE(move.hasMove());
    EXPECT_EQ(move.move.substr(0, 2), "e1");
}

TEST(PieceMove, CheckPassNeedsSkillLevelAboveZeroExceptForTheKing) {
    Position pos("4k3/8/8/8/8/8/3P4/4K3 w - - 0 1", true, 0);
    EXPECT_FALSE(pos.pieceMoveOf("chessPawn", true, false).hasMove());
    const MoveProposal king = pos.pieceMoveOf("chessKing", true, false);
    EXPECT_TRUE(king.hasMove());
    EXPECT_EQ(king.name, "pieceMove king check");
    EXPECT_EQ(king.weight, 0.0093);
}

TEST(PieceMove, PlainPassTagsAndCaptureWithoutMark) {
    // The plain pass takes the first pawn with a safe step; with both pawns blocked it takes a
    // capture, written without the capture mark.
    Position pos("4k3/8/8/3p4/3PP3/8/8/K7 w - - 0 1", true);
    const MoveProposal pawn = pos.pieceMoveOf("chessPawn", false, false);
    ASSERT_TRUE(pawn.hasMove());
    EXPECT_EQ(pawn.name, "pieceMove no check move");
    EXPECT_EQ(pawn.weight, 0.006);
    // d4 is blocked; e4 may step to e5.
    EXPECT_EQ(pawn.move, "e4e5");

    Position blocked("4k3/8/8/3pp3/3PP3/8/8/K7 w - - 0 1", true);
    const MoveProposal capture = blocked.pieceMoveOf("chessPawn", false, false);
    ASSERT_TRUE(capture.hasMove());
    EXPECT_EQ(capture.name, "pieceMove capture no check");
    EXPECT_TRUE(capture.move == "d4e5" || capture.move == "e4d5") << capture.move;
    EXPECT_TRUE(boardUnchanged(blocked.before, *blocked.strategy));
}

// A pawn's en-passant capture is a capture of the plain pass: right after the double step, in
// the game or in the look-ahead line, and never after another move. In both positions it is the
// side's only legal move, so the fallback as a whole finds it too.
TEST(PieceMove, PlainPassTakesEnPassantRightAfterTheDoubleStep) {
    const struct {
        const char* fen;
        bool white;
        const char* lastMove;
        bool inLookahead;
        const char* move;  // "" for none
    } cases[] = {
        {"k7/2K5/2N5/8/3pP3/3P4/8/8 b - - 0 1", false, "e2e4", false, "d4e3"},
        {"k7/2K5/2N5/8/3pP3/3P4/8/8 b - - 0 1", false, "e2e4", true, "d4e3"},
        {"k7/2K5/2N5/8/3pP3/3P4/8/8 b - - 0 1", false, "e3e4", false, ""},
        // In check from the pawn that stepped: taking it en passant is the only answer.
        {"k3b3/8/8/5Pp1/7K/r7/8/6r1 w - - 0 1", true, "g7g5", false, "f5g6"},
        {"k3b3/8/8/5Pp1/7K/r7/8/6r1 w - - 0 1", true, "g7g5", true, "f5g6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " after " + c.lastMove +
                     (c.inLookahead ? " in the look-ahead" : ""));
        Position pos(c.fen, c.white, 0, FenBoard::Normal);
        std::vector<std::string>& moves = c.inLookahead ? pos.strategy->gameRecord.lookaheadMoves
                                                        : pos.strategy->gameRecord.moveHistory;
        moves.push_back(c.lastMove);
        pos.before = takeBoardSnapshot(*pos.strategy);
        const MoveProposal move = pos.pieceMoveOf("chessPawn", false, false, c.inLookahead);
        EXPECT_EQ(move.move, c.move);
        if (move.hasMove()) {
            EXPECT_EQ(move.name, "pieceMove capture no check");
            EXPECT_EQ(move.weight, c.inLookahead ? -5.0 : 0.006);
        }
        EXPECT_EQ(pos.fallback(c.inLookahead).move, c.move);
        EXPECT_TRUE(boardUnchanged(pos.before, *pos.strategy));
    }
}

TEST(PieceMove, KingPlainPassTakesWhenNoFreeSquareIsSafe) {
    const struct {
        const char* name;
        const char* fen;
        bool white;
        const char* move;  // "" for none
        const char* tag;
    } cases[] = {
        // Every free square of the b4 king is attacked; a5 and c3 hold undefended rooks.
        {"only captures", "8/4K3/8/R2P4/1k3B2/2R5/8/8 b - - 0 1", false, "b4a5",
         "pieceMove capture no check"},
        // The b7 rook is defended by the king on b6: stalemate.
        {"the only capture is defended", "k7/1R6/1K6/8/8/8/8/8 b - - 0 1", false, "", ""},
        // A safe free square comes before the capture of the a2 rook.
        {"a free square first", "7k/8/8/8/8/8/r7/K7 w - - 0 1", true, "a1b1",
         "pieceMove king no check"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Position pos(c.fen, c.white, 0, FenBoard::Normal);
        const MoveProposal move = pos.pieceMoveOf("chessKing", false, false);
        EXPECT_EQ(move.move, c.move);
        if (move.hasMove()) {
            EXPECT_EQ(move.name, c.tag);
        }
        EXPECT_TRUE(boardUnchanged(pos.before, *pos.strategy));
    }
}

TEST(FallbackPieceMove, AKingWhoseOnlyMovesAreCapturesStillGetsAMove) {
    // The king alone: the check pass and the plain pass ask only the king.
    Position pos("8/4K3/8/R2P4/1k3B2/2R5/8/8 b - - 0 1", false, 0, FenBoard::Normal);
    const MoveProposal move = pos.fallback();
    EXPECT_EQ(move.move, "b4a5");
    EXPECT_EQ(move.name, "pieceMove capture no check");
    EXPECT_EQ(move.weight, 0.006);
    EXPECT_TRUE(boardUnchanged(pos.before, *pos.strategy));
}

TEST(PieceMove, CapturePassKeepsTheMoveLeavingLeastToCapture) {
    Position pos("4k3/8/8/8/8/8/3P4/4K3 w - - 0 1", true);
    const MoveProposal move = pos.pieceMoveOf("chessHorse", false, true);
    ASSERT_TRUE(move.hasMove());
    EXPECT_EQ(move.name, "pieceMove captureCheck move");
    EXPECT_EQ(move.weight, 0.008);
    EXPECT_TRUE(boardUnchanged(pos.before, *pos.strategy));
}

TEST(PieceMove, CheckPassRefusesAMoveThatLetsThePawnPromote) {
    const struct {
        const char* fen;
        const char* move;
    } cases[] = {
        // The knight on c3 guards b1; of its moves only the block on b1 keeps the pawn back.
        {"k7/8/8/8/8/2N5/1p6/6K1 w - - 0 1", "c3b1"},
        // The pawn already queens whatever White does: the guard refuses nothing.
        {"k7/8/8/8/8/8/1p6/3N2K1 w - - 0 1", "d1c3"},
    };
    for (const auto& c : cases) {
        Position pos(c.fen, true);
        const MoveProposal move = pos.pieceMoveOf("chessHorse", true, false);
        EXPECT_EQ(move.move, c.move) << c.fen;
        EXPECT_TRUE(boardUnchanged(pos.before, *pos.strategy)) << c.fen;
    }
}

TEST(PieceMove, UnknownKeyGivesNothingButTheCapturePassIgnoresTheKey) {
    Position pos("4k3/8/8/8/8/8/3P4/4K3 w - - 0 1", true);
    EXPECT_FALSE(pos.pieceMoveOf("chessDragon", true, false).hasMove());
    EXPECT_FALSE(pos.pieceMoveOf("chessDragon", false, false).hasMove());
    EXPECT_TRUE(pos.pieceMoveOf("chessDragon", false, true).hasMove());
}

// Ahead, a move that stalemates the opponent is passed over: the fallback plays a legal move that
// keeps the game going, at Skill Levels 0 and 1 and under each piece-type order of a set that
// puts every piece type first once (the ten rotations of the order values 1 to 10, and their
// reverse). In the first three positions Black is walled in already and every White move but a
// few leaves it so: the king's plain pass and the pawns' once gave such a move (b5a4, f6e6,
// a2a4), and only a queen move that lets the king out keeps the game going.
TEST(FallbackPieceMove, NeverStalematesWhileAheadWhenAnotherMoveExists) {
    const struct {
        const char* fen;
        bool white;
    } cases[] = {
        {"k7/2Q5/8/1K6/8/8/8/8 w - - 0 1", true},
        {"7k/8/5KQ1/8/8/8/8/8 w - - 0 1", true},
        {"k7/2Q5/8/1K6/8/8/PPPPP3/8 w - - 0 1", true},
        {"B7/8/6Q1/4k3/4p3/4B3/K4P2/8 w - - 0 1", true},
        {"7k/5K2/8/6P1/8/8/8/8 w - - 0 1", true},
        {"6k1/6P1/5K2/8/8/8/8/8 w - - 0 1", true},
        {"8/8/1p6/8/2k5/8/p7/K7 b - - 0 1", false},
    };
    std::vector<std::vector<int>> orders;
    for (int first = 0; first < 10; ++first) {
        std::vector<int> order;
        for (int k = 0; k < 10; ++k) order.push_back(1 + (first + k) % 10);
        orders.push_back(order);
        orders.emplace_back(order.rbegin(), order.rend());
    }
    for (const auto& c : cases) {
        for (const int skill : {0, 1}) {
            for (const std::vector<int>& order : orders) {
                Position pos(c.fen, c.white, skill, FenBoard::Normal);
                // The fallback's piece-type order is the strategy's order of the values 1 to 10.
                pos.strategy->indexOrderCache[10] = order;
                ASSERT_EQ(pos.strategy->indexOrder(1, 11), order);
                const MoveProposal move = pos.fallback();
                ASSERT_TRUE(move.hasMove()) << c.fen;
                EXPECT_FALSE(stalematesWhileAhead(*pos.strategy, c.white ? 0 : 1, move.move))
                    << c.fen << " " << move.move;
                const std::vector<LegalMove> legal =
                    legalMoves(*pos.strategy, c.white ? 0 : 1, "");
                EXPECT_NE(findLegalMove(legal, squareFromMoveText(move.move, true),
                                        squareFromMoveText(move.move, false)),
                          nullptr)
                    << c.fen << " " << move.move;
                EXPECT_TRUE(boardUnchanged(pos.before, *pos.strategy)) << c.fen;
            }
        }
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
