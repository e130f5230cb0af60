// Capture analysis on small positions: the [victim, capturer] pairs, their gains, the king
// tests, and the board left as it was.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/chess_piece.h"
#include "board/strategy.h"
#include "heuristics/capture_analysis.h"
#include "heuristics/side_lists.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

using test::sideListsOf;
using test::sq;

constexpr int kWhite = 0;
constexpr int kBlack = 1;

// White captures black pieces: victims are black, attackers white.
struct WhiteCaptures {
    explicit WhiteCaptures(const std::string& fen)
        : strategy(strategyFromFen(fen)),
          white(sideListsOf(*strategy, kWhite)),
          black(sideListsOf(*strategy, kBlack)),
          before(takeBoardSnapshot(*strategy)) {}

    PieceList run(const PieceList& attackers, bool kingTests = true, int skipSquare = -1) {
        return findCapturablePieces(*strategy, black.ascending, white.descending, attackers,
                                    false, false, kingTests, "UCI", true, skipSquare);
    }
    PieceList run() { return run(white.ascending); }
    ChessPiece* at(const std::string& square) const { return strategy->pieceAt(sq(square)); }

    std::unique_ptr<WowChessStrategy> strategy;
    test::SideLists white;
    test::SideLists black;
    BoardSnapshot before;
};

TEST(FindCapturablePiecesTest, GainOfTheBestCaptureOfEachPosition) {
    struct Case {
        const char* name;
        const char* fen;
        const char* victim;  // nullptr: the [null, null] result
        const char* capturer;
        int gain;
    };
    const std::vector<Case> cases = {
        {"no attacker reaches", "4k3/8/8/4n3/8/8/8/4K3 w - - 0 1", nullptr, nullptr, 0},
        {"pawn takes undefended knight", "4k3/8/8/4n3/3P4/8/8/4K3 w - - 0 1", "e5", "d4", 3},
        {"pawn takes knight defended by pawn", "4k3/8/3p4/4n3/3P4/8/8/4K3 w - - 0 1", "e5", "d4",
         2},
        {"rook takes pawn defended by pawn", "4k3/8/3p4/4p3/8/8/8/K3R3 w - - 0 1", nullptr,
         nullptr, 0},
        // Bishop takes the knight, the pawn retakes, the king takes the pawn: 3 + 1 - 3.
        {"second attacker after the recapture", "4k3/8/8/8/1B6/4p3/3n4/4K3 w - - 0 1", "d2",
         "b4", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WhiteCaptures position(c.fen);
        const PieceList result = position.run();
        ASSERT_GE(result.size(), 2u);
        if (c.victim == nullptr) {
            EXPECT_EQ(result, (PieceList{nullptr, nullptr}));
            for (ChessPiece* piece : position.black.ascending) {
                EXPECT_EQ(piece->exchangeGain, 0) << piece->name;
            }
        } else {
            EXPECT_EQ(result[0], position.at(c.victim));
            EXPECT_EQ(result[1], position.at(c.capturer));
            EXPECT_EQ(result[0]->exchangeGain, c.gain);
        }
        EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));
    }
}

TEST(FindCapturablePiecesTest, FollowUpCountIsTheCapturersNextTargets) {
    // From e5 the pawn would attack d6 and f6, both held by black pawns (d6 also retakes).
    WhiteCaptures position("4k3/8/3p1p2/4n3/3P4/8/8/4K3 w - - 0 1");
    const PieceList result = position.run();
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0], position.at("e5"));
    EXPECT_EQ(result[0]->exchangeCount, 2);
    EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));
}

TEST(FindCapturablePiecesTest, TwoCapturersOfOneVictimFillTwoSlots) {
    WhiteCaptures position("4k3/8/8/4n3/3P1P2/8/8/4K3 w - - 0 1");
    const PieceList result = position.run();
    ChessPiece* knight = position.at("e5");
    ASSERT_EQ(result.size(), 4u);
    // The first pair names the capturer of the victim's second record.
    EXPECT_EQ(result[0], knight);
    EXPECT_EQ(result[1], position.at("f4"));
    // The second pair of the same victim falls back to its first record's capturer.
    EXPECT_EQ(result[2], knight);
    EXPECT_EQ(result[3], position.at("d4"));
    EXPECT_EQ(knight->exchangeGain, 3);
    EXPECT_TRUE(knight->hasExchangeGain2);
    EXPECT_EQ(knight->exchangeGain2, 3);
    EXPECT_EQ(knight->captureRecordIndex, 0);
    EXPECT_EQ(knight->captureRecordIndex2, 1);
    EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));
}

