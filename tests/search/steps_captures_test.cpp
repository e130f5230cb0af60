// Decision steps 6 to 9: capture or defend, the release of an opponent without a legal move,
// the double attack and the waiting move.

#include <gtest/gtest.h>

#include <string>

#include "board/chess_piece.h"
#include "board/strategy.h"
#include "search/decision_steps.h"
#include "search/search_globals.h"
#include "search/step_support.h"
#include "search_test_support.h"
#include "step_table_support.h"
#include "support/board_snapshot.h"

namespace com::brenod::quillmarch {
namespace {

using test::expectStepRow;
using test::SearchPosition;
using test::StepRow;

using test::kStartFen;

TEST(StepCaptureOrDefendPieces, Table) {
    const StepRow cases[] = {
        // An undefended queen is taken; at Skill Level 0 only a capture worth more than 10 is.
        {"", "4k3/8/8/3q4/8/8/8/3QK3 w - - 0 1", true, 1, false, "captureOrDefendPieces", "d1xd5",
         9.01},
        {"", "4k3/8/8/3q4/8/8/8/3QK3 w - - 0 1", true, 0, false, "", "", 0.0},
        // Black takes a loose bishop with its knight.
        {"", "r4rk1/pp3ppp/2p5/4n3/2B5/8/PPP2PPP/3RR1K1 b - - 0 18", false, 2, false,
         "captureOrDefendPieces", "e5xc4", 3.01},
        // The pinned bishop may not take the queen; the king steps out of the queen's reach.
        {"", "4k3/4r3/8/8/8/3q4/4B3/4K3 w - - 0 1", true, 2, false, "captureOrDefendPieces",
         "e1f1|e1f2", 3.0},
        {"", kStartFen, true, 2, false, "", "", 0.0},
        // Without the enemy king there is nothing to weigh.
        {"", "8/8/8/3q4/8/8/8/3QK3 w - - 0 1", true, 2, false, "", "", 0.0},
    };
    for (const StepRow& c : cases) {
        expectStepRow(stepCaptureOrDefendPieces, c, {.skillLevelInRecord = true});
    }
}

TEST(StepCaptureOrDefendPieces, BlockDefenceCarriesItsDetail) {
    SearchPosition pos("4k3/4r3/8/8/8/3q4/4B3/4K3 w - - 0 1", true, 2);
    MoveProposal working;
    stepCaptureOrDefendPieces(*pos.ctx, working);
    EXPECT_EQ(bestProposal.detail, "block" + bestProposal.move);
    EXPECT_GT(bestProposal.secondaryWeight, 2.0);
}

TEST(StepSupport, MoveLeavingTheOwnKingAttackedIsDropped) {
    SearchPosition pos("4k3/4r3/8/8/8/3q4/4B3/4K3 w - - 0 1", true, 2);
    const BoardSnapshot before = takeBoardSnapshot(*pos.strategy);
    EXPECT_TRUE(leavesOwnKingAttacked(*pos.ctx, "e2xd3"));  // the pinned bishop
    EXPECT_TRUE(leavesOwnKingAttacked(*pos.ctx, "e1d1"));   // onto the queen's file
    EXPECT_FALSE(leavesOwnKingAttacked(*pos.ctx, "e1f2"));
    EXPECT_FALSE(leavesOwnKingAttacked(*pos.ctx, "O-O"));
    EXPECT_FALSE(leavesOwnKingAttacked(*pos.ctx, ""));
    EXPECT_TRUE(boardUnchanged(before, *pos.strategy));

    MoveProposal proposal("captureOrDefendPieces");
    proposal.move = "e2xd3";
    proposal.weight = 9.0;
    dropMoveLeavingKingAttacked(*pos.ctx, proposal);
    EXPECT_FALSE(proposal.hasMove());
}

TEST(StepResetPat, Table) {
    const StepRow cases[] = {
        {"", kStartFen, true, 0, false, "", "", 0.0},
        // Only the rook and the bishop can give the cornered king a square back; the proposal
        // is the move of the later one in value order, the bishop.
        {"", "k7/8/8/8/8/4B3/8/1R5K w - - 0 1", true, 0, false, "resetPat",
         "e3d2|e3c1|e3f4|e3g5|e3h6|e3b6", 5.0},
    };
    for (const StepRow& c : cases) {
        expectStepRow(stepResetPat, c, {.skillLevelInRecord = true, .recordsMoves = true});
    }
}

TEST(StepResetPat, EveryReleaseIsRecordedAndTheLookaheadWeighsLittle) {
    SearchPosition pos("k7/8/8/8/8/4B3/8/1R5K w - - 0 1", true, 0);
    MoveProposal working;
    stepResetPat(*pos.ctx, working);
    ASSERT_EQ(pos.strategy->gameRecord.moveHistory.size(), 2u);
    EXPECT_EQ(pos.strategy->gameRecord.moveHistory.back(), working.move);
    EXPECT_EQ(working.move.substr(0, 2), "e3");
    EXPECT_EQ(pos.strategy->gameRecord.moveHistory.front().substr(0, 2), "b1");

    SearchPosition inside("k7/8/8/8/8/4B3/8/1R5K w - - 0 1", true, 2, true);
    stepResetPat(*inside.ctx, working);
    EXPECT_EQ(working.move.substr(0, 2), "e3");
    EXPECT_DOUBLE_EQ(working.weight, 0.1);
}

TEST(StepAttackPieceAndSetMultiple, Table) {
    const StepRow cases[] = {
        // The knight forks king and queen.
        {"", "5k2/6q1/P7/5KN1/8/8/8/8 w - - 0 1", true, 2, false, "attackPieceAndSetMultiple",
         "g5e6", 9.0},
        {"", "5k2/6q1/P7/5KN1/8/8/8/8 w - - 0 1", true, 1, false, "", "", 0.0},
        {"", kStartFen, true, 2, false, "", "", 0.0},
    };
    for (const StepRow& c : cases) {
        expectStepRow(stepAttackPieceAndSetMultiple, c, {.skillLevelInRecord = true});
    }
}

TEST(StepAttackPieceAndSetMultiple, RunsAfterACaptureProposalOnly) {
    const char* fork = "5k2/6q1/P7/5KN1/8/8/8/8 w - - 0 1";
    for (const char* bestName : {"captureOrDefendPieces", "performPushMove"}) {
        SearchPosition pos(fork, true, 2);
        bestProposal = MoveProposal(bestName);
        bestProposal.move = "a6a7";
        bestProposal.weight = 2.0;
        pos.strategy->deciding = false;
        MoveProposal working;
        stepAttackPieceAndSetMultiple(*pos.ctx, working);
        const bool runs = std::string(bestName) == "captureOrDefendPieces";
        EXPECT_EQ(working.move, runs ? "g5e6" : "") << bestName;
        EXPECT_EQ(bestProposal.move, runs ? "g5e6" : "a6a7") << bestName;
    }
    // A lighter double attack leaves the capture in place.
    SearchPosition pos(fork, true, 2);
    bestProposal = MoveProposal("captureOrDefendPieces");
    bestProposal.move = "a6a7";
    bestProposal.weight = 9.5;
    pos.strategy->deciding = false;
    MoveProposal working;
    stepAttackPieceAndSetMultiple(*pos.ctx, working);
    EXPECT_EQ(working.move, "g5e6");
    EXPECT_EQ(bestProposal.move, "a6a7");
}

TEST(StepWaitPiecesNextMoveCaptured, Table) {
    const StepRow cases[] = {
        // The black king steps beside the pawn; whatever White plays, the pawn falls.
        {"", "8/8/8/p7/k1P5/7K/8/8 b - - 0 1", false, 0, false, "setPiecesNextMoveCaptured", "a4b4",
         1.0},
        {"", "1R6/8/8/8/4k3/7p/8/K7 w - - 0 1", true, 1, false, "setPiecesNextMoveCaptured", "b8h8",
         1.0},
        // A profitable capture now: no waiting move.
        {"", "4k3/8/8/3q4/8/8/8/3QK3 w - - 0 1", true, 2, false, "", "", 0.0},
        // The opponent has no free square for any piece: no reply, so no candidate holds.
        {"", "6bk/5ppp/5PPP/8/8/8/8/K7 w - - 0 1", true, 2, false, "", "", 0.0},
        // Nf5 would leave the lone black king only squares in check: a stalemate, though the
        // king's steps into check looked like replies after which it could be taken.
        {"", "2Q5/8/8/2Nk2B1/5P1N/3P1P2/PP2P1BP/R4RK1 w - - 0 1", true, 1, false, "", "", 0.0},
        // Rc1 leaves the white king no legal move while it is attacked: a mate, not a stalemate,
        // so the step plays it, weighed as the taking of the king.
        {"", "2r3n1/8/k7/p4p2/8/8/1q6/b6K b - - 9 47", false, 0, false,
         "setPiecesNextMoveCaptured", "c8c1", 10.0},
        {"", "2r3n1/8/k7/p4p2/8/8/1q6/b6K b - - 9 47", false, 1, false,
         "setPiecesNextMoveCaptured", "c8c1", 10.0},
        // After Kd4 the black king's steps beside the white king or onto the bishop's diagonal
        // are illegal and pass unweighed; after each legal reply the c4 pawn is still there to
        // take, so an illegal reply must not fail the candidate.
        {"", "8/8/b2k1B2/6P1/2p5/N3K3/8/8 w - - 0 44", true, 1, false,
         "setPiecesNextMoveCaptured", "e3d4", 1.0},
    };
    for (const StepRow& c : cases) {
        expectStepRow(stepWaitPiecesNextMoveCaptured, c, {.skillLevelInRecord = true});
    }
}

TEST(StepWaitPiecesNextMoveCaptured, MaterialBoundIsFiftyNine) {
    // Black's king (10) and a5 pawn, the pawn weighed up so that the side sums to 59 or 60; the
    // pawn takes no part in the play around c4.
    for (const int pawnValue : {49, 50}) {
        SearchPosition pos("8/8/8/p7/k1P5/7K/8/8 b - - 0 1", false, 0);
        ChessPiece* pawn = pos.strategy->pieceAt(test::sq("a5"));
        const int normalValue = pawn->value;
        pawn->value = pawnValue;
        MoveProposal working;
        stepWaitPiecesNextMoveCaptured(*pos.ctx, working);
        // The board frees only pieces of a plausible value.
        pawn->value = normalValue;
        EXPECT_EQ(working.move, pawnValue == 49 ? "a4b4" : "") << pawnValue;
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
