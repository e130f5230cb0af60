// The double attack and the double attack after a capture on small positions: the forks
// proposed with their weights, the forks refused, and the board left as it was.

#include "heuristics/double_attack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/strategy.h"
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

// Knight c3-d5 forks the undefended rooks on c7 and f6; no single reply saves both. The pawns
// keep the white king out of the rooks' checks, which would count as a parry.
constexpr const char* kRookFork = "7k/2r5/5r2/8/8/2N4P/6PK/8 w - - 0 1";

struct Outcome {
    std::string move;
    double weight = 0.0;
};

Outcome whiteDoubleAttack(WowChessStrategy& strategy, bool sameTypeAllowed = true,
                          ChessPiece* onlyPiece = nullptr, bool firstFound = false) {
    const test::SideLists white = sideListsOf(strategy, kWhite);
    const test::SideLists black = sideListsOf(strategy, kBlack);
    const BoardSnapshot before = takeBoardSnapshot(strategy);
    const MoveProposal* record = attackPieceAndSetMultiple(
        strategy, white.descending, white.ascending, black.descending, black.ascending, "UCI", true,
        sameTypeAllowed, false, onlyPiece, firstFound);
    EXPECT_EQ(record->name, "attackPieceAndSetMultiple");
    EXPECT_TRUE(boardUnchanged(before, strategy));
    return {record->move, record->weight};
}

TEST(AttackPieceAndSetMultipleTest, ProposalOfEachPosition) {
    struct Case {
        const char* name;
        const char* fen;
        int skillLevel;
        const char* move;
        double weight;
    };
    const std::vector<Case> cases = {
        // The replies' analyses rewrite the rooks' scratch gains; the fork still stands.
        {"knight fork of two rooks", kRookFork, 0, "c3d5", 5.0},
        {"knight fork of two rooks at Skill Level 3", kRookFork, 3, "c3d5", 5.0},
        // A check: the forked pieces cannot take the knight, the king cannot take it either.
        {"royal fork", "r3k3/8/8/1N6/8/8/8/6K1 w - - 0 1", 0, "b5c7", 5.0},
        {"a profitable capture exists now", "7k/2r5/5r2/8/p7/2N4P/6PK/8 w - - 0 1", 0, "", 0.0},
        {"the pawn on e6 takes the forking knight", "7k/2r5/4pr2/8/8/2N4P/6PK/8 w - - 0 1", 0, "",
         0.0},
        // Rc7-d7 guards the bishop: after it the knight wins nothing.
        {"one quiet reply parries", "7k/2r1b3/8/8/8/2N4P/6PK/8 w - - 0 1", 0, "", 0.0},
        // Rc7-c1 checks the king: no capture is left that does not leave the king in check.
        {"a checking reply parries", "7k/2r5/5r2/8/8/2N5/8/6K1 w - - 0 1", 0, "", 0.0},
        {"nothing to fork", "7k/8/8/8/8/2N5/8/6K1 w - - 0 1", 0, "", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<WowChessStrategy> strategy = strategyFromFen(c.fen);
        strategy->gameRecord.searchSkillLevel = c.skillLevel;
        const Outcome outcome = whiteDoubleAttack(*strategy);
        EXPECT_EQ(outcome.move, c.move);
        EXPECT_DOUBLE_EQ(outcome.weight, c.weight);
    }
}

TEST(AttackPieceAndSetMultipleTest, OnlyPieceAndSameTypeFilters) {
    std::unique_ptr<WowChessStrategy> strategy = strategyFromFen(kRookFork);
    ChessPiece* knight = pieceOn(*strategy, sq("c3"));
    ChessPiece* blackRook = pieceOn(*strategy, sq("c7"));
    ChessPiece* king = pieceOn(*strategy, sq("h2"));
    EXPECT_EQ(whiteDoubleAttack(*strategy, true, knight).move, "c3d5");
    EXPECT_EQ(whiteDoubleAttack(*strategy, true, knight, true).move, "c3d5");
    EXPECT_EQ(whiteDoubleAttack(*strategy, true, king).move, "");
    // No white piece stands on the black rook's square.
    EXPECT_EQ(whiteDoubleAttack(*strategy, true, blackRook).move, "");
    // Rooks are not of the knight's type.
    EXPECT_EQ(whiteDoubleAttack(*strategy, false).move, "c3d5");
}

TEST(AttackPieceAndSetMultipleTest, SidesWithoutKingFindNothing) {
    std::unique_ptr<WowChessStrategy> strategy = strategyFromFen(kRookFork);
    const test::SideLists white = sideListsOf(*strategy, kWhite);
    const test::SideLists black = sideListsOf(*strategy, kBlack);
    const PieceList noKing(black.ascending.begin(), black.ascending.end() - 1);
    EXPECT_EQ(attackPieceAndSetMultiple(*strategy, white.descending, white.ascending, noKing,
                                        noKing, "UCI", true, true, false, nullptr, false)
                  ->move,
              "");
    const PieceList empty;
    EXPECT_EQ(attackPieceAndSetMultiple(*strategy, empty, empty, black.descending, black.ascending,
                                        "UCI", true, true, false, nullptr, false)
                  ->move,
              "");
}

Outcome whiteExtendedAttack(WowChessStrategy& strategy) {
    const test::SideLists white = sideListsOf(strategy, kWhite);
    const test::SideLists black = sideListsOf(strategy, kBlack);
    const BoardSnapshot before = takeBoardSnapshot(strategy);
    const MoveProposal* record =
        attackPieceAndSetMultipleExtended(strategy, white.descending, white.ascending,
                                          black.descending, black.ascending, "UCI", true, false);
    EXPECT_EQ(record->name, "attackPieceAndSetMultipleExtended");
    EXPECT_TRUE(boardUnchanged(before, strategy));
    return {record->move, record->weight};
}

TEST(AttackPieceAndSetMultipleExtendedTest, ProposalOfEachPosition) {
    struct Case {
        const char* name;
        const char* fen;
        const char* move;
        double weight;
    };
    const std::vector<Case> cases = {
        // Bxd5 exd5 frees f5 for the knight, which then forks the rooks on e7 and h6. The white
        // king is sheltered from the rooks' checks, which would parry the fork.
        {"bishop gives itself for a knight fork", "k7/4r3/4p2r/3n4/8/1B4N1/PP6/KR6 w - - 0 1",
         "b3xd5", 5.0},
        {"a winning capture exists now", "k7/4r3/4p2r/3n4/4p3/1B4N1/PP6/KR6 w - - 0 1", "", 0.0},
        // The rook on d8 also covers d5: two pieces can take back.
        {"two recapturers", "k2r4/4r3/4p2r/3n4/8/1B4N1/PP6/KR6 w - - 0 1", "", 0.0},
        // Without the rook on h6 the knight on f5 attacks one rook only.
        {"no double attack after the recapture", "k7/4r3/4p3/3n4/8/1B4N1/PP6/KR6 w - - 0 1", "",
         0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<WowChessStrategy> strategy = strategyFromFen(c.fen);
        const Outcome outcome = whiteExtendedAttack(*strategy);
        EXPECT_EQ(outcome.move, c.move);
        EXPECT_DOUBLE_EQ(outcome.weight, c.weight);
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