TEST(FindCapturablePiecesTest, VictimsOrderedByGain) {
    // The pawn on c5 wins a rook, the one on g4 a knight.
    WhiteCaptures position("4k3/8/1r6/2P5/7n/6P1/8/4K3 w - - 0 1");
    const PieceList result = position.run();
    ASSERT_EQ(result.size(), 4u);
    EXPECT_EQ(result[0], position.at("b6"));
    EXPECT_EQ(result[0]->exchangeGain, 5);
    EXPECT_EQ(result[2], position.at("h4"));
    EXPECT_EQ(result[2]->exchangeGain, 3);
    EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));
}

TEST(FindCapturablePiecesTest, CaptureExposingTheOwnKingIsNotKept) {
    // The knight on e3 is pinned to its king by the rook on e7.
    const char* fen = "k7/4r3/8/3p4/8/4N3/8/4K3 w - - 0 1";
    {
        WhiteCaptures position(fen);
        EXPECT_EQ(position.run(), (PieceList{nullptr, nullptr}));
        EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));
    }
    {
        WhiteCaptures position(fen);
        const PieceList result = position.run(position.white.ascending, /*kingTests=*/false);
        ASSERT_EQ(result.size(), 2u);
        EXPECT_EQ(result[0], position.at("d5"));
        EXPECT_EQ(result[1], position.at("e3"));
        EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));
    }
}

TEST(FindCapturablePiecesTest, KingFirstAmongAttackersOfADefendedVictimStopsThatVictim) {
    WhiteCaptures position("4k3/8/8/8/1B6/4p3/3n4/4K3 w - - 0 1");
    ChessPiece* king = position.at("e1");
    ChessPiece* bishop = position.at("b4");
    // With king tests the king's capture is refused at once (the pawn covers d2) and the
    // bishop is tried next; without them the king stops the examination of the knight.
    EXPECT_EQ(position.run({king, bishop}, true)[1], bishop);
    EXPECT_EQ(position.run({king, bishop}, false), (PieceList{nullptr, nullptr}));
    const PieceList result = position.run({bishop, king}, false);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[1], bishop);
    EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));
}

TEST(FindCapturablePiecesTest, SkippedSquareAndBlockingPieceSquareAreNotConsidered) {
    WhiteCaptures position("4k3/8/8/4n3/3P4/8/8/4K3 w - - 0 1");
    EXPECT_EQ(position.run(position.white.ascending, true, sq("e5")),
              (PieceList{nullptr, nullptr}));
    position.strategy->gameRecord.name = "UCI";
    position.strategy->gameRecord.blockingPieceSquare = sq("e5");
    EXPECT_EQ(position.run(), (PieceList{nullptr, nullptr}));
    EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));
}

TEST(FindCapturablePiecesTest, EmptyListsOrMissingKingsFindNothing) {
    WhiteCaptures position("4k3/8/8/4n3/3P4/8/8/4K3 w - - 0 1");
    const PieceList none{nullptr, nullptr};
    EXPECT_EQ(findCapturablePieces(*position.strategy, {}, position.white.descending,
                                   position.white.ascending, false, false, true, "UCI", true, -1),
              none);
    EXPECT_EQ(findCapturablePieces(*position.strategy, position.black.ascending, {},
                                   position.white.ascending, false, false, true, "UCI", true, -1),
              none);
    // A victims list without its king.
    EXPECT_EQ(findCapturablePieces(*position.strategy, {position.at("e5")},
                                   position.white.descending, position.white.ascending, false,
                                   false, true, "UCI", true, -1),
              none);
    EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));
}

TEST(FindCapturablePiecesTest, AnalysedPiecesNeverAccumulates) {
    WhiteCaptures position("4k3/8/8/4n3/3P1P2/8/8/4K3 w - - 0 1");
    for (int i = 0; i < 3; ++i) {
        position.run();
    }
    EXPECT_TRUE(position.strategy->analysedPieces.empty());
    EXPECT_TRUE(boardUnchanged(position.before, *position.strategy));
}

}  // namespace
}  // namespace com::brenod::quillmarch
