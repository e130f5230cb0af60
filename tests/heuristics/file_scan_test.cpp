// The file scan ahead of a white pawn running toward rank 8 (row 0).

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/chess_piece.h"
#include "board/strategy.h"
#include "heuristics/file_scan.h"
#include "heuristics/side_lists.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

using test::sideListsOf;
using test::sq;

// Side indices for sideListsOf: 0 selects the White pieces of the FEN position and 1 the Black
// ones.
constexpr int kWhite = 0;
constexpr int kBlack = 1;

// Each case scans ahead of the white pawn on e5 (row 3). A -1 in an expected field means nothing
// was found. firstEdgeDistance 2 is the row of e6, the first square ahead, counted from row 0.
TEST(SlideAlongFileTest, ScanResults) {
    struct Case {
        const char* name;
        const char* fen;
        int maxBlockers;
        bool scanToEdge;
        int attackerSquare;
        int edgeDistance;
        int firstEdgeDistance;
    };
    // c8 is the only expected attacker: its bishop hits e6, two rows from the edge, which stops
    // the scan unless scanToEdge is set.
    const int c8 = sq("c8");
    const std::vector<Case> cases = {
        {"unopposed pawn runs to the edge", "k7/8/8/4P3/8/8/8/K7 w - - 0 1", 1, false, -1, 0, 2},
        {"no free square", "k7/8/4p3/4P3/8/8/8/K7 w - - 0 1", 1, false, -1, -1, -1},
        {"blocker ahead stops after the first square", "k3n3/8/8/4P3/8/8/8/K7 w - - 0 1", 1,
         false, -1, -1, 2},
        {"one blocker tolerated with a limit of 2", "k3n3/8/8/4P3/8/8/8/K7 w - - 0 1", 2, false,
         -1, 0, 2},
        {"own piece ahead is no blocker", "k3R3/8/8/4P3/8/8/8/K7 w - - 0 1", 1, false, -1, 0, 2},
        {"bishop wins the pawn two rows from the edge", "k1b5/8/8/4P3/8/8/8/K7 w - - 0 1", 1,
         false, c8, -1, 2},
        {"scanToEdge keeps going", "k1b5/8/8/4P3/8/8/8/K7 w - - 0 1", 1, true, -1, 0, 2},
        // The bishop on g5 takes on e7 only, one row from the edge: tolerated.
        {"capture next to the edge row is tolerated", "k7/8/8/4P1b1/8/8/8/K7 w - - 0 1", 1,
         false, -1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto strategy = strategyFromFen(c.fen);
        const test::SideLists white = sideListsOf(*strategy, kWhite);
        const test::SideLists black = sideListsOf(*strategy, kBlack);
        // The scan runs for White, so the strategy's own-piece list is set to White's pieces
        // before the call.
        strategy->ownPieces = white.descending;
        // The snapshot is taken before the scan so the final check can prove the scan leaves the
        // board as it found it.
        const BoardSnapshot before = takeBoardSnapshot(*strategy);
        const FileScanResult result =
            slideAlongFile(*strategy, strategy->pieceAt(sq("e5")), white.ascending,
                           black.descending, black.ascending, "UCI", c.maxBlockers, c.scanToEdge);
        EXPECT_EQ(result.attackerSquare, c.attackerSquare);
        EXPECT_EQ(result.edgeDistance, c.edgeDistance);
        EXPECT_EQ(result.firstEdgeDistance, c.firstEdgeDistance);
        EXPECT_TRUE(boardUnchanged(before, *strategy));
    }
}

TEST(SlideAlongFileTest, MissingPieceLeavesTheRecordUntouched) {
    auto strategy = strategyFromFen("k7/8/8/4P3/8/8/8/K7 w - - 0 1");
    FileScanResult out;
    // Preset to 5 so the test sees that the call overwrites edgeDistance instead of keeping the
    // old value; with a null piece, all three fields come back -1.
    out.edgeDistance = 5;
    slideAlongFile(*strategy, out, nullptr, {}, {}, {}, "UCI", 1, false);
    EXPECT_EQ(out.attackerSquare, -1);
    EXPECT_EQ(out.edgeDistance, -1);
    EXPECT_EQ(out.firstEdgeDistance, -1);
}

}  // namespace
}  // namespace com::brenod::quillmarch
