// The answer to a check, the safe check and the mate preparation on small positions: the move
// and weight proposed, the mate verdict, every answer leaving the king safe, and the board left
// as it was.

#include "heuristics/check_and_mate.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/chess_piece.h"
#include "board/notation.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/check_answer_text.h"
#include "heuristics/exchange.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/side_lists.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

using test::sideListsOf;
using test::sq;

constexpr int kWhite = 0;
constexpr int kBlack = 1;

// A position with White's and Black's value-ordered lists and a snapshot of its board.
struct Position {
    explicit Position(const std::string& fen)
        : strategy(strategyFromFen(fen)),
          white(sideListsOf(*strategy, kWhite)),
          black(sideListsOf(*strategy, kBlack)),
          before(takeBoardSnapshot(*strategy)) {}

    // White's king under test, first-answer or all-answers mode.
    std::vector<MoveProposal> answerForWhite(bool allAnswers, bool deepAnswer = false) {
        std::vector<MoveProposal> out;
        isComputerCheckedMate(*strategy, out, white.descending, white.ascending, black.descending,
                              black.ascending, false, true, "UCI", true, allAnswers, false,
                              deepAnswer);
        return out;
    }

    // Plays a move text on trial and tells whether White's king is then attacked.
    bool whiteKingAttackedAfter(const std::string& move) {
        const int from = squareFromMoveText(move, true);
        const int to = squareFromMoveText(move, false);
        TrialMoveGuard trial;
        trial.move(strategy->pieceAt(to), -1);
        trial.move(strategy->pieceAt(from), to);
        return firstAttacker(white.descending.front(), black.descending) != nullptr;
    }

    std::unique_ptr<WowChessStrategy> strategy;
    test::SideLists white;
    test::SideLists black;
    BoardSnapshot before;
};

struct AnswerCase {
    const char* name;
    const char* fen;
    const char* move;  // the first answer, "true" for mate, "" when not in check
};

const std::vector<AnswerCase> kAnswerCases = {
    {"knight captures the checker", "4k3/8/8/8/8/2N5/4r3/4K3 w - - 0 1", "c3xe2"},
    {"pawn takes the checker before the rook", "k7/8/8/8/8/3n4/2P5/3RK3 w - - 0 1", "c2xd3"},
    {"knight blocks the rook", "4k3/8/8/8/4r3/8/8/4K1N1 w - - 0 1", "g1e2"},
    {"king steps out", "k7/8/8/8/8/8/7P/r6K w - - 0 1", "h1g2"},
    {"back-rank mate", "k7/8/8/8/8/8/6PP/r6K w - - 0 1", "true"},
    // The king may not take a defended checker: mate, not "h1xg2".
    {"defended checker next to the king", "k7/8/8/8/8/5p2/P5q1/7K w - - 0 1", "true"},
    {"not in check", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", ""},
};

TEST(IsComputerCheckedMateTest, FirstAnswerOfEachPosition) {
    for (const AnswerCase& c : kAnswerCases) {
        SCOPED_TRACE(c.name);
        for (bool deepAnswer : {false, true}) {
            Position position(c.fen);
            const std::vector<MoveProposal> out = position.answerForWhite(false, deepAnswer);
            ASSERT_EQ(out.size(), 1u);
            EXPECT_EQ(out[0].name, "isComputerCheckedMate");
            EXPECT_EQ(out[0].move, c.move);
            EXPECT_DOUBLE_EQ(out[0].weight, std::string(c.move).empty() ? 0.0 : 10.0);
            EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));
        }
    }
}

TEST(IsComputerCheckedMateTest, AllAnswersAreDistinctSafeAndHoldTheFirstAnswer) {
    for (const AnswerCase& c : kAnswerCases) {
        SCOPED_TRACE(c.name);
        Position position(c.fen);
        const std::string first = position.answerForWhite(false)[0].move;
        const std::vector<MoveProposal> all = position.answerForWhite(true);
        EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));

        std::set<std::string> seen;
        for (const MoveProposal& answer : all) {
            EXPECT_TRUE(seen.insert(answer.move).second) << "duplicate " << answer.move;
            EXPECT_DOUBLE_EQ(answer.weight, 10.0);
            EXPECT_FALSE(position.whiteKingAttackedAfter(answer.move)) << answer.move;
        }
        if (first.empty() || first == "true") {
            EXPECT_TRUE(all.empty());  // not in check, or mated
        } else {
            EXPECT_EQ(seen.count(first), 1u) << first;
        }
    }
}

