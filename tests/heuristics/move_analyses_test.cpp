// The candidate-capture analyses on small positions: the keys and values of the maps, their
// order, the captures that are never listed and the fallback map.

#include "heuristics/move_analyses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/strategy.h"
#include "heuristics/side_lists.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

using test::sideListsOf;
using test::sq;

// Side indices for sideListsOf: 0 selects White, 1 Black.
constexpr int kWhite = 0;
constexpr int kBlack = 1;

// The analyses of White's captures in a FEN position, with the board checked afterwards.
std::vector<MoveAnalysis> whiteAnalyses(const std::string& fen, bool weighThreats,
                                        int moveCount = 0) {
    // A fresh strategy for each call, with the move count set on its game record before the
    // analyses run; the ordering test tries 0 and 10.
    std::unique_ptr<WowChessStrategy> strategy = strategyFromFen(fen);
    strategy->gameRecord.moveCount = moveCount;
    const test::SideLists white = sideListsOf(*strategy, kWhite);
    const test::SideLists black = sideListsOf(*strategy, kBlack);
    const BoardSnapshot before = takeBoardSnapshot(*strategy);
    std::vector<MoveAnalysis> out(3);  // stale content must go
    // White's captures against Black. The piece slot gets the first entry of White's descending
    // list, since a null there yields only the fallback map, and the en passant text comes from
    // enPassantMoveText on the same FEN.
    buildMoveAnalyses(*strategy, out, white.descending, black.descending, white.ascending,
                      black.ascending, white.descending.front(), "UCI", true, true, nullptr,
                      nullptr, false, enPassantMoveText(fen), weighThreats);
    // Every analysis must leave the board as it was, whichever maps it writes.
    EXPECT_TRUE(boardUnchanged(before, *strategy));
    return out;
}

// The single map left when no capture is listed: weight, extraWeight, primaryWeight and the three
// positions at -1, the counters at 0, an empty returnString, and no totalWeight key, unlike a real
// analysis.
const MoveAnalysis kFallback = {
    {"weight", "-1"},           {"extraWeight", "-1"},   {"primaryWeight", "-1"},
    {"returnString", ""},       {"position", "-1"},      {"ownPosition", "-1"},
    {"oppositePosition", "-1"}, {"capturesNumber", "0"}, {"firstWeight", "0"},
    {"ownWeight", "0"},         {"checked", "0"}};

// Bare kings and a pinned knight both give only the fallback, whether or not threats are weighed.
TEST(BuildMoveAnalysesTest, FallbackWhenNothingIsListed) {
    const std::vector<std::string> fens = {
        "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
        // The knight is pinned to its king by the rook: taking the pawn is never listed.
        "4r2k/8/8/8/3p4/8/4N3/4K3 w - - 0 1",
    };
    for (const std::string& fen : fens) {
        SCOPED_TRACE(fen);
        for (bool weighThreats : {false, true}) {
            const std::vector<MoveAnalysis> out = whiteAnalyses(fen, weighThreats);
            // The ASSERT stops the case before front() is read if the vector came back empty.
            ASSERT_EQ(out.size(), 1u);
            EXPECT_EQ(out.front(), kFallback);
        }
    }
}

TEST(BuildMoveAnalysesTest, PawnTakesUndefendedKnight) {
    // An undefended knight taken by a pawn: weight, primaryWeight and totalWeight are all 3, and
    // returnString is the move text, then '<', then that weight.
    const std::vector<MoveAnalysis> out = whiteAnalyses("4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", true);
    ASSERT_EQ(out.size(), 1u);
    // extraWeight keeps six decimals while the other weights are whole numbers. position and
    // oppositePosition are both d5 here because the captured piece stands on the landing square.
    const MoveAnalysis expected = {{"weight", "3"},
                                   {"extraWeight", "0.000000"},
                                   {"primaryWeight", "3"},
                                   {"totalWeight", "3"},
                                   {"returnString", "e4xd5<3"},
                                   {"checked", "0"},
                                   {"position", std::to_string(sq("d5"))},
                                   {"ownPosition", std::to_string(sq("e4"))},
                                   {"oppositePosition", std::to_string(sq("d5"))},
                                   {"capturesNumber", "1"},
                                   {"firstWeight", "1"},
                                   {"ownWeight", "0"}};
    EXPECT_EQ(out.front(), expected);
}

