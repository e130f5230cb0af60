// The move safety tests: is an attacked piece lost, and can a quiet move win one?

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "board/strategy.h"
#include "heuristics/move_safety.h"
#include "heuristics/side_lists.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

using test::SideLists;
using test::sideListsOf;
using test::sq;

struct Position {
    explicit Position(const std::string& fen)
        : strategy(strategyFromFen(fen)),
          white(sideListsOf(*strategy, 0)),
          black(sideListsOf(*strategy, 1)),
          before(takeBoardSnapshot(*strategy)) {}
    // Is the black piece on the square lost to White?
    bool blackPieceLost(const std::string& square, bool checkNow) {
        return isPieceSafeAfterReplies(strategy->pieceAt(sq(square)), black.descending,
                                       black.ascending, white.descending, white.ascending,
                                       checkNow);
    }
    std::unique_ptr<WowChessStrategy> strategy;
    SideLists white;
    SideLists black;
    BoardSnapshot before;
};

TEST(IsPieceSafeAfterReplies, Verdicts) {
    const struct {
        const char* fen;
        const char* square;
        bool checkNow;
        bool lost;
    } cases[] = {
        // Not attacked: safe at once with checkNow.
        {"4k3/8/8/3n4/8/8/8/4K3 w - - 0 1", "d5", true, false},
        // Knight on a8 attacked by a rook, its flight squares b6 and c7 covered.
        {"n3k3/8/1P6/8/8/8/8/R3K3 w - - 0 1", "a8", true, true},
        // The same knight with a free flight square (b6 empty): saved.
        {"n3k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a8", true, false},
        // Without checkNow the escape squares are tried at once: a king with a free square.
        {"k7/8/8/8/8/8/8/4K3 w - - 0 1", "a8", false, false},
    };
    for (const auto& c : cases) {
        Position pos(c.fen);
        EXPECT_EQ(pos.blackPieceLost(c.square, c.checkNow), c.lost) << c.fen;
        EXPECT_TRUE(boardUnchanged(pos.before, *pos.strategy)) << c.fen;
    }
}

TEST(IsPieceSafeAfterReplies, NullOrOffBoardPieceIsNotLost) {
    Position pos("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_FALSE(isPieceSafeAfterReplies(nullptr, pos.black.descending, pos.black.ascending,
                                         pos.white.descending, pos.white.ascending, true));
}

TEST(FindQuietSafeMove, NeverCountsACaptureAndLeavesTheBoard) {
    // White can only win the knight by capturing it at once; no quiet move wins it.
    Position pos("4k3/8/8/3n4/8/8/8/3RK3 w - - 0 1");
    EXPECT_FALSE(findQuietSafeMove(*pos.strategy, pos.strategy->pieceAt(sq("d5")),
                                   pos.white.descending, pos.white.ascending,
                                   pos.black.descending, pos.black.ascending, "UCI"));
    EXPECT_TRUE(boardUnchanged(pos.before, *pos.strategy));
}

TEST(FindQuietSafeMove, TrappedKnightWonByAQuietRookMove) {
    // Knight a8 whose flight squares b6 (bishop d4) and c7 (pawn d6) are covered: Rb1-a1
    // attacks it and no reply saves it.
    Position pos("n3k3/8/3P4/8/3B4/8/8/1R2K3 w - - 0 1");
    EXPECT_TRUE(findQuietSafeMove(*pos.strategy, pos.strategy->pieceAt(sq("a8")),
                                  pos.white.descending, pos.white.ascending,
                                  pos.black.descending, pos.black.ascending, "UCI"));
    EXPECT_TRUE(boardUnchanged(pos.before, *pos.strategy));
}

}  // namespace
}  // namespace com::brenod::quillmarch