TEST(IsComputerCheckedMateTest, AllAnswersListTheAnswerFoundLastFirst) {
    // The knight captures the checker (found first); the king's capture comes later.
    Position position("4k3/8/8/8/8/2N5/4r3/4K3 w - - 0 1");
    const std::vector<MoveProposal> all = position.answerForWhite(true);
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all.back().move, "c3xe2");
}

TEST(IsComputerCheckedMateTest, DoubleCheckIsAnsweredByTheKingOnly) {
    // Rook e4 and bishop b4 both give check; the knight could take the rook, but the bishop
    // would still give check.
    Position position("k7/8/8/8/1b2r3/8/5N2/4K3 w - - 0 1");
    const std::vector<MoveProposal> first = position.answerForWhite(false);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0].move == "e1d1" || first[0].move == "e1f1") << first[0].move;
    std::set<std::string> all;
    for (const MoveProposal& answer : position.answerForWhite(true)) all.insert(answer.move);
    EXPECT_EQ(all, (std::set<std::string>{"e1d1", "e1f1"}));
    EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));
}

// Black's first answer (deep or not) to a check on its king.
std::string answerForBlack(Position& position, bool deepAnswer) {
    std::vector<MoveProposal> out;
    isComputerCheckedMate(*position.strategy, out, position.black.descending,
                          position.black.ascending, position.white.descending,
                          position.white.ascending, false, false, "UCI", true, false, false,
                          deepAnswer);
    return test::onlyAnswerOf(out);
}

TEST(IsComputerCheckedMateTest, PawnCheckAfterADoubleStepIsTakenEnPassant) {
    // Black's e5 pawn checks the king on f4; every king step is covered, and the only answer is
    // f5xe6 en passant, right after the double step e7e5.
    const char* fen = "6rk/8/3p1n2/4pP2/5K2/r7/8/8 w - - 0 2";
    struct Case {
        const char* lastMove;  // the game's last recorded move
        const char* answer;
    };
    const Case cases[] = {
        {"e7e5", "f5xe6"},
        {"e6e5", "true"},  // a single step: no en passant
        {"g8g7", "true"},
        {"", "true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastMove);
        for (const bool deepAnswer : {false, true}) {
            Position position(fen);
            if (c.lastMove[0] != '\0') {
                position.strategy->gameRecord.moveHistory = {c.lastMove};
                position.before = takeBoardSnapshot(*position.strategy);
            }
            const std::vector<MoveProposal> first = position.answerForWhite(false, deepAnswer);
            ASSERT_EQ(first.size(), 1u);
            EXPECT_EQ(first[0].move, c.answer);
            const std::vector<MoveProposal> all = position.answerForWhite(true, deepAnswer);
            EXPECT_EQ(all.empty(), std::string(c.answer) == "true");
            EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));
        }
    }
}

TEST(IsComputerCheckedMateTest, DoubleStepMadeOnTrialIsTakenEnPassant) {
    // b2b4 checks the king on a5; a4xb3 answers it. The game record does not hold a trial move.
    // The steps that look for checks move their pieces with the guard alone, the mate searches
    // through makeTrialMove: both ways the guard notes the double step.
    Position position("8/B1N5/8/k7/p7/2K5/1P6/8 w - - 0 1");
    ChessPiece* pawn = position.strategy->pieceAt(sq("b2"));
    for (const bool throughMakeTrialMove : {false, true}) {
        SCOPED_TRACE(throughMakeTrialMove ? "makeTrialMove" : "TrialMoveGuard::move");
        TrialMoveGuard trial;
        if (throughMakeTrialMove) {
            makeTrialMove(trial, *position.strategy, pawn, sq("b4"), false);
        } else {
            trial.move(pawn, sq("b4"));
        }
        EXPECT_EQ(answerForBlack(position, false), "a4xb3");
        EXPECT_EQ(answerForBlack(position, true), "a4xb3");
    }
    // The same pawn put on b4 after a move was recorded: the note is no longer the last move.
    {
        TrialMoveGuard trial;
        makeTrialMove(trial, *position.strategy, pawn, sq("b4"), false);
        position.strategy->gameRecord.moveHistory.push_back("c3d3");
        EXPECT_EQ(answerForBlack(position, false), "true");
        position.strategy->gameRecord.moveHistory.clear();
    }
    EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));
    // A pawn standing on b4 from the start has made no double step that anything records.
    Position standing("8/B1N5/8/k7/pP6/2K5/8/8 b - - 0 1");
    EXPECT_EQ(answerForBlack(standing, false), "true");
}

