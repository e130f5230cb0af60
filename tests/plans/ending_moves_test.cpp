// The ending plans' move routines on small positions. White is the side the plan moves for;
// every call must leave the board as it found it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/chess_king.h"
#include "board/draw_rules.h"
#include "board/legal_moves.h"
#include "board/piece_direction_order.h"
#include "board/strategy.h"
#include "heuristics/side_lists.h"
#include "plans/ending_plans.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

using test::sideListsOf;

// The named plan's proposal for White on the position; the plan must apply.
MoveProposal whitePlanMove(const std::string& fen, const std::string& planName) {
    std::unique_ptr<WowChessStrategy> strategy = strategyFromFen(fen, FenBoard::Normal);
    const test::SideLists own = sideListsOf(*strategy, 0);
    const test::SideLists opponent = sideListsOf(*strategy, 1);
    ChessEnding* plan = nullptr;
    for (ChessEnding* candidate : strategy->endings) {
        if (candidate->planName == planName) plan = candidate;
    }
    EXPECT_NE(plan, nullptr);
    if (plan == nullptr) return MoveProposal();
    EXPECT_TRUE(
        plan->appliesTo(own.descending, own.ascending, opponent.descending, opponent.ascending));
    const BoardSnapshot before = takeBoardSnapshot(*strategy);
    const MoveProposal proposal = plan->proposeMove("UCI", true, 0, own.descending, own.ascending,
                                                    opponent.descending, opponent.ascending);
    EXPECT_TRUE(boardUnchanged(before, *strategy));
    EXPECT_EQ(proposal.name, planName);
    if (proposal.hasMove() && proposal.move != "true") {
        // Whatever a plan proposes is a legal move.
        std::vector<std::string> legal;
        for (const LegalMove& move : legalMoves(*strategy, 0, "")) {
            legal.push_back(legalMoveText(move));
        }
        std::string plain = proposal.move;
        std::erase(plain, 'x');
        EXPECT_NE(std::find(legal.begin(), legal.end(), plain), legal.end()) << proposal.move;
    }
    return proposal;
}

struct Expected {
    const char* name;
    const char* fen;
    const char* plan;
    std::set<std::string> moves;  // any of these; empty: no move
    double weight;
};

TEST(EndingMoves, ProposalOfEachPosition) {
    const std::vector<Expected> cases = {
        // King and pawns.
        {"a check is answered first, at 10.0",
         "4k3/8/8/8/8/5n2/4P3/4K3 w",
         "KingAndPawns",
         {"e2xf3", "e1d1", "e1f1", "e1f2"},
         10.0},
        {"a mated king answers true", "k7/8/8/8/8/8/5nPP/6NK w", "KingAndPawns", {"true"}, 10.0},
        {"a push the own king covers",
         "4k3/8/8/8/8/8/3P4/3K4 w",
         "KingAndPawns",
         {"d2d3", "d2d4"},
         1.99},
        // d3 and d4 lie nearer to Black's king: the king comes to the pawn instead.
        {"the king supports a pawn it does not cover",
         "8/8/8/3k4/8/8/3P4/7K w",
         "KingAndPawns",
         {"h1g2"},
         1.99},
        // Queen or rook.
        {"the rook takes the cut-off line",
         "7k/8/8/8/8/8/8/R3K3 w",
         "KingQueenOrTower",
         {"a1a7"},
         1.98},
        {"a rook on the line leaves the move to the king",
         "7k/8/8/8/8/8/8/4K1R1 w",
         "KingQueenOrTower",
         {"e1f2"},
         1.98},
        {"the queen's protected blow", "7k/Q7/6K1/8/8/8/8/8 w", "KingQueenOrTower", {"a7h7"}, 1.98},
        // Bishop and knight.
        {"a distant knight comes closer",
         "7k/8/8/8/4K3/4B3/8/N7 w",
         "KingBisshopAndKnight",
         {"a1b3", "a1c2"},
         1.98},
        {"the king approaches", "7k/8/8/5N2/4K3/4B3/8/8 w", "KingBisshopAndKnight", {"e4e5"}, 1.98},
        {"kings close and a safe check at hand",
         "5K1k/8/8/8/3B4/8/8/N7 w",
         "KingBisshopAndKnight",
         {},
         0.0},
        // Lone king.
        {"the safe inner square", "7k/8/8/8/8/7q/8/K7 w", "SingleKing", {"a1b2"}, 1.98},
        {"an edge square when the inner one is attacked",
         "7k/8/8/8/8/8/7q/K7 w",
         "SingleKing",
         {"a1b1"},
         1.98},
        {"every square attacked", "7k/8/8/8/8/1q6/8/K7 w", "SingleKing", {}, 0.0},
        {"the chase of a pawn", "8/8/8/8/p7/8/8/4K2k w", "SingleKing", {"e1d2"}, 1.98},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.name);
        const MoveProposal proposal = whitePlanMove(c.fen, c.plan);
        if (c.moves.empty()) {
            EXPECT_EQ(proposal.move, "");
        } else {
            EXPECT_EQ(c.moves.count(proposal.move), 1u) << proposal.move;
        }
        EXPECT_DOUBLE_EQ(proposal.weight, c.weight);
    }
}

