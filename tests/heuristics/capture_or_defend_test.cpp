// Capture or defend pieces on small positions, White to move: a capture taken, a threatened
// piece escaping, a guard move, the "block" tag when no defence holds, Skill Level 0 and an en
// passant capture; the board is left as it was every time.

#include "heuristics/capture_or_defend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/strategy.h"
#include "heuristics/capture_or_defend_state.h"
#include "heuristics/side_lists.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

using test::sideListsOf;
using test::sq;

constexpr int kWhite = 0;
constexpr int kBlack = 1;

struct Call {
    std::unique_ptr<WowChessStrategy> strategy;
    MoveProposal result;
    std::string returnString;
    bool boardKept = false;
};

Call runCaptureOrDefend(const std::string& fen, int skillLevel, const std::string& lastMove = "",
                        bool strict = false) {
    Call call;
    call.strategy = strategyFromFen(fen);
    WowChessStrategy& strategy = *call.strategy;
    strategy.gameRecord.searchSkillLevel = skillLevel;
    if (!lastMove.empty()) strategy.gameRecord.moveHistory = {lastMove};
    const test::SideLists white = sideListsOf(strategy, kWhite);
    const test::SideLists black = sideListsOf(strategy, kBlack);
    strategy.ownPieces = white.descending;
    strategy.ownPiecesAscending = white.ascending;
    strategy.enemyPieces = black.descending;
    strategy.enemyPiecesAscending = black.ascending;
    const BoardSnapshot before = takeBoardSnapshot(strategy);
    call.result = *captureOrDefendPieces(strategy, white.descending, white.ascending,
                                         black.descending, black.ascending, "UCI", true, skillLevel,
                                         call.returnString, false, strict, 0);
    call.boardKept = boardUnchanged(before, strategy);
    return call;
}

TEST(CaptureOrDefendPiecesTest, CapturesAndDefences) {
    struct Case {
        const char* name;
        const char* fen;
        int skillLevel;
        const char* lastMove;
        const char* move;
        double weight;
        const char* detail;
        int fromSquare;
    };
    const std::vector<Case> cases = {
        {"an undefended knight is taken", "4k3/8/8/3n4/8/8/8/3QK3 w - - 0 1", 2, "", "d1xd5", 3.01,
         "", -1},
        // The bishop attacks the knight in the corner; g3 is covered by the pawn, f2 is free.
        {"the knight escapes to its one safe square", "4k3/8/8/8/4b2p/8/8/4K2N w - - 0 1", 2, "",
         "h1f2", 3.0, "", sq("e4")},
        // The pawn threatens the bishop and promotes next; taking the threatening piece is
        // admitted as a capture and weighs the threat.
        {"the bishop takes the promoting pawn", "4k3/8/8/8/8/8/1p6/2B1K3 w - - 0 1", 2, "", "c1xb2",
         3.0, "", -1},
        {"a capture worth more than the threat wins", "4k3/8/8/3p4/4N3/8/r7/R3K3 w - - 0 1", 2, "",
         "a1xa2", 5.01, "", -1},
        {"en passant after a double step", "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", 2, "d7d5", "e5xd6",
         2.02, "", -1},
        // At Skill Level 0 the threat stays 10: neither defence nor a capture below 10.
        {"Skill Level 0 searches no defence", "4k3/8/8/8/4b2p/8/8/4K2N w - - 0 1", 0, "", "", 0.0,
         "", -1},
        {"Skill Level 0 leaves a queen capture", "4k3/8/8/3q4/8/8/8/3QK3 w - - 0 1", 0, "", "", 0.0,
         "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Call call = runCaptureOrDefend(c.fen, c.skillLevel, c.lastMove);
        EXPECT_EQ(call.result.name, "captureOrDefendPieces");
        EXPECT_EQ(call.result.move, c.move);
        EXPECT_DOUBLE_EQ(call.result.weight, c.weight);
        EXPECT_EQ(call.result.detail, c.detail);
        EXPECT_EQ(call.result.fromSquare, c.fromSquare);
        EXPECT_TRUE(call.boardKept);
    }
}

TEST(CaptureOrDefendPiecesTest, BlockedPawnIsGuardedByTheRook) {
    // The pawn cannot move; the rook covers it from e3 or from a4 (whichever of the two its
    // drawn direction order offers first), and the knight would lose itself for a pawn.
    const Call call = runCaptureOrDefend("4k3/8/5n2/4p3/4P3/R7/8/4K3 w - - 0 1", 2);
    EXPECT_TRUE(call.result.move == "a3e3" || call.result.move == "a3a4") << call.result.move;
    EXPECT_DOUBLE_EQ(call.result.weight, 2.1);
    EXPECT_EQ(call.result.detail, "");
    EXPECT_EQ(call.result.fromSquare, sq("f6"));
    EXPECT_EQ(call.result.targetSquare, sq("e4"));
    EXPECT_TRUE(call.boardKept);
}

TEST(CaptureOrDefendPiecesTest, DefenceResultCarriesTheThreatenedSquare) {
    const Call escape = runCaptureOrDefend("4k3/8/8/8/4b2p/8/8/4K2N w - - 0 1", 2);
    EXPECT_EQ(escape.result.targetSquare, sq("h1"));
}

TEST(CaptureOrDefendPiecesTest, KnightLostWhateverIsTaggedBlock) {
    // The rook wins the cornered knight; a king step (its direction order is drawn) is the
    // best guard found and still loses the knight.
    const Call losing = runCaptureOrDefend("N7/8/2k5/8/8/8/r7/4K3 w - - 0 1", 2);
    EXPECT_EQ(losing.result.move.substr(0, 2), "e1");
    EXPECT_EQ(losing.result.detail, "block" + losing.result.move);
    EXPECT_DOUBLE_EQ(losing.result.secondaryWeight, 3.0);
    EXPECT_EQ(losing.result.targetSquare, sq("a8"));
    EXPECT_TRUE(losing.boardKept);

    // Nothing at all can move but the knight: no defence, the bare tag and the full loss.
    const Call hopeless = runCaptureOrDefend("N7/8/2k5/8/8/5n2/r7/7K w - - 0 1", 2);
    EXPECT_EQ(hopeless.result.move, "");
    EXPECT_EQ(hopeless.result.detail, "block");
    EXPECT_DOUBLE_EQ(hopeless.result.secondaryWeight, 10.0);
    EXPECT_EQ(hopeless.result.targetSquare, sq("a8"));
    EXPECT_TRUE(hopeless.boardKept);
}

TEST(CaptureOrDefendPiecesTest, StrictFilterRefusesAnEvenCaptureWhenBehind) {
    // Bxh6 wins as much as the pawn threatens to win on e4, and White is behind in material:
    // the plain filter admits the capture, the opening step's strict filter leaves the defence.
    const char* fen = "r3k3/8/7n/3p4/4N3/8/8/2B1K3 w - - 0 1";
    const Call plain = runCaptureOrDefend(fen, 2, "", false);
    EXPECT_EQ(plain.result.move, "c1xh6");
    EXPECT_DOUBLE_EQ(plain.result.weight, 3.0);
    EXPECT_TRUE(plain.boardKept);

    const Call strict = runCaptureOrDefend(fen, 2, "", true);
    EXPECT_EQ(strict.result.move.substr(0, 2), "e4");
    EXPECT_DOUBLE_EQ(strict.result.weight, 3.0);
    EXPECT_EQ(strict.result.fromSquare, sq("d5"));
    EXPECT_TRUE(strict.boardKept);
}

TEST(CaptureOrDefendPiecesTest, ReturnStringOfTheAnalysisRead) {
    const Call call = runCaptureOrDefend("4k3/8/8/3n4/8/8/8/3QK3 w - - 0 1", 2);
    EXPECT_EQ(call.returnString, "d1xd5<3");
}

}  // namespace
}  // namespace com::brenod::quillmarch