TEST(IsComputerCheckedMateTest, EnPassantFollowsTheInnermostTrialMove) {
    // b2b4 checks the king on a5. An inner trial move of the White king to c4 keeps b4 covered
    // and the flight squares closed, but now the king's move is the last one: no en passant, so
    // mate. Undoing the king's move makes the double step the last move again.
    Position position("8/B1N5/8/k7/p7/2K5/1P6/8 w - - 0 1");
    ChessPiece* pawn = position.strategy->pieceAt(sq("b2"));
    ChessPiece* king = position.strategy->pieceAt(sq("c3"));
    {
        TrialMoveGuard outer;
        outer.move(pawn, sq("b4"));
        {
            TrialMoveGuard inner;
            inner.move(king, sq("c4"));
            EXPECT_EQ(lastTrialMove().piece, king);
            EXPECT_EQ(answerForBlack(position, false), "true");
        }
        EXPECT_EQ(lastTrialMove().piece, pawn);
        EXPECT_EQ(answerForBlack(position, false), "a4xb3");
        // The check answer's own trial moves (its en-passant try among them) leave the note as
        // they found it.
        EXPECT_EQ(lastTrialMove().piece, pawn);
        EXPECT_EQ(lastTrialMove().from, sq("b2"));
        EXPECT_EQ(lastTrialMove().to, sq("b4"));
    }
    EXPECT_EQ(lastTrialMove().piece, nullptr);
    EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));
}

TEST(IsComputerCheckedMateTest, SideWithoutKingFindsNothing) {
    Position position("k7/8/8/8/8/8/6PP/r6K w - - 0 1");
    const PieceList pawns(position.white.ascending.begin(), position.white.ascending.end() - 1);
    for (const PieceList& side : {pawns, PieceList{}}) {
        std::vector<MoveProposal> out;
        isComputerCheckedMate(*position.strategy, out, side, side, position.black.descending,
                              position.black.ascending, false, true, "UCI", true, false, false,
                              true);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].move, "");
        EXPECT_DOUBLE_EQ(out[0].weight, 0.0);
        out.clear();
        isComputerCheckedMate(*position.strategy, out, side, side, position.black.descending,
                              position.black.ascending, false, true, "UCI", true, true, false,
                              false);
        EXPECT_TRUE(out.empty());
    }
    EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));
}

TEST(SetKingCheckedTest, FirstSafeCheckOfEachPosition) {
    struct Case {
        const char* name;
        const char* fen;
        bool inLookahead;
        const char* move;
        double weight;
    };
    const std::vector<Case> cases = {
        {"rook checks along the back rank", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", false, "a1a8", 0.97},
        {"inside the look-ahead it weighs nothing", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", true, "a1a8",
         0.0},
        {"a checking capture carries the mark", "n3k3/8/8/8/8/8/8/R3K3 w - - 0 1", false, "a1xa8",
         0.97},
        {"a check the bishop wins is no safe check", "4k3/8/8/8/8/5b2/8/R3K3 w - - 0 1", false, "",
         0.0},
        {"a king move is never proposed", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", false, "", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position position(c.fen);
        const MoveProposal* record = setKingChecked(
            *position.strategy, position.white.descending, position.white.ascending,
            position.black.descending, position.black.ascending, "UCI", c.inLookahead);
        EXPECT_EQ(record->name, "setKingChecked");
        EXPECT_EQ(record->move, c.move);
        EXPECT_DOUBLE_EQ(record->weight, c.weight);
        EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));
    }
}