// Whether the move, played by White on the position, stalemates Black while White is ahead:
// asked of a fresh board, as the plans' own test.
bool whiteStalematesWhileAhead(const std::string& fen, const std::string& move) {
    std::unique_ptr<WowChessStrategy> strategy = strategyFromFen(fen, FenBoard::Normal);
    return stalematesWhileAhead(*strategy, 0, move);
}

// Whether the move, played by White on the position, mates Black.
bool whiteMates(const std::string& fen, const std::string& move) {
    std::unique_ptr<WowChessStrategy> strategy = strategyFromFen(fen, FenBoard::Normal);
    if (move.size() != 4) return false;
    strategy->makeMove(test::sq(move.substr(0, 2)), test::sq(move.substr(2, 2)), "UCI", "", false,
                       "", false);
    return sideEnd(*strategy, 1, move) == SideEnd::Mated;
}

struct StalemateCase {
    const char* name;
    const char* fen;
    const char* plan;
    const char* refused;          // the move that stalemates while ahead, refused now; "" for a
                                  // mate the plan keeps
    std::set<std::string> moves;  // the proposal: any of these; empty: no move
    double weight;
};

// A plan never proposes a move that stalemates while it is ahead: it goes on to its next choice.
// A mate is still proposed. The proposals do not hang on the pieces' direction orders; the fixed
// orders make each refused move the one the plan comes to first.
TEST(EndingMoves, NoStalemateWhileAhead) {
    const FixedDirectionOrders fixedOrders;
    const std::vector<StalemateCase> cases = {
        // King and pawns: the push to g6 leaves the king on h8 no square; the king comes up.
        {"a stalemating push", "7k/5K2/8/6P1/8/8/8/8 w", "KingAndPawns", "g5g6", {"f7g6"}, 1.99},
        // The pawn that would promote to a queen covering h2: the king comes to the pawn.
        {"a stalemating promotion",
         "8/1P6/8/8/8/8/5K2/7k w",
         "KingAndPawns",
         "b7b8",
         {"f2e3"},
         1.99},
        // In check from the pawn on f7: taking it leaves Black's king and blocked pawn no move.
        {"a stalemating check answer",
         "7k/5p1p/6KP/8/8/8/P7/8 w",
         "KingAndPawns",
         "g6xf7",
         {"g6f5", "g6g5", "g6h5", "g6f6"},
         10.0},
        // Queen or rook: the only placement on the cut-off line stalemates; the king walks.
        {"the queen's stalemating cut-off",
         "4k3/6K1/8/8/8/6Q1/8/8 w",
         "KingQueenOrTower",
         "g3c7",
         {"g7g8"},
         1.98},
        {"the queen's stalemating cut-off in the corner",
         "2Q5/3K4/8/8/8/8/8/k7 w",
         "KingQueenOrTower",
         "c8c2",
         {"d7c6"},
         1.98},
        // Bishop and knight: of the knight's nearer squares b5 and c6 cover a7, the last square
        // of the king on a8; e6 does not.
        {"the knight's stalemating approach",
         "k7/2K5/8/8/3N4/8/7B/8 w",
         "KingBisshopAndKnight",
         "d4b5",
         {"d4e6"},
         1.98},
        // Mates are kept.
        {"the queen's mating blow",
         "7k/Q7/6K1/8/8/8/8/8 w",
         "KingQueenOrTower",
         "",
         {"a7h7"},
         1.98},
        {"the queen's mating blow along the rank",
         "7k/3Q4/6K1/8/8/8/8/8 w",
         "KingQueenOrTower",
         "",
         {"d7h7"},
         1.98},
    };
    for (const StalemateCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.refused != '\0') {
            // The refused move, the plan's proposal before it asked the test, stalemates.
            EXPECT_TRUE(whiteStalematesWhileAhead(c.fen, c.refused));
        }
        const MoveProposal proposal = whitePlanMove(c.fen, c.plan);
        if (*c.refused == '\0') {
            EXPECT_TRUE(whiteMates(c.fen, proposal.move)) << proposal.move;
        }
        if (c.moves.empty()) {
            EXPECT_EQ(proposal.move, "");
        } else {
            EXPECT_EQ(c.moves.count(proposal.move), 1u) << proposal.move;
        }
        EXPECT_DOUBLE_EQ(proposal.weight, c.weight);
        EXPECT_FALSE(whiteStalematesWhileAhead(c.fen, proposal.move)) << proposal.move;
    }
}

