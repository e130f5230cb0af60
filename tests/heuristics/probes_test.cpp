// The square and exchange probes on small positions.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/chess_piece.h"
#include "board/strategy.h"
#include "heuristics/probes.h"
#include "heuristics/side_lists.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

using test::sideListsOf;
using test::sq;

constexpr int kWhite = 0;
constexpr int kBlack = 1;

struct Probe {
    explicit Probe(const std::string& fen)
        : strategy(strategyFromFen(fen)),
          white(sideListsOf(*strategy, kWhite)),
          black(sideListsOf(*strategy, kBlack)),
          before(takeBoardSnapshot(*strategy)) {}
    ChessPiece* at(const std::string& square) const { return strategy->pieceAt(sq(square)); }
    bool unchanged() const { return boardUnchanged(before, *strategy); }

    std::unique_ptr<WowChessStrategy> strategy;
    test::SideLists white;
    test::SideLists black;
    BoardSnapshot before;
};

TEST(AttackersOfSquareTest, EmptyOnASquareOfTheListsColour) {
    // A black knight on d3; the white rook on d1 reaches it, the bishop on b2 reaches c3.
    Probe p("4k3/8/8/8/8/3n4/1B6/3RK3 w - - 0 1");
    PieceList out{p.at("e1")};  // emptied first
    attackersOfSquare(*p.strategy, out, sq("d3"), p.white.descending, p.white.descending, "UCI");
    EXPECT_EQ(out, (PieceList{p.at("d1")}));
    // The same square seen with black as the colour list: held by black, nothing listed.
    attackersOfSquare(*p.strategy, out, sq("d3"), p.black.descending, p.white.descending, "UCI");
    EXPECT_TRUE(out.empty());
    // An empty square lists every piece reaching it, in list order.
    attackersOfSquare(*p.strategy, out, sq("c3"), p.black.descending, p.white.ascending, "UCI");
    EXPECT_EQ(out, (PieceList{p.at("b2")}));
    attackersOfSquare(*p.strategy, out, -1, p.black.descending, p.white.ascending, "UCI");
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(p.unchanged());
}

TEST(PiecesTargetingSquareTest, CountDifferenceOfPiecesSteppingThere) {
    // d4 is reached by the white rooks on d1 and a4 and the bishop on b2, and by the black
    // queen on d8.
    Probe p("3q3k/8/8/8/R7/8/1B6/3R3K w - - 0 1");
    EXPECT_EQ(piecesTargetingSquare(sq("d4"), p.white.descending, p.black.descending), 2);
    EXPECT_EQ(piecesTargetingSquare(sq("d4"), p.black.descending, p.white.descending), -2);
    // An occupied square is never a free target.
    EXPECT_EQ(piecesTargetingSquare(sq("d1"), p.white.descending, p.black.descending), 0);
    EXPECT_TRUE(p.unchanged());
}

TEST(IsKingShelterPawnTest, ShelterBeforeAndAfterCastling) {
    struct Case {
        const char* name;
        const char* fen;
        bool castled;  // both colours count as castled
        const char* pawn;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"enemy pawn in front before castling", "4k3/8/8/8/8/4p3/8/4K3 w - - 0 1", false, "e3",
         true},
        {"enemy pawn in front after castling", "4k3/8/8/8/8/4p3/8/4K3 w - - 0 1", true, "e3",
         false},
        {"own pawn after castling", "4k3/8/8/8/8/8/6P1/6K1 w - - 0 1", true, "g2", true},
        {"own pawn, king off its back row", "4k3/8/8/8/8/6K1/6P1/8 w - - 0 1", true, "g2",
         false},
        {"g-file pawn beside an uncastled king", "4k3/8/8/8/8/8/6P1/5K2 w - - 0 1", false, "g2",
         true},
        {"pawn three rows away", "4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", false, "e4", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe p(c.fen);
        p.strategy->whiteCastled = c.castled;
        p.strategy->blackCastled = c.castled;
        EXPECT_EQ(isKingShelterPawn(*p.strategy, p.at(c.pawn), p.white.descending), c.expected);
    }
}

