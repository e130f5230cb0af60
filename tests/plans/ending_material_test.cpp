// The ending plans' material tests, their registration by newGame and clone, their type names
// and the empty move routine of the plans that only recognise their endgame.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/strategy.h"
#include "heuristics/side_lists.h"
#include "plans/ending_plans.h"
#include "support/fen_fixture.h"
#include "support/piece_queries.h"

namespace com::brenod::quillmarch {
namespace {

using test::sideListsOf;
using test::sq;

// newGame registers the plans in this order and firstApplyingEnding tries them in it, so the
// registration test compares the endings vector with this list index by index and builds each
// expected typeName from it.
const std::vector<std::string> kPlanOrder = {"KingQueenOrTower", "KingAndPawns",
                                             "SingleKing",       "KingAndKnights",
                                             "AttackingPawns",   "KingBisshopAndKnight"};

// Returns the first plan whose planName matches; when none does, it records a non-fatal failure
// and returns nullptr, so the table test asserts the result before calling through it.
ChessEnding* planNamed(const WowChessStrategy& strategy, const std::string& name) {
    for (ChessEnding* plan : strategy.endings) {
        if (plan->planName == name) return plan;
    }
    ADD_FAILURE() << "no plan " << name;
    return nullptr;
}

// White's pieces are the own list, Black's the opponent list. The pieces on the `parked` squares
// are lifted off the board (square -1) but stay in the lists; `flagged` pawns carry the
// look-ahead's captured flag.
TEST(EndingMaterial, TableOfPositions) {
    // parked and flagged default to empty, so most rows give only name, position, plan and the
    // expected answer.
    struct Case {
        const char* name;
        const char* fen;
        const char* plan;
        bool applies;
        std::vector<const char*> parked = {};
        std::vector<const char*> flagged = {};
    };
    // The rows expect parking to act by piece type: a parked opponent rook no longer stops
    // KingAndPawns while a parked queen still does, and a parked opponent pawn still stops
    // KingQueenOrTower.
    const std::vector<Case> cases = {
        {"king and queen against a lone king", "4k3/8/8/8/8/8/8/3QK3 w", "KingQueenOrTower", true},
        {"two rooks and no queen", "4k3/8/8/8/8/8/8/R3K2R w", "KingQueenOrTower", false},
        {"a queen and two rooks", "4k3/8/8/8/8/8/8/R2QK2R w", "KingQueenOrTower", true},
        {"a rook and a pawn", "4k3/8/8/8/8/8/P7/R3K3 w", "KingQueenOrTower", false},
        {"an opponent pawn, even parked",
         "4k3/p7/8/8/8/8/8/3QK3 w",
         "KingQueenOrTower",
         false,
         {"a7"}},
        {"one bishop and pawns against a knight", "4k3/8/3n4/8/8/2PP4/8/2B1K3 w", "KingAndPawns",
         true},
        {"two bishops", "4k3/8/3n4/8/8/2PP4/8/2BBK3 w", "KingAndPawns", false},
        {"a bishop and a knight", "4k3/8/3n4/8/8/2PP4/8/1NB1K3 w", "KingAndPawns", false},
        {"a parked opponent queen", "3qk3/8/8/8/8/2P5/8/4K3 w", "KingAndPawns", false, {"d8"}},
        {"a parked opponent rook", "3rk3/8/8/8/8/2P5/8/4K3 w", "KingAndPawns", true, {"d8"}},
        {"an opponent rook on the board", "3rk3/8/8/8/8/2P5/8/4K3 w", "KingAndPawns", false},
        {"every own pawn flagged captured",
         "4k3/8/8/8/8/2P5/8/4K3 w",
         "KingAndPawns",
         false,
         {},
         {"c3"}},
        {"a lone king against a queen", "3qk3/8/8/8/8/8/8/4K3 w", "SingleKing", true},
        {"a king and a pawn", "4k3/8/8/8/8/2P5/8/4K3 w", "SingleKing", false},
        {"two pawns against three", "4k3/ppp5/8/8/8/8/PP6/4K3 w", "AttackingPawns", true},
        {"two pawns against three, one parked",
         "4k3/ppp5/8/8/8/8/PP6/4K3 w",
         "AttackingPawns",
         true,
         {"a7"}},
        {"a parked own knight", "4k3/ppp5/8/8/8/8/PP6/1N2K3 w", "AttackingPawns", false, {"b1"}},
        {"knight and pawn against three pawns, one parked",
         "4k3/ppp5/8/8/8/8/P7/1N2K3 w",
         "KingAndKnights",
         true,
         {"a7"}},
        {"knight and pawn against three pawns, two parked",
         "4k3/ppp5/8/8/8/8/P7/1N2K3 w",
         "KingAndKnights",
         false,
         {"a7", "b7"}},
        {"bishop and knight against a blocked pawn", "4k3/8/8/8/4p3/4N3/8/2B1K3 w",
         "KingBisshopAndKnight", true},
        {"bishop and knight against a pawn that can step", "4k3/8/8/8/4p3/8/8/2B1KN2 w",
         "KingBisshopAndKnight", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<WowChessStrategy> strategy = strategyFromFen(c.fen, FenBoard::Normal);
        // sq turns the text into the square code, e.g. d8 gives 3 * 10 + 0 = 30; parking happens
        // before the lists are built, so a parked piece still reaches sideListsOf through
        // allPieces.
        for (const char* square : c.parked) pieceOn(*strategy, sq(square))->placeOn(-1);
        for (const char* square : c.flagged) pieceOn(*strategy, sq(square))->captured = true;
        const test::SideLists own = sideListsOf(*strategy, 0);
        const test::SideLists opponent = sideListsOf(*strategy, 1);
        ChessEnding* plan = planNamed(*strategy, c.plan);
        ASSERT_NE(plan, nullptr);
        // appliesTo takes the four lists in the order own descending, own ascending, opponent
        // descending, opponent ascending, the same order firstApplyingEnding and proposeMove take.
        EXPECT_EQ(
            plan->appliesTo(own.descending, own.ascending, opponent.descending, opponent.ascending),
            c.applies);
    }
}

TEST(EndingMaterial, EmptyListsAndOrderOfAsking) {
    // A lone White king against three Black pawns.
    std::unique_ptr<WowChessStrategy> strategy = strategyFromFen("4k3/ppp5/8/8/8/8/8/4K3 w");
    const test::SideLists own = sideListsOf(*strategy, 0);
    const test::SideLists opponent = sideListsOf(*strategy, 1);
    // An empty own list fails the queen-or-rook and bishop-and-knight tests.
    EXPECT_FALSE(planNamed(*strategy, "KingQueenOrTower")->appliesTo({}, {}, {}, {}));
    EXPECT_FALSE(planNamed(*strategy, "KingBisshopAndKnight")->appliesTo({}, {}, {}, {}));
    // A lone king against pawns passes SingleKing and AttackingPawns; SingleKing is asked first.
    EXPECT_TRUE(
        planNamed(*strategy, "AttackingPawns")
            ->appliesTo(own.descending, own.ascending, opponent.descending, opponent.ascending));
    // firstApplyingEnding returns the first plan in the given vector whose appliesTo holds;
    // SingleKing sits at index 2 of the asking order and AttackingPawns at index 4, so SingleKing
    // is returned.
    ChessEnding* first = firstApplyingEnding(strategy->endings, own.descending, own.ascending,
                                             opponent.descending, opponent.ascending);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->planName, "SingleKing");
    // An empty plan vector has nothing to ask and gives nullptr.
    EXPECT_EQ(firstApplyingEnding({}, own.descending, own.ascending, opponent.descending,
                                  opponent.ascending),
              nullptr);
}

TEST(EndingMaterial, PlansThatOnlyRecogniseProposeNothing) {
    std::unique_ptr<WowChessStrategy> strategy =
        strategyFromFen("4k3/ppp5/8/8/8/8/P7/1N2K3 w", FenBoard::Normal);
    const test::SideLists own = sideListsOf(*strategy, 0);
    const test::SideLists opponent = sideListsOf(*strategy, 1);
    // Each of these two plans answers with a proposal carrying its own name and nothing else:
    // empty move, weight 0.0 and from square -1.
    for (const char* name : {"KingAndKnights", "AttackingPawns"}) {
        const MoveProposal proposal =
            planNamed(*strategy, name)
                ->proposeMove("UCI", true, 7, own.descending, own.ascending, opponent.descending,
                              opponent.ascending);
        EXPECT_EQ(proposal.name, name);
        EXPECT_EQ(proposal.move, "");
        EXPECT_EQ(proposal.weight, 0.0);
        EXPECT_EQ(proposal.fromSquare, -1);
    }
}

// newGame registers the six plans once, in asking order, owned by the strategy; a worker's
// clone holds them twice, all pointing at the clone. Destroying both strategies frees each
// plan once (the sanitizer builds check that).
TEST(EndingRegistration, NewGameOnceAndCloneTwice) {
    WowChessStrategy master;
    master.newGame("UCI");
    // The second newGame leaves the count at six, so registering again does not add the plans
    // twice.
    master.newGame("UCI");
    ASSERT_EQ(master.endings.size(), kPlanOrder.size());
    for (std::size_t i = 0; i < kPlanOrder.size(); ++i) {
        EXPECT_EQ(master.endings[i]->planName, kPlanOrder[i]);
        // Each plan keeps a back pointer to the strategy that owns it.
        EXPECT_EQ(master.endings[i]->strategy, &master);
        EXPECT_EQ(master.endings[i]->typeName(), "com::brenod::quillmarch::" + kPlanOrder[i]);
    }
    // The clone is owned by a unique_ptr, so it and its plans are destroyed at the end of the test
    // along with the master.
    const std::unique_ptr<WowChessStrategy> clone(master.clone("UCI", 1));
    ASSERT_EQ(clone->endings.size(), 2 * kPlanOrder.size());
    for (std::size_t i = 0; i < clone->endings.size(); ++i) {
        // The clone holds the six plans twice in the same order; i % 6 maps index 7 to index 1,
        // KingAndPawns.
        EXPECT_EQ(clone->endings[i]->planName, kPlanOrder[i % kPlanOrder.size()]);
        EXPECT_EQ(clone->endings[i]->strategy, clone.get());
        // No clone plan is one of the master's, so the two destructors free distinct objects.
        for (ChessEnding* mine : master.endings) EXPECT_NE(clone->endings[i], mine);
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
