// Refusing a draw while ahead only for a move that keeps the lead: the lead test against the
// opponent's best capture, the first legal move that keeps the lead, and the check answer that
// gives a drawing answer up only for one that keeps the lead.

#include "heuristics/draw_refusal.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "board/draw_rules.h"
#include "board/strategy.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/side_lists.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

using test::SideLists;
using test::sideListsOf;

// A FEN position set up as the front end sets it up, with both sides' value-ordered lists.
struct Position {
    Position(const std::string& fen, bool white)
        : strategy(strategyFromFen(fen, FenBoard::Normal)),
          own(sideListsOf(*strategy, white ? 0 : 1)),
          enemy(sideListsOf(*strategy, white ? 1 : 0)),
          before(takeBoardSnapshot(*strategy)) {}

    bool keeps(const std::string& move) {
        return keepsLead(*strategy, move, own.descending, own.ascending, enemy.descending,
                         enemy.ascending);
    }

    bool playsOn(const std::string& move) {
        return playsOnKeepingTheLead(*strategy, move, own.descending, own.ascending,
                                     enemy.descending, enemy.ascending);
    }

    std::unique_ptr<WowChessStrategy> strategy;
    SideLists own;
    SideLists enemy;
    BoardSnapshot before;
};

TEST(KeepsLead, TheOpponentsBestCaptureMustNotWinBackTheWholeLead) {
    const struct {
        const char* fen;
        bool white;
        const char* move;
        bool keeps;
    } rows[] = {
        // The rook takes the queen after any king step.
        {"8/8/2K5/p7/k7/2r5/8/2Q5 w - - 0 1", true, "c6d5", false},
        {"8/8/2K5/p7/k7/2r5/8/2Q5 w - - 0 1", true, "c6b7", false},
        // Queen for rook wins back the whole lead of 4; queen for nothing more than all of it.
        {"8/8/5r2/5K2/7k/5Q2/8/8 w - - 0 1", true, "f5e4", false},
        {"8/8/5r2/5K2/7k/5Q2/8/8 w - - 0 1", true, "f5e5", false},
        // Nothing of White's can be taken: a queen and two bishops ahead stay ahead.
        {"B7/8/6Q1/4k3/4p3/4B3/K4P2/8 w - - 0 1", true, "g6g7", true},
        // A piece the opponent wins, but less than the lead: a rook ahead, a pawn lost.
        {"4k3/8/8/3p4/4P3/8/8/R3K3 w - - 0 1", true, "a1a2", true},
        // Level before the move: a move that gives nothing away keeps what there is; taking
        // the checking pawn would stalemate, a king step wins the pawn race.
        {"7k/5p1p/6KP/8/8/8/P7/8 w - - 0 1", true, "g6f5", true},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true, "e1e2", true},
        // A knight ahead: kept by a safe knight move, lost by one next to the king. Behind,
        // nothing lost is no lead kept.
        {"4k3/8/3N4/8/8/8/8/4K3 w - - 0 1", true, "d6c4", true},
        {"4k3/8/8/3N4/8/8/8/4K3 w - - 0 1", true, "d5d7", false},
        {"4k3/3r4/8/8/8/8/8/4K3 w - - 0 1", true, "e1e2", false},
        // Black to move, a queen ahead, the queen taken by nothing.
        {"4k3/8/8/3q4/8/8/8/4K3 b - - 0 1", false, "d5d4", true},
        // Texts that name no move of the side.
        {"B7/8/6Q1/4k3/4p3/4B3/K4P2/8 w - - 0 1", true, "", false},
        {"B7/8/6Q1/4k3/4p3/4B3/K4P2/8 w - - 0 1", true, "e5e6", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.fen) + " " + row.move);
        Position pos(row.fen, row.white);
        EXPECT_EQ(pos.keeps(row.move), row.keeps);
        EXPECT_TRUE(boardUnchanged(pos.before, *pos.strategy));
    }
}

