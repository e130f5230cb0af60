#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/chess_piece.h"
#include "board/strategy.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

// The fixture puts Black on the first side. "test" has no game mode, so the first side (Black)
// is own; "UCI" has mode 1 and follows the orientation flag.
const std::string kNoMode = "test";

std::vector<int> squaresOf(const WowChessStrategy& strategy) {
    std::vector<int> squares;
    for (const ChessPiece* piece : strategy.currentBoard()->allPieces) {
        squares.push_back(piece->square);
        squares.push_back(piece->getCurrentSquare());
    }
    return squares;
}

TEST(IsTargetedBy, BestCaptureOnly) {
    auto strategy = strategyFromFen("4k3/8/8/8/2q1n3/8/3N4/K7 w - - 0 1");
    ChessPiece* knight = strategy->pieceAt(36);
    ChessPiece* queen = strategy->pieceAt(24);
    ChessPiece* blackKnight = strategy->pieceAt(44);
    EXPECT_TRUE(strategy->isTargetedBy({queen}, {knight}));
    EXPECT_FALSE(strategy->isTargetedBy({blackKnight}, {knight}));  // the queen is worth more
    EXPECT_FALSE(strategy->isTargetedBy({queen}, {}));
    EXPECT_FALSE(strategy->isTargetedBy({}, {knight}));
}

TEST(IsTargetedBy, APieceOffTheBoardIsNeverTargeted) {
    // An attacker with nothing to take answers -1, which must not match a lifted target.
    auto strategy = strategyFromFen("4k3/8/8/8/4n3/8/8/K3R3 w - - 0 1");
    ChessPiece* blackKnight = strategy->pieceAt(44);
    ChessPiece* whiteKing = strategy->pieceAt(7);
    blackKnight->placeOn(-1);
    EXPECT_FALSE(strategy->isTargetedBy({blackKnight}, {whiteKing}));
}

TEST(IsKingInCheck, SidesAttackersAndMissingKings) {
    auto strategy = strategyFromFen("4k3/8/8/8/8/8/8/K3R3 w - - 0 1");
    const PieceList white = strategy->secondSidePieces();
    const PieceList black = strategy->firstSidePieces();
    EXPECT_TRUE(strategy->isKingInCheck(false, kNoMode, white, false));   // Black's king
    EXPECT_FALSE(strategy->isKingInCheck(true, kNoMode, black, false));   // White's king
    EXPECT_FALSE(strategy->isKingInCheck(false, kNoMode, {}, false));
    // Mode 1 with Black first and firstSideIsWhite clear: orientFlag true makes White own.
    EXPECT_FALSE(strategy->isKingInCheck(false, "UCI", white, true));
    EXPECT_TRUE(strategy->isKingInCheck(false, "UCI", white, false));
    EXPECT_TRUE(strategy->isKingInCheck(true, "UCI", white, true));

    strategy->pieceAt(40)->placeOn(-1);  // the black king leaves the board
    EXPECT_FALSE(strategy->isKingInCheck(false, kNoMode, white, false));

    auto noKing = strategyFromFen("8/4p3/8/8/8/8/8/K3R3 w - - 0 1");
    EXPECT_FALSE(noKing->isKingInCheck(false, kNoMode, noKing->secondSidePieces(), false));
}

TEST(CheckQueries, EmptySidesAndNoBoardAnswerFalse) {
    auto strategy = strategyFromFen("8/8/8/8/8/8/8/K3R3 w - - 0 1");  // no black piece
    const PieceList white = strategy->secondSidePieces();
    for (const bool orient : {false, true}) {
        EXPECT_FALSE(strategy->isKingInCheck(false, "UCI", white, orient));
        EXPECT_FALSE(strategy->isCheckmated("UCI", orient));
    }
    WowChessStrategy empty;
    EXPECT_FALSE(empty.isKingInCheck(false, "UCI", {}, true));
    EXPECT_FALSE(empty.isCheckmated("UCI", true));
}

TEST(IsCheckmated, MatesAndEscapes) {
    const struct {
        const char* fen;
        bool mate;
        const char* why;
    } cases[] = {
        {"R5k1/5ppp/8/8/8/8/8/K7 w - - 0 1", true, "back-rank mate"},
        {"R5k1/5ppp/4n3/8/8/8/8/K7 w - - 0 1", false, "the knight blocks on d8 or f8"},
        {"6kR/5ppp/8/8/8/8/8/K7 w - - 0 1", false, "the king takes the lone rook"},
        {"6kR/5pp1/8/8/8/8/8/K6R w - - 0 1", true, "the rook is covered, h7 and f8 too"},
        {"4k3/8/8/8/8/8/8/K3R3 w - - 0 1", false, "the king steps aside"},
        {"k7/8/1Q6/8/8/8/8/K7 w - - 0 1", false, "stalemate is not mate"},
        {"4k3/8/8/8/8/8/8/K7 w - - 0 1", false, "not in check"},
    };
    for (const auto& c : cases) {
        auto strategy = strategyFromFen(c.fen);
        const std::vector<int> before = squaresOf(*strategy);
        EXPECT_EQ(strategy->isCheckmated(kNoMode, false), c.mate) << c.why;
        EXPECT_EQ(squaresOf(*strategy), before) << c.why << ": pieces moved";
    }
}

TEST(IsCheckmated, OrientationPicksTheSideAndListsGrow) {
    auto strategy = strategyFromFen("R5k1/5ppp/8/8/8/8/8/K7 w - - 0 1");
    EXPECT_TRUE(strategy->isCheckmated("UCI", false));  // Black is own
    EXPECT_EQ(strategy->ownPieces.size(), 4u);
    EXPECT_EQ(strategy->enemyPieces.size(), 2u);
    EXPECT_EQ(strategy->ownPieces.front()->value, 10);           // king first
    EXPECT_EQ(strategy->ownPiecesAscending.back()->value, 10);   // king last
    EXPECT_FALSE(strategy->isCheckmated("UCI", true));  // White is own and not in check
    EXPECT_EQ(strategy->ownPieces.size(), 6u);  // appended again, not replaced
    EXPECT_EQ(strategy->currentBoard()->name, "UCI");
    EXPECT_EQ(strategy->allBoards().size(), 1u);
}

}  // namespace
}  // namespace com::brenod::quillmarch