// Covers a recapture, a promotion and en passant. In every case returnString ends with '<' and the
// weight, as in b7xa8<13 with weight 13.
TEST(BuildMoveAnalysesTest, WeighedCapturesOfEachPosition) {
    struct Case {
        const char* name;
        const char* fen;
        const char* returnString;
        const char* weight;
        // Two for the knight's capture followed by the pawn's recapture on d5, one where nothing
        // retakes.
        const char* capturesNumber;
        const char* position;
        const char* oppositePosition;
    };
    const std::vector<Case> cases = {
        {"knight takes a rook a pawn retakes", "4k3/8/2p5/3r4/8/4N3/8/4K3 w - - 0 1", "e3xd5<2",
         "2", "2", "d5", "d5"},
        {"capture onto the last row", "r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7xa8<13", "13", "1",
         "a8", "a8"},
        {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5xd6<1", "1", "1", "d6", "d5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<MoveAnalysis> out = whiteAnalyses(c.fen, true);
        ASSERT_EQ(out.size(), 1u);
        const MoveAnalysis& map = out.front();
        EXPECT_EQ(map.at("returnString"), c.returnString);
        EXPECT_EQ(map.at("weight"), c.weight);
        EXPECT_EQ(map.at("capturesNumber"), c.capturesNumber);
        EXPECT_EQ(map.at("position"), std::to_string(sq(c.position)));
        // For en passant, position is d6, where the pawn lands, but oppositePosition is d5, where
        // the taken pawn stood.
        EXPECT_EQ(map.at("oppositePosition"), std::to_string(sq(c.oppositePosition)));
    }
}

// Pawn takes the knight on d5 and leaves the bishop on f5 to the rook (ownWeight 3); the rook
// takes the knight on a4 with nothing left hanging. Both weigh 3.
TEST(BuildMoveAnalysesTest, EqualWeightsPutTheSmallerThreatFirst) {
    const std::string fen = "5r1k/8/8/3n1B2/n3P3/8/8/R5K1 w - - 0 1";
    // Two move counts, to show that the order of equal weights does not depend on the move count.
    for (int moveCount : {0, 10}) {
        SCOPED_TRACE(moveCount);
        const std::vector<MoveAnalysis> out = whiteAnalyses(fen, true, moveCount);
        ASSERT_EQ(out.size(), 2u);
        // a1xa4 comes first: e4xd5's totalWeight of 0 matches its weight of 3 less the bishop's 3
        // left hanging, while a1xa4 keeps its full 3.
        EXPECT_EQ(out[0].at("returnString"), "a1xa4<3");
        EXPECT_EQ(out[1].at("returnString"), "e4xd5<3");
        EXPECT_EQ(out[0].at("totalWeight"), "3");
        EXPECT_EQ(out[1].at("totalWeight"), "0");
        for (const MoveAnalysis& map : out) {
            EXPECT_EQ(map.at("weight"), "3");
            // The threat marker follows the last capture weighed, which left no threat.
            EXPECT_EQ(map.at("ownWeight"), "0");
        }
    }
}

// Pawn takes the knight on d5 but leaves the queen to the knight on g7: the opponent then wins
// 9 where it won 6 before. Weighing threats drops that capture; the queen's capture stays.
TEST(BuildMoveAnalysesTest, ThreatTestDropsACaptureThatHandsOverMore) {
    const std::string fen = "7k/6n1/8/3n1Q2/4P3/8/8/6K1 w - - 0 1";
    // Without threat weighing, both captures on d5 are listed, the queen's first.
    const std::vector<MoveAnalysis> plain = whiteAnalyses(fen, false);
    ASSERT_EQ(plain.size(), 2u);
    // Only the first five characters, the move text, are compared, so the weight after '<' may
    // differ.
    EXPECT_EQ(plain[0].at("returnString").substr(0, 5), "f5xd5");
    EXPECT_EQ(plain[1].at("returnString").substr(0, 5), "e4xd5");
    // Weighing threats removes e4xd5, since it lets the g7 knight win the queen.
    const std::vector<MoveAnalysis> weighed = whiteAnalyses(fen, true);
    ASSERT_EQ(weighed.size(), 1u);
    EXPECT_EQ(weighed[0].at("returnString").substr(0, 5), "f5xd5");
}

// The same vector is reused across three calls; each call replaces what the one before left.
TEST(BuildMoveAnalysesTest, OnlyMoverAndOnlyTargetRestrictTheCaptures) {
    std::unique_ptr<WowChessStrategy> strategy =
        strategyFromFen("5r1k/8/8/3n1B2/n3P3/8/8/R5K1 w - - 0 1");
    const test::SideLists white = sideListsOf(*strategy, kWhite);
    const test::SideLists black = sideListsOf(*strategy, kBlack);
    ChessPiece* pawn = strategy->pieceAt(sq("e4"));
    ChessPiece* knight = strategy->pieceAt(sq("a4"));
    std::vector<MoveAnalysis> out;
    // The pawn as the only mover leaves just e4xd5 of the two captures.
    buildMoveAnalyses(*strategy, out, white.descending, black.descending, white.ascending,
                      black.ascending, white.descending.front(), "UCI", true, true, pawn, nullptr,
                      false, "", false);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].at("returnString"), "e4xd5<3");
    // The a4 knight as the only target leaves just a1xa4.
    buildMoveAnalyses(*strategy, out, white.descending, black.descending, white.ascending,
                      black.ascending, white.descending.front(), "UCI", true, true, nullptr, knight,
                      false, "", false);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].at("returnString"), "a1xa4<3");
    // The pawn cannot take the a4 knight, so the pair matches nothing and the fallback weight of
    // -1 remains.
    buildMoveAnalyses(*strategy, out, white.descending, black.descending, white.ascending,
                      black.ascending, white.descending.front(), "UCI", true, true, pawn, knight,
                      false, "", false);
    EXPECT_EQ(out.front().at("weight"), "-1");
}

TEST(BuildMoveAnalysesTest, MissingKingGivesTheFallback) {
    std::unique_ptr<WowChessStrategy> strategy =
        strategyFromFen("4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1");
    const test::SideLists white = sideListsOf(*strategy, kWhite);
    const test::SideLists black = sideListsOf(*strategy, kBlack);
    // Black without its last ascending entry, taken here to be the king.
    const PieceList noKing(black.ascending.begin(), black.ascending.end() - 1);
    std::vector<MoveAnalysis> out;
    // A side lacking its king yields the fallback even with threat weighing on.
    buildMoveAnalyses(*strategy, out, white.descending, noKing, white.ascending, noKing,
                      white.descending.front(), "UCI", true, true, nullptr, nullptr, false, "",
                      true);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.front(), kFallback);
    // A null in the piece slot also gives only the fallback.
    buildMoveAnalyses(*strategy, out, white.descending, black.descending, white.ascending,
                      black.ascending, nullptr, "UCI", true, true, nullptr, nullptr, false, "",
                      true);
    EXPECT_EQ(out.front(), kFallback);
    // clearAnalyses empties the vector entirely, leaving no fallback map behind.
    clearAnalyses(out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace com::brenod::quillmarch