// The one test a move must pass to be played in place of a draw while ahead: it does not draw,
// and it keeps the lead, where the opponent can neither win the lead back with a capture nor
// mate at once. A move that mates passes.
TEST(PlaysOnKeepingTheLead, NeitherDrawsNorLetsTheOpponentMateNorLosesTheLead) {
    const struct {
        const char* fen;
        bool white;
        const char* move;
        bool playsOn;
    } rows[] = {
        // In check from the queen on f1: Kh2 keeps the material but ...Qg2 mates; Kxf1 is the
        // stalemate.
        {"8/8/8/8/7Q/5k2/2N5/5qK1 w - - 0 1", true, "g1h2", false},
        {"8/8/8/8/7Q/5k2/2N5/5qK1 w - - 0 1", true, "g1xf1", false},
        // The mate itself passes; a queen move that lets the king out plays on; the queen's
        // and the king's moves that stalemate do not.
        {"7k/8/5KQ1/8/8/8/8/8 w - - 0 1", true, "g6g7", true},
        {"7k/8/5KQ1/8/8/8/8/8 w - - 0 1", true, "g6f5", true},
        {"7k/8/5KQ1/8/8/8/8/8 w - - 0 1", true, "g6f7", false},
        {"7k/8/5KQ1/8/8/8/8/8 w - - 0 1", true, "f6f7", false},
        // Castling keeps the knight and the rook out of the bishops' reach.
        {"4k3/8/2bb4/8/8/8/7N/4K2R w K - 0 1", true, "e1g1", true},
        {"4k3/8/2bb4/8/8/8/7N/4K2R w K - 0 1", true, "h2f3", false},
        // The capture half as keepsLead has it: the rook takes the queen after the king step.
        {"8/8/2K5/p7/k7/2r5/8/2Q5 w - - 0 1", true, "c6d5", false},
        {"8/8/2K5/p7/k7/2r5/8/2Q5 w - - 0 1", true, "c1xc3", false},
        {"8/8/2K5/p7/k7/2r5/8/2Q5 w - - 0 1", true, "", false},
        // A queen promoted on trial is a piece of the side like any other: ...Rxb8 takes it at
        // once and leaves rook against rook, while Kc6 keeps the pawn and the lead. Taking the
        // rook with the promotion wins it all.
        {"8/1P4k1/8/3K4/8/7R/8/1r6 w - - 0 1", true, "b7b8", false},
        {"8/1P4k1/8/3K4/8/7R/8/1r6 w - - 0 1", true, "b7b8r", false},
        {"8/1P4k1/8/3K4/8/7R/8/1r6 w - - 0 1", true, "d5c6", true},
        {"1r6/P5k1/8/3K4/8/7R/8/8 w - - 0 1", true, "a7xb8", true},
        // The same with the promotion defended: ...Rxb8 Rxb8 leaves White a rook up.
        {"4R3/1P4k1/8/3K4/8/8/8/1r6 w - - 0 1", true, "b7b8", true},
        // The rook's promotion wins where the queen's stalemates.
        {"8/8/8/k7/8/K7/1p6/8 b - - 0 1", false, "b2b1", false},
        {"8/8/8/k7/8/K7/1p6/8 b - - 0 1", false, "b2b1r", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.fen) + " " + row.move);
        Position pos(row.fen, row.white);
        EXPECT_EQ(pos.playsOn(row.move), row.playsOn);
        EXPECT_TRUE(boardUnchanged(pos.before, *pos.strategy));
    }
}

// A stalemate is refused only for a move that keeps the lead: when every other legal move loses
// it, no move is found and the draw stands; where one keeps it, that one is found, castling
// included.
TEST(FirstLegalMoveKeepingTheLead, FindsNoneWhenEveryOtherMoveLosesTheLead) {
    const struct {
        const char* fen;
        bool found;
    } rows[] = {
        {"8/8/2K5/p7/k7/2r5/8/2Q5 w - - 0 1", false},
        {"3k4/3P4/3r2Q1/8/8/3K4/8/8 w - - 0 1", false},
        {"8/8/5r2/5K2/7k/5Q2/8/8 w - - 0 1", false},
        {"B7/8/6Q1/4k3/4p3/4B3/K4P2/8 w - - 0 1", true},
        {"8/8/8/8/7Q/5k2/2N5/5qK1 w - - 0 1", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fen);
        Position pos(row.fen, true);
        const std::string move =
            firstLegalMoveKeepingTheLead(*pos.strategy, pos.own.descending, pos.own.ascending,
                                         pos.enemy.descending, pos.enemy.ascending, "");
        EXPECT_EQ(!move.empty(), row.found) << move;
        if (!move.empty()) {
            EXPECT_TRUE(pos.playsOn(move)) << move;
        }
        EXPECT_TRUE(boardUnchanged(pos.before, *pos.strategy));
    }
    // Where the queen's promotion stalemates and every other move gives the pawn up, the rook's
    // promotion is found, written with its letter; a bishop's or knight's would be no lead.
    for (const auto& [fen, white, move] :
         {std::tuple{"8/8/8/k7/8/K7/1p6/8 b - - 0 1", false, "b2b1r"},
          std::tuple{"8/1P6/k7/8/1K6/8/8/8 w - - 0 1", true, "b7b8r"}}) {
        SCOPED_TRACE(fen);
        Position pos(fen, white);
        EXPECT_EQ(firstLegalMoveKeepingTheLead(*pos.strategy, pos.own.descending, pos.own.ascending,
                                               pos.enemy.descending, pos.enemy.ascending, ""),
                  move);
        EXPECT_TRUE(boardUnchanged(pos.before, *pos.strategy));
    }
    // Where only castling keeps the lead, castling is found.
    Position castling("4k3/8/2bb4/8/8/8/7N/4K2R w K - 0 1", true);
    EXPECT_EQ(firstLegalMoveKeepingTheLead(*castling.strategy, castling.own.descending,
                                           castling.own.ascending, castling.enemy.descending,
                                           castling.enemy.ascending, ""),
              "e1g1");
    EXPECT_TRUE(boardUnchanged(castling.before, *castling.strategy));
}

// In check, where the capture of the checking piece stalemates and every other answer loses the
// queen: the drawing answer stands, and the call says that no answer keeps the lead.
TEST(AnswerCheckWithoutDrawWhileAhead, KeepsTheDrawingAnswerWhenNoneKeepsTheLead) {
    const struct {
        const char* fen;
        const char* draws;
    } rows[] = {
        {"8/8/2K5/p7/k7/2r5/8/2Q5 w - - 0 1", "c1xc3"},
        {"3k4/3P4/3r2Q1/8/8/3K4/8/8 w - - 0 1", "g6xd6"},
        {"8/8/5r2/5K2/7k/5Q2/8/8 w - - 0 1", "f5xf6"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fen);
        Position pos(row.fen, true);
        std::vector<MoveProposal> answers;
        EXPECT_FALSE(answerCheckWithoutDrawWhileAhead(
            *pos.strategy, answers, pos.own.descending, pos.own.ascending, pos.enemy.descending,
            pos.enemy.ascending, true, "UCI", true, false, true));
        ASSERT_FALSE(answers.empty());
        EXPECT_EQ(answers.front().move, row.draws);
        EXPECT_TRUE(boardUnchanged(pos.before, *pos.strategy));
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