namespace com::brenod::quillmarch {
namespace {

TEST(EscapeThreatenedPieceTest, TakenAttackerCountsForNoPromotion) {
    // The pawn on b2 threatens the bishop and would promote on b1. The bishop's escape takes
    // the pawn: a taken pawn promotes nothing, so the escape loses nothing and ends the
    // defence search; the pawn is back on b2 afterwards.
    auto strategy = strategyFromFen("4k3/8/8/8/8/8/1p6/2B1K3 w - - 0 1");
    const test::SideLists white = test::sideListsOf(*strategy, kWhite);
    const test::SideLists black = test::sideListsOf(*strategy, kBlack);
    const BoardSnapshot before = takeBoardSnapshot(*strategy);
    MoveProposal record("captureOrDefendPieces");
    std::string returnString;
    CaptureOrDefendCall call{*strategy,
                             record,
                             white.descending,
                             white.ascending,
                             black.descending,
                             black.ascending,
                             "UCI",
                             true,
                             2,
                             returnString,
                             false,
                             false,
                             0,
                             nullptr,
                             {}};
    CaptureOrDefendState& s = call.state;
    s.threatenedPiece = strategy->pieceAt(sq("c1"));
    s.threatenedSquare = sq("c1");
    s.threatGain = 3.0;
    s.threatAttacker = strategy->pieceAt(sq("b2"));
    s.attackerSquare = sq("b2");
    s.promotionSquare = sq("b1");

    EXPECT_TRUE(escapeThreatenedPiece(call));
    EXPECT_TRUE(s.escapeAccepted);
    EXPECT_EQ(s.escapeMove, "c1b2");
    EXPECT_EQ(record.move, "c1b2");
    EXPECT_DOUBLE_EQ(s.bestLoss, -1.0);
    EXPECT_DOUBLE_EQ(s.escapeWeight, 3.0);
    EXPECT_EQ(s.defendedSquare, sq("c1"));
    EXPECT_TRUE(boardUnchanged(before, *strategy));
}

}  // namespace
}  // namespace com::brenod::quillmarch
