// The protector capture, White to move: a knight fork proposed by its measures, a move that the
// opponent would punish, the onlyPiece filter, a repeating history, and the six measures on
// their own.

#include "heuristics/protector_capture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/chess_piece.h"
#include "board/strategy.h"
#include "heuristics/capture_analysis.h"
#include "heuristics/protection_evaluations.h"
#include "heuristics/side_lists.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

using test::sideListsOf;
using test::sq;

constexpr int kWhite = 0;
constexpr int kBlack = 1;
// Na6-c7+ is the only check, and it forks king and rook.
const char* const kKnightFork = "r3k3/8/N7/8/8/8/8/6K1 w - - 0 1";

struct Sides {
    test::SideLists white;
    test::SideLists black;
};

Sides sidesOf(const WowChessStrategy& strategy) {
    return {sideListsOf(strategy, kWhite), sideListsOf(strategy, kBlack)};
}

MoveProposal protectorCapture(WowChessStrategy& strategy, ChessPiece* onlyPiece, bool extended) {
    const Sides s = sidesOf(strategy);
    return *oppositePiecesProtecionCapture(strategy, s.white.descending, s.white.ascending,
                                           s.black.descending, s.black.ascending, "UCI", true,
                                           false, onlyPiece, extended);
}

TEST(OppositePiecesProtecionCaptureTest, ProposalOfEachPosition) {
    struct Case {
        const char* name;
        const char* fen;
        bool extended;
        int searchSkillLevel;
        const char* move;
        double weight;
    };
    const std::vector<Case> cases = {
        // Nc7+ forks king and rook: the rook falls after the reply to the check.
        {"a knight fork", kKnightFork, false, 2, "a6c7", 5.0},
        {"a knight fork, extended measures", kKnightFork, true, 2, "a6c7", 5.0},
        {"a knight fork at Skill Level 3", kKnightFork, false, 3, "a6c7", 5.0},
        // A safe check alone scores: the attacked king counts as a victim worth 10, halved.
        {"a bare check", "4k3/8/N7/8/8/8/8/6K1 w - - 0 1", false, 2, "a6c7", 5.0},
        {"nothing to win", "4k3/8/8/8/8/8/8/N5K1 w - - 0 1", false, 2, "", 0.0},
        {"only pawns and the king would move", "r3k3/8/8/8/8/8/1P6/6K1 w - - 0 1", false, 2, "",
         0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto strategy = strategyFromFen(c.fen);
        strategy->gameRecord.searchSkillLevel = c.searchSkillLevel;
        const BoardSnapshot before = takeBoardSnapshot(*strategy);
        const MoveProposal result = protectorCapture(*strategy, nullptr, c.extended);
        EXPECT_EQ(result.name, "oppositePiecesProtecionCapture");
        EXPECT_EQ(result.move, c.move);
        EXPECT_DOUBLE_EQ(result.weight, c.weight);
        EXPECT_TRUE(boardUnchanged(before, *strategy));
    }
}

TEST(OppositePiecesProtecionCaptureTest, FilteredAndRefusedCandidates) {
    // The bishop on d8 would take the knight on c7 (a gain of 3): that fork is never proposed.
    auto guarded = strategyFromFen("r2bk3/8/8/1N6/8/8/8/6K1 w - - 0 1");
    EXPECT_NE(protectorCapture(*guarded, nullptr, false).move, "b5c7");

    // With the king as the only piece allowed to move, nothing is proposed.
    auto fork = strategyFromFen(kKnightFork);
    EXPECT_EQ(protectorCapture(*fork, fork->pieceAt(sq("g1")), false).move, "");
    EXPECT_EQ(protectorCapture(*fork, fork->pieceAt(sq("a6")), false).move, "a6c7");

    // A game that already repeats itself gets no proposal.
    auto repeating = strategyFromFen(kKnightFork);
    for (int i = 0; i < 4; ++i) {
        for (const char* move : {"g1f3", "g8f6", "f3g1", "f6g8"}) {
            repeating->gameRecord.moveHistory.push_back(move);
        }
    }
    EXPECT_EQ(protectorCapture(*repeating, nullptr, false).move, "");
}

TEST(ProtectionMeasuresTest, ExchangeWeightForMoves) {
    // The black rook in the corner has no free square: the result is its gain halved.
    auto boxed = strategyFromFen("rn2k3/pp6/8/8/8/8/8/R5K1 w - - 0 1");
    const Sides s = sidesOf(*boxed);
    ChessPiece* rook = boxed->pieceAt(sq("a8"));
    const PieceList captures = {rook, boxed->pieceAt(sq("a1"))};
    auto weigh = [&](WowChessStrategy& strategy, const PieceList& list) {
        return exchangeWeightForMoves(strategy, list, s.white.ascending, s.white.descending,
                                      s.black.descending, s.black.ascending, "UCI", true, false);
    };
    rook->exchangeGain = 5;
    EXPECT_EQ(weigh(*boxed, captures), 2);
    rook->exchangeGain = -3;
    EXPECT_EQ(weigh(*boxed, captures), -1);
    EXPECT_EQ(weigh(*boxed, PieceList{nullptr, nullptr}), 0);

    // A knight that can step out of the bishop's reach is worth nothing to the bishop.
    auto free = strategyFromFen("4k3/8/8/3n4/8/8/6B1/4K3 w - - 0 1");
    const Sides f = sidesOf(*free);
    const BoardSnapshot before = takeBoardSnapshot(*free);
    const PieceList threats =
        findCapturablePieces(*free, f.black.ascending, f.white.descending, f.white.ascending, false,
                             false, true, "UCI", false, -1);
    ASSERT_EQ(threats.front(), free->pieceAt(sq("d5")));
    EXPECT_EQ(exchangeWeightForMoves(*free, threats, f.white.ascending, f.white.descending,
                                     f.black.descending, f.black.ascending, "UCI", true, false),
              0);
    EXPECT_TRUE(boardUnchanged(before, *free));
}

TEST(ProtectionMeasuresTest, CountHigherValueTargets) {
    // The knight forks rook and queen; the bishop on h1 also attacks the rook: the gap 2.
    auto fork = strategyFromFen("r3q1k1/2N5/8/8/8/8/7K/7B w - - 0 1");
    const Sides s = sidesOf(*fork);
    const BoardSnapshot before = takeBoardSnapshot(*fork);
    EXPECT_EQ(
        countHigherValueTargets(*fork, fork->pieceAt(sq("c7")), s.white.ascending,
                                s.white.descending, s.black.descending, s.black.ascending, "UCI"),
        2);
    EXPECT_TRUE(boardUnchanged(before, *fork));
    EXPECT_EQ(countHigherValueTargets(*fork, nullptr, s.white.ascending, s.white.descending,
                                      s.black.descending, s.black.ascending, "UCI"),
              0);

    // Only one more valuable target: no fork.
    auto single = strategyFromFen("r5k1/2N5/8/8/8/8/7K/7B w - - 0 1");
    const Sides t = sidesOf(*single);
    EXPECT_EQ(
        countHigherValueTargets(*single, single->pieceAt(sq("c7")), t.white.ascending,
                                t.white.descending, t.black.descending, t.black.ascending, "UCI"),
        0);
}

TEST(ProtectionMeasuresTest, CheckMeasuresWithoutCheck) {
    // Black's king is not in check: the check measures give 0, and without a victim the best
    // capture over the capturer's moves is 0 too.
    auto strategy = strategyFromFen("4k3/8/8/3n4/8/8/6B1/4K3 w - - 0 1");
    const Sides s = sidesOf(*strategy);
    const PieceList none = {nullptr, nullptr};
    EXPECT_EQ(materialAfterCheckReply(*strategy, none, s.white.ascending, s.white.descending,
                                      s.black.descending, s.black.ascending, "UCI", true, false),
              0);
    EXPECT_EQ(materialAfterMateThreat(*strategy, s.white.ascending, s.white.descending,
                                      s.black.descending, s.black.ascending, "UCI", true, false),
              0);
    EXPECT_EQ(materialAfterCheckingSequence(
                  *strategy, strategy->pieceAt(sq("g2")), s.white.ascending, s.white.descending,
                  s.black.descending, s.black.ascending, "UCI", true, false),
              0);
    EXPECT_EQ(bestCaptureOverMoves(*strategy, none, s.white.ascending, s.white.descending,
                                   s.black.descending, s.black.ascending, "UCI", true, false),
              0);
}

TEST(ProtectionMeasuresTest, CheckReplyLeavesTheRook) {
    // After Nc7+ the king steps away and the knight takes the rook on a8.
    auto strategy = strategyFromFen("r3k3/2N5/8/8/8/8/8/6K1 w - - 0 1");
    const Sides s = sidesOf(*strategy);
    const BoardSnapshot before = takeBoardSnapshot(*strategy);
    EXPECT_EQ(materialAfterCheckReply(*strategy, PieceList{nullptr, nullptr}, s.white.ascending,
                                      s.white.descending, s.black.descending, s.black.ascending,
                                      "UCI", true, false),
              5);
    EXPECT_TRUE(boardUnchanged(before, *strategy));
}

}  // namespace
}  // namespace com::brenod::quillmarch