TEST(FindSafeCheckingMoveTest, RefusesACheckThatLosesThePiece) {
    Position lost("4k3/8/8/8/8/5b2/8/R3K3 w - - 0 1");
    EXPECT_EQ(
        findSafeCheckingMove(*lost.strategy, nullptr, lost.white.descending, lost.white.ascending,
                             lost.black.descending, lost.black.ascending, "UCI"),
        -1);
    EXPECT_TRUE(boardUnchanged(lost.before, *lost.strategy));

    Position safe("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    ChessPiece* rook = safe.strategy->pieceAt(sq("a1"));
    EXPECT_EQ(
        findSafeCheckingMove(*safe.strategy, rook, safe.white.descending, safe.white.ascending,
                             safe.black.descending, safe.black.ascending, "UCI"),
        sq("a8"));
    EXPECT_TRUE(boardUnchanged(safe.before, *safe.strategy));
}

TEST(PrepareOrPerformMateTest, ProposalOfEachPosition) {
    struct Case {
        const char* name;
        const char* fen;
        bool skipPreparation;
        std::set<std::string> moves;  // empty: no move
        double weight;
    };
    const std::vector<Case> cases = {
        {"back-rank mate by a capture", "n6k/6pp/8/8/8/8/8/R5K1 w - - 0 1", true, {"a1xa8"}, 10.0},
        // Kg6 (then Rb8) and Kf7 (then Rh1) both prepare a mate; the direction order decides.
        {"king move prepares the rook's mate",
         "7k/8/5K2/8/8/8/8/1R6 w - - 0 1",
         false,
         {"f6g6", "f6f7"},
         2.8},
        {"no preparation when skipped", "7k/8/5K2/8/8/8/8/1R6 w - - 0 1", true, {}, 0.0},
        {"a side worth 50 or more is not examined",
         "7k/8/5K2/8/8/8/QQQQ4/1R6 w - - 0 1",
         false,
         {},
         0.0},
        {"no safe check, no mate", "7k/8/8/8/8/8/8/7K w - - 0 1", false, {}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position position(c.fen);
        const MoveProposal* record =
            prepareOrPerformMate(*position.strategy, position.white.descending,
                                 position.white.ascending, position.black.descending,
                                 position.black.ascending, "UCI", true, c.skipPreparation, false);
        EXPECT_EQ(record->name, "prepareOrPerformMate");
        if (c.moves.empty()) {
            EXPECT_EQ(record->move, "");
        } else {
            EXPECT_EQ(c.moves.count(record->move), 1u) << record->move;
        }
        EXPECT_DOUBLE_EQ(record->weight, c.weight);
        EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));
    }
}

TEST(PrepareOrPerformMateTest, FollowUpInLineWithThePreparingMoveDoesNotCount) {
    // As for the mate in two: with c2 held only b2xb5 (then Rb8 mate along the same file) could
    // prepare, which the line of approach excludes; with c2 free a sideways rook move prepares a
    // mate on rank 8.
    struct Case {
        const char* name;
        const char* fen;
        std::set<std::string> moves;  // empty: no move
        double weight;
    };
    const std::vector<Case> cases = {
        {"rook continuing up its file", "7k/6pp/8/1p2N3/8/8/PRP5/6K1 w - - 0 1", {}, 0.0},
        {"sideways rook move, then up the file",
         "7k/6pp/8/1p2N3/8/8/PR6/6K1 w - - 0 1",
         {"b2c2", "b2d2", "b2e2", "b2f2"},
         2.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position position(c.fen);
        const MoveProposal* record = prepareOrPerformMate(
            *position.strategy, position.white.descending, position.white.ascending,
            position.black.descending, position.black.ascending, "UCI", true, false, false);
        if (c.moves.empty()) {
            EXPECT_EQ(record->move, "");
        } else {
            EXPECT_EQ(c.moves.count(record->move), 1u) << record->move;
        }
        EXPECT_DOUBLE_EQ(record->weight, c.weight);
        EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));
    }
}

TEST(PrepareOrPerformMateTest, DefendingSideWithoutKingFindsNothing) {
    Position position("n6k/6pp/8/8/8/8/8/R5K1 w - - 0 1");
    const PieceList noKing(position.black.ascending.begin(), position.black.ascending.end() - 1);
    const MoveProposal* record =
        prepareOrPerformMate(*position.strategy, position.white.descending,
                             position.white.ascending, noKing, noKing, "UCI", true, false, false);
    EXPECT_EQ(record->move, "");
    EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));
}

}  // namespace
}  // namespace com::brenod::quillmarch