// heavyPieceMateMove alone on the queen positions whose every placement stalemates: nothing, and
// the plan walks its king instead.
TEST(HeavyPieceMate, RefusesAStalemateWhileAhead) {
    for (const char* fen : {"4k3/6K1/8/8/8/6Q1/8/8 w", "2Q5/3K4/8/8/8/8/8/k7 w"}) {
        SCOPED_TRACE(fen);
        std::unique_ptr<WowChessStrategy> strategy = strategyFromFen(fen, FenBoard::Normal);
        const test::SideLists own = sideListsOf(*strategy, 0);
        const test::SideLists opponent = sideListsOf(*strategy, 1);
        const BoardSnapshot before = takeBoardSnapshot(*strategy);
        std::string move = "stale";
        heavyPieceMateMove(*strategy, move, own.descending, own.ascending, opponent.descending,
                           opponent.ascending, false);
        EXPECT_EQ(move, "");
        EXPECT_TRUE(boardUnchanged(before, *strategy));
    }
}

// A pinned pawn or knight does not move: the pawn ending walks its king instead, and the knight
// of the bishop-and-knight ending (pinned by a bishop that has no free step) stays.
TEST(EndingMoves, NoMoveLeavesTheOwnKingAttacked) {
    const MoveProposal pawns = whitePlanMove("7k/8/8/6b1/8/8/3P4/2K5 w", "KingAndPawns");
    EXPECT_TRUE(pawns.hasMove());
    EXPECT_NE(pawns.move.substr(0, 2), "d2") << pawns.move;
    const MoveProposal minor = whitePlanMove("b7/1N6/2K5/8/8/4B3/8/7k w", "KingBisshopAndKnight");
    EXPECT_NE(minor.move.substr(0, 2), "b7") << minor.move;
}

// Without the own king, or without the opponent's, a routine proposes nothing.
TEST(EndingMoves, MissingKingGivesNothing) {
    std::unique_ptr<WowChessStrategy> strategy =
        strategyFromFen("4k3/8/8/p7/8/2P5/8/4K3 w", FenBoard::Normal);
    const test::SideLists own = sideListsOf(*strategy, 0);
    const test::SideLists opponent = sideListsOf(*strategy, 1);
    const PieceList ownPawn = {own.ascending.front()};
    const PieceList opponentPawn = {opponent.ascending.front()};
    for (ChessEnding* plan : strategy->endings) {
        SCOPED_TRACE(plan->planName);
        const BoardSnapshot before = takeBoardSnapshot(*strategy);
        EXPECT_EQ(plan->proposeMove("UCI", true, 0, ownPawn, ownPawn, opponent.descending,
                                    opponent.ascending)
                      .move,
                  "");
        EXPECT_EQ(plan->proposeMove("UCI", true, 0, own.descending, own.ascending, opponentPawn,
                                    opponentPawn)
                      .move,
                  "");
        EXPECT_TRUE(boardUnchanged(before, *strategy));
    }
}

// heavyPieceMateMove alone: the blow that mates, the rook already on the line, and the missing
// heavy piece.
TEST(HeavyPieceMate, MatesAndAnswersNothingWithoutItsPieces) {
    {
        std::unique_ptr<WowChessStrategy> strategy =
            strategyFromFen("7k/Q7/6K1/8/8/8/8/8 w", FenBoard::Normal);
        const test::SideLists own = sideListsOf(*strategy, 0);
        const test::SideLists opponent = sideListsOf(*strategy, 1);
        std::string move = "stale";
        heavyPieceMateMove(*strategy, move, own.descending, own.ascending, opponent.descending,
                           opponent.ascending, false);
        ASSERT_EQ(move, "a7h7");
        // Played, it mates: Black has no move and its king is attacked.
        strategy->makeMove(test::sq("a7"), test::sq("h7"), "UCI", "", false, "", false);
        EXPECT_TRUE(legalMoves(*strategy, 1, "").empty());
        EXPECT_TRUE(isSquareAttacked(*strategy, test::sq("h8"), 0));
    }
    {
        std::unique_ptr<WowChessStrategy> strategy =
            strategyFromFen("7k/8/8/8/8/8/8/4K1R1 w", FenBoard::Normal);
        const test::SideLists own = sideListsOf(*strategy, 0);
        const test::SideLists opponent = sideListsOf(*strategy, 1);
        std::string move = "stale";
        heavyPieceMateMove(*strategy, move, own.descending, own.ascending, opponent.descending,
                           opponent.ascending, false);
        EXPECT_EQ(move, "");
        // A king alone, or a knight where the heavy piece should be: nothing.
        heavyPieceMateMove(*strategy, move, {own.descending[0]}, {own.descending[0]},
                           opponent.descending, opponent.ascending, false);
        EXPECT_EQ(move, "");
        heavyPieceMateMove(*strategy, move, own.descending, own.ascending, {}, {}, false);
        EXPECT_EQ(move, "");
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
