// The capture line weighed on one target square: which piece answers at each step, when the
// line stops and the numbers it yields; the pieces stay where the line ends until restored.

#include "heuristics/capture_line_weighing.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/side_lists.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"
#include "support/piece_queries.h"

namespace com::brenod::quillmarch {
namespace {

using test::sideListsOf;
using test::sq;

constexpr int kWhite = 0;
constexpr int kBlack = 1;

TEST(CaptureLineWeighingTest, LineOfEachPosition) {
    struct Case {
        const char* name;
        const char* fen;
        const char* from;
        const char* to;
        int balance;
        int firstRecapture;
        int captures;
        int lineCounter;
        bool singleAttacker;
    };
    const std::vector<Case> cases = {
        {"nothing recaptures", "4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4", "d5", 3, -20, 1, 1, true},
        {"a pawn retakes the knight", "4k3/8/2p5/3r4/8/4N3/8/4K3 w - - 0 1", "e3", "d5", 2, 2, 2, 2,
         true},
        // The queen is worth more than the pawn, and the pawn no more than the knight.
        {"a queen retakes against a covering rook", "3q3k/8/8/3n4/4P3/8/8/3R3K w - - 0 1", "e4",
         "d5", 3, 2, 2, 3, true},
        // The bishop is pinned to its king on the c-file: its recapture is refused.
        {"a pinned recapture is refused", "2k5/8/2b5/3n4/4P3/8/8/2R3K1 w - - 0 1", "e4", "d5", 3,
         -20, 1, 2, true},
        // Pawn plus pawn is worth less than the rook: neither the knight nor the bishop retakes.
        {"no cheap retake of a cheap recapturer", "7k/8/2p5/3p4/5N2/1B6/8/3R3K w - - 0 1", "d1",
         "d5", -4, -4, 2, 2, true},
        // Knight takes the rook, the pawn retakes, the bishop takes the pawn, the queen retakes.
        {"four captures", "4k3/3q4/2p5/3r4/8/1B2N3/8/4K3 w - - 0 1", "e3", "d5", 2, 2, 4, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<WowChessStrategy> strategy = strategyFromFen(c.fen);
        const test::SideLists white = sideListsOf(*strategy, kWhite);
        const test::SideLists black = sideListsOf(*strategy, kBlack);
        const BoardSnapshot before = takeBoardSnapshot(*strategy);
        ChessPiece* mover = pieceOn(*strategy, sq(c.from));
        ChessPiece* victim = pieceOn(*strategy, sq(c.to));
        ChessPiece* ownKing = firstKingOf(white.descending);
        CaptureLine line;
        {
            TrialMoveGuard trial;
            trial.move(victim, -1);
            trial.move(mover, sq(c.to));
            const CaptureLineSetting setting{mover,
                                             victim,
                                             sq(c.to),
                                             white.descending,
                                             black.descending,
                                             white.ascending,
                                             black.ascending,
                                             ownKing,
                                             ownKing->square,
                                             firstKingOf(black.descending),
                                             "UCI"};
            line = weighCaptureLine(*strategy, trial, setting);
        }
        EXPECT_EQ(line.balance, c.balance);
        EXPECT_EQ(line.firstRecapture, c.firstRecapture);
        EXPECT_EQ(line.captures, c.captures);
        EXPECT_EQ(line.lineCounter, c.lineCounter);
        EXPECT_EQ(line.singleAttacker, c.singleAttacker);
        EXPECT_TRUE(boardUnchanged(before, *strategy));
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