TEST(IsKingShelterPawnTest, ParkedPawnOrMissingKingIsNoShelter) {
    Probe p("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    ChessPiece* pawn = p.at("e2");
    ASSERT_TRUE(isKingShelterPawn(*p.strategy, pawn, p.white.descending));
    pawn->placeOn(-1);
    EXPECT_FALSE(isKingShelterPawn(*p.strategy, pawn, p.white.descending));
    pawn->placeOn(sq("e2"));
    EXPECT_FALSE(isKingShelterPawn(*p.strategy, pawn, {pawn}));
    EXPECT_FALSE(isKingShelterPawn(*p.strategy, nullptr, p.white.descending));
}

TEST(OrderSquaresBySliderCoverTest, QueenCoveredSquaresGoLast) {
    const SquareList candidates{sq("e7"), sq("b2"), sq("a8"), sq("h4"), -1};
    {
        Probe p("7k/8/8/8/4Q3/8/8/K7 w - - 0 1");
        EXPECT_EQ(orderSquaresBySliderCover(*p.strategy, p.at("a1"), p.white.descending,
                                            candidates, "UCI"),
                  (SquareList{sq("b2"), -1, sq("e7"), sq("a8"), sq("h4")}));
        // A black piece does not count a white queen.
        EXPECT_EQ(orderSquaresBySliderCover(*p.strategy, p.at("h8"), p.black.descending,
                                            candidates, "UCI"),
                  candidates);
        EXPECT_TRUE(p.unchanged());
    }
    {
        // Rooks never cover.
        Probe p("7k/8/8/8/4R3/8/8/K7 w - - 0 1");
        EXPECT_EQ(orderSquaresBySliderCover(*p.strategy, p.at("a1"), p.white.descending,
                                            candidates, "UCI"),
                  candidates);
    }
    {
        // A black pawn on e7 makes that candidate uncovered; one on b7 blocks the a8 line.
        Probe p("7k/1p2p3/8/8/4Q3/8/8/K7 w - - 0 1");
        SquareList out{99};
        orderSquaresBySliderCover(*p.strategy, out, p.at("a1"), p.white.descending, candidates,
                                  "UCI");
        EXPECT_EQ(out, (SquareList{sq("e7"), sq("b2"), sq("a8"), -1, sq("h4")}));
    }
}

TEST(CollectPiecesReachingTest, PiecesInListOrder) {
    Probe p("4k3/8/8/4n3/3P1P2/8/8/4K3 w - - 0 1");
    ChessPiece* knight = p.at("e5");
    const PieceList order{p.at("f4"), p.at("e1"), p.at("d4")};
    EXPECT_EQ(collectPiecesReaching(knight, order), (PieceList{p.at("f4"), p.at("d4")}));
    EXPECT_TRUE(collectPiecesReaching(nullptr, order).empty());
    PieceList out{knight};
    collectPiecesReachingRange(out, knight, order.begin() + 1, order.end());
    EXPECT_EQ(out, (PieceList{p.at("d4")}));
    EXPECT_TRUE(p.unchanged());
}

TEST(BestExchangeOnSquareTest, EveryWinningAttackerIsCounted) {
    Probe p("4k3/8/8/4n3/3P1P2/8/8/4K3 w - - 0 1");
    ChessPiece* knight = p.at("e5");
    ChessPiece* result = bestExchangeOnSquare(knight, p.black.descending, p.black.ascending,
                                              p.white.descending, p.white.ascending);
    EXPECT_EQ(result, p.at("d4"));
    EXPECT_EQ(p.at("d4")->exchangeGain, 3);
    EXPECT_EQ(p.at("f4")->exchangeGain, 3);
    EXPECT_EQ(knight->exchangeCount, 2);
    EXPECT_TRUE(p.unchanged());
}

TEST(BestExchangeOnSquareTest, DefendedVictimAndSecondAttacker) {
    // Bishop takes the knight, the pawn retakes, the king takes the pawn: the king is credited
    // with 3 - 3 + 1 = 1.
    Probe p("4k3/8/8/8/1B6/4p3/3n4/4K3 w - - 0 1");
    ChessPiece* result =
        bestExchangeOnSquare(p.at("d2"), p.black.descending, p.black.ascending,
                             p.white.descending, {p.at("b4"), p.at("e1")});
    EXPECT_EQ(result, p.at("e1"));
    EXPECT_EQ(result->exchangeGain, 1);
    EXPECT_TRUE(p.unchanged());
}

TEST(BestExchangeOnSquareTest, KingVictimAndPinnedAttackers) {
    {
        // Both rooks give check: each is credited with the king's value and nothing moves.
        Probe p("R3k3/8/8/8/8/8/8/4RK2 w - - 0 1");
        ChessPiece* rookA = p.at("a8");
        ChessPiece* result = bestExchangeOnSquare(p.at("e8"), p.black.descending,
                                                  p.black.ascending, p.white.descending,
                                                  p.white.ascending);
        EXPECT_NE(result, nullptr);
        EXPECT_EQ(rookA->exchangeGain, 10);
        EXPECT_EQ(p.at("e1")->exchangeGain, 10);
        EXPECT_EQ(p.at("e8")->exchangeCount, 2);
        EXPECT_TRUE(p.unchanged());
    }
    {
        // The only attacker is pinned: null, count 0, no gain written.
        Probe p("k7/4r3/8/3p4/8/4N3/8/4K3 w - - 0 1");
        ChessPiece* knight = p.at("e3");
        knight->exchangeGain = 77;
        EXPECT_EQ(bestExchangeOnSquare(p.at("d5"), p.black.descending, p.black.ascending,
                                       p.white.descending, p.white.ascending),
                  nullptr);
        EXPECT_EQ(p.at("d5")->exchangeCount, 0);
        EXPECT_EQ(knight->exchangeGain, 77);
        EXPECT_TRUE(p.unchanged());
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
