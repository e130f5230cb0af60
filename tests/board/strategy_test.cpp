// The strategy object: its fresh state, the game start and accessors, and above all who
// deletes what when a strategy or a board record is destroyed. Pieces and plans here count
// their own destruction, so a missed or repeated delete shows as a wrong count (and, in the
// sanitizer build, as a use-after-free or double free).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/chess_knight.h"
#include "board/strategy.h"
#include "plans/chess_ending.h"
#include "plans/chess_opening.h"
#include "plans/ending_plans.h"

namespace com::brenod::quillmarch {
namespace {

// Counters shared by every counting class in this file; the fixture resets them before each test.
int destroyedPieces = 0;
int destroyedPlans = 0;

// A knight that counts its destructions.
class CountingKnight : public ChessKnight {
public:
    // Picks the name by colour, with no strategy attached and client type "UCI".
    CountingKnight(int square, int color)
        : ChessKnight(square, color, color == 0 ? "NknightWhite" : "nknightBlack", nullptr,
                      "UCI") {}
    ~CountingKnight() override { ++destroyedPieces; }
};

// SelfLearning is used both as an opening plan here and as a learned opening below; each subclass
// adds one to the shared plan counter when destroyed.
class CountingOpening : public SelfLearning {
public:
    CountingOpening() : SelfLearning(nullptr) {}
    ~CountingOpening() override { ++destroyedPlans; }
};
// An ending plan based on SingleKing that counts its destruction.
class CountingEnding : public SingleKing {
public:
    CountingEnding() : SingleKing(nullptr) {}
    ~CountingEnding() override { ++destroyedPlans; }
};
class CountingLearning : public SelfLearning {
public:
    CountingLearning() : SelfLearning(nullptr) {}
    ~CountingLearning() override { ++destroyedPlans; }
};

class StrategyTest : public ::testing::Test {
protected:
    // Resetting in SetUp lets every test compare against absolute counts.
    void SetUp() override {
        destroyedPieces = 0;
        destroyedPlans = 0;
    }

    // Sixteen knights per side on the start rows, added as a set-up adds them.
    static void fillBoard(WowChessStrategy& strategy) {
        // newGame gives the strategy a current board; before it currentBoard is null, as the
        // fresh-values test shows.
        strategy.newGame("UCI");
        for (int file = 0; file < 8; ++file) {
            for (int row : {0, 1}) {
                // Black knights go to the first side on rows 0 and 1, white ones to the second
                // side on rows 6 and 7, the same layout as the normal start orientation.
                strategy.addPiece(new CountingKnight(file * 10 + row, 1), true, "UCI", 1, true);
            }
            for (int row : {6, 7}) {
                strategy.addPiece(new CountingKnight(file * 10 + row, 0), false, "UCI", 1, true);
            }
        }
    }
};

// A fresh strategy is named "master", deciding is on, indices and skill are -1, blocking-piece
// fields are -1, and every list, map and proposal starts empty.
TEST_F(StrategyTest, FreshStrategyValues) {
    WowChessStrategy strategy;
    EXPECT_EQ(strategy.instanceName, "master");
    EXPECT_EQ(strategy.getInstanceName(), "master");
    EXPECT_TRUE(strategy.deciding);
    EXPECT_TRUE(strategy.randomIndexOrder);
    EXPECT_EQ(strategy.workerIndex, -1);
    EXPECT_EQ(strategy.searchContext.currentSkillLevel, -1);
    EXPECT_EQ(strategy.getCurrentSkillLevel(), -1);
    EXPECT_EQ(strategy.searchContext.runawayPawnSquare, 0);
    EXPECT_EQ(strategy.gameRecord.blockingPieceSquare, -1);
    EXPECT_EQ(strategy.gameRecord.blockingPieceColour, -1);
    EXPECT_EQ(strategy.gameRecord.moveCount, 0);
    EXPECT_FALSE(strategy.whiteCastled || strategy.blackCastled);
    EXPECT_TRUE(strategy.boards.empty());
    EXPECT_EQ(strategy.currentBoard(), nullptr);
    EXPECT_TRUE(strategy.openings.empty() && strategy.endings.empty());
    EXPECT_TRUE(strategy.indexOrderCache.empty());
    EXPECT_TRUE(strategy.resultProposal.move.empty());
    EXPECT_EQ(strategy.getResultProposal(), &strategy.resultProposal);
}

// 32 knights deleted exactly once, even though ownPieces and enemyPieces hold the same pointers as
// the side lists.
TEST_F(StrategyTest, DestroyingAFullBoardDeletesEachPieceOnce) {
    {
        WowChessStrategy strategy;
        fillBoard(strategy);
        ASSERT_EQ(strategy.currentBoard()->allPieces.size(), 32u);
        // The value-ordered lists point at the same pieces and must not delete them.
        strategy.ownPieces = strategy.firstSidePieces();
        strategy.enemyPieces = strategy.secondSidePieces();
    }
    EXPECT_EQ(destroyedPieces, 32);
}

// The extra knight can be found through pieceAt, but destroying the strategy deletes only the 32
// side-list knights, so the counter stays at 32 and the test frees the extra knight itself.
TEST_F(StrategyTest, APieceOnlyInAllPiecesIsNotDeleted) {
    auto* extra = new CountingKnight(33, 1);
    {
        WowChessStrategy strategy;
        fillBoard(strategy);
        strategy.addPiece(extra, true, "UCI", 1, true);  // the first side is full
        ASSERT_EQ(strategy.pieceAt(33), extra);
    }
    EXPECT_EQ(destroyedPieces, 32);
    // Still alive and still the caller's: deleting it is its first and only delete.
    EXPECT_EQ(extra->square, 33);
    delete extra;
    EXPECT_EQ(destroyedPieces, 33);
}

TEST_F(StrategyTest, APieceListedByTwoRecordsIsDeletedOnce) {
    {
        WowChessStrategy strategy;
        fillBoard(strategy);
        // The copy keeps the name and the same piece pointers, so two records list every knight;
        // the count must still be 32, not 64.
        auto* twin = new BoardRecord(*strategy.currentBoard());  // named copy, same pieces
        strategy.boards.push_back(twin);
    }
    EXPECT_EQ(destroyedPieces, 32);
}

// Four plans are deleted: two openings, one ending and one learned opening; the chosenOpenings
// entry points to an opening already counted and adds no deletion, and the finished clone stays
// alive with its name readable.
TEST_F(StrategyTest, DestroyingAStrategyDeletesItsPlansButNotItsClones) {
    auto* clone = new WowChessStrategy();
    {
        WowChessStrategy strategy;
        strategy.openings = {new CountingOpening(), new CountingOpening()};
        strategy.endings = {new CountingEnding()};
        strategy.learnedOpenings = {new CountingLearning()};
        strategy.chosenOpenings["UCI"] = strategy.openings.front();
        strategy.finishedClones.push_back(clone);
    }
    EXPECT_EQ(destroyedPlans, 4);
    EXPECT_EQ(clone->instanceName, "master");
    delete clone;
}

// setOpenings deletes only the opening missing from the new list and empties chosenOpenings,
// including its entry for the dropped plan.
TEST_F(StrategyTest, SetOpeningsDeletesOnlyThePlansItDrops) {
    WowChessStrategy strategy;
    auto* kept = new CountingOpening();
    auto* dropped = new CountingOpening();
    strategy.openings = {kept, dropped};
    strategy.chosenOpenings["UCI"] = dropped;
    strategy.setOpenings({kept});
    EXPECT_EQ(destroyedPlans, 1);
    EXPECT_TRUE(strategy.getChosenOpenings().empty());
    EXPECT_EQ(strategy.getOpenings(), std::vector<ChessOpening*>{kept});
}

// A record built without a name deletes none of the knights in its lists, secondSideCopy included;
// the unique_ptrs own them and free them when the test ends.
TEST_F(StrategyTest, UnnamedRecordDeletesNothing) {
    std::vector<std::unique_ptr<CountingKnight>> pieces;
    {
        BoardRecord record;
        for (int square : {0, 10, 77}) {
            pieces.push_back(std::make_unique<CountingKnight>(square, 0));
            record.allPieces.push_back(pieces.back().get());
            record.firstSidePieces.push_back(pieces.back().get());
            record.secondSideCopy.push_back(pieces.back().get());
        }
    }
    EXPECT_EQ(destroyedPieces, 0);
}

// A named record's releasePieces deletes only side-list pieces that isPlausiblePiece accepts: the
// two new knights. It skips the one with value 0 and the one labelled "knight", never deletes a
// piece found only in allPieces, and clears the name and lists.
TEST_F(StrategyTest, NamedRecordDeletesOnlyPlausibleSidePieces) {
    std::unique_ptr<CountingKnight> valueless = std::make_unique<CountingKnight>(20, 0);
    valueless->setBaseValue(0);
    std::unique_ptr<CountingKnight> unlabelled = std::make_unique<CountingKnight>(21, 1);
    unlabelled->label = "knight";
    std::unique_ptr<CountingKnight> onlyListed = std::make_unique<CountingKnight>(22, 1);
    {
        BoardRecord record("UCI");
        // The unique_ptr knights are destroyed only when the test ends, after the final check, so
        // they never add to the count of 2.
        record.firstSidePieces = {new CountingKnight(0, 1), unlabelled.get()};
        record.secondSidePieces = {new CountingKnight(77, 0), valueless.get()};
        record.allPieces = {onlyListed.get()};
        record.releasePieces();
        EXPECT_EQ(destroyedPieces, 2);
        EXPECT_TRUE(record.name.empty());
        EXPECT_TRUE(record.allPieces.empty() && record.firstSidePieces.empty());
        record.releasePieces();  // a second release finds nothing to delete
    }
    EXPECT_EQ(destroyedPieces, 2);
}

// Per the table, colour must be 0 or 1, the square from -1 to 77 (-2 and 78 fail), the value from
// 1 to 10 (0 and 11 fail), and the label non-empty; "white" is rejected, while "KingBlack" passes.
TEST(PlausiblePiece, Table) {
    EXPECT_FALSE(isPlausiblePiece(nullptr));
    struct Case {
        int color;
        int square;
        int value;
        std::string label;
        bool plausible;
    };
    const std::vector<Case> cases = {
        {0, 47, 3, "NknightWhite47", true},  {1, -1, 1, "pawnBlack11", true},
        {1, 77, 10, "KingBlack", true},      {2, 47, 3, "NknightWhite47", false},
        {-1, 47, 3, "NknightWhite47", false}, {0, -2, 3, "NknightWhite47", false},
        {0, 78, 3, "NknightWhite47", false}, {0, -99, 3, "NknightWhite47", false},
        {0, 47, 0, "NknightWhite47", false}, {0, 47, 11, "NknightWhite47", false},
        {0, 47, -99, "NknightWhite47", false}, {0, 47, 3, "", false},
        {0, 47, 3, "white", false},
    };
    for (const Case& c : cases) {
        // A fresh knight on each pass, so a field set for one case never carries into the next.
        ChessKnight knight(47, 0, "NknightWhite", nullptr, "UCI");
        knight.color = c.color;
        knight.square = c.square;
        knight.value = c.value;
        knight.label = c.label;
        EXPECT_EQ(isPlausiblePiece(&knight), c.plausible)
            << c.color << " " << c.square << " " << c.value << " " << c.label;
    }
}

// The first newGame makes one board named after the game and leaves a null chosen opening in
// place; a second call puts the new board at index 0 and the old one at 1, and clears a non-null
// chosen opening while keeping the opening list.
TEST_F(StrategyTest, NewGameStartsABoardAndKeepsThePlans) {
    WowChessStrategy strategy;
    strategy.chosenOpenings["UCI"] = nullptr;
    strategy.newGame("UCI");
    ASSERT_EQ(strategy.boards.size(), 1u);
    BoardRecord* first = strategy.currentBoard();
    EXPECT_EQ(first->name, "UCI");
    EXPECT_EQ(strategy.gameRecord.name, "UCI");
    EXPECT_EQ(strategy.searchContext.gameName, "UCI");
    EXPECT_EQ(strategy.chosenOpenings.count("UCI"), 1u);  // a null entry is not erased

    auto* chosen = new CountingOpening();
    strategy.setOpenings({chosen});
    strategy.chosenOpenings["UCI"] = chosen;
    strategy.newGame("UCI");
    ASSERT_EQ(strategy.boards.size(), 2u);
    EXPECT_NE(strategy.boards[0], first);
    EXPECT_EQ(strategy.boards[1], first);
    EXPECT_TRUE(strategy.chosenOpenings.empty());
    EXPECT_EQ(strategy.openings.size(), 1u);

    // A later game name renames both the current board and the game record.
    strategy.newGame("wow");
    EXPECT_EQ(strategy.currentBoard()->name, "wow");
    EXPECT_EQ(strategy.gameRecord.name, "wow");
}

// An unknown game name gives mode 0, and a second setGameMode for the same name replaces the
// first.
TEST_F(StrategyTest, GameModes) {
    WowChessStrategy strategy;
    EXPECT_EQ(strategy.gameModeOf("UCI"), 0);
    strategy.setGameMode("UCI", 1);
    strategy.setGameMode("UCI", 3);
    EXPECT_EQ(strategy.gameModeOf("UCI"), 3);
    EXPECT_EQ(strategy.gameModeOf("wow"), 0);
}

// Before any game is named the text is "000" whatever the counter holds. After that the number
// gets "00" below 10 and "0" below 100, so 7 gives "007" and 42 gives "042", and -5, being below
// 10, gives "00-5".
TEST_F(StrategyTest, CounterTexts) {
    WowChessStrategy strategy;
    strategy.gameRecord.firstCounter = 42;
    EXPECT_EQ(strategy.firstCounterText(), "000");  // no game name yet
    strategy.newGame("UCI");
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "000"}, {7, "007"}, {9, "009"}, {10, "010"}, {42, "042"},
        {99, "099"}, {100, "100"}, {123, "123"}, {-5, "00-5"}};
    for (const auto& [counter, text] : cases) {
        strategy.gameRecord.firstCounter = counter;
        strategy.gameRecord.secondCounter = counter;
        EXPECT_EQ(strategy.firstCounterText(), text) << counter;
        EXPECT_EQ(strategy.secondCounterText(), text) << counter;
    }
}

// False both when there is no board and when either side list is empty.
TEST_F(StrategyTest, NoLegalMoveTestNeedsBothSides) {
    WowChessStrategy strategy;
    EXPECT_FALSE(strategy.sideHasNoLegalMove({}, {}));  // no board at all
    strategy.newGame("UCI");
    strategy.addPiece(new CountingKnight(0, 1), true, "UCI", 1, true);
    // The second side is empty: false without looking at any piece.
    EXPECT_FALSE(strategy.sideHasNoLegalMove(strategy.firstSidePieces(), {}));
}

TEST_F(StrategyTest, SmallAccessors) {
    WowChessStrategy strategy;
    MoveProposal proposal;
    proposal.move = "e2e4";
    proposal.weight = 2.5;
    // The stored proposal is read back with the same move and weight.
    strategy.setResultProposal(proposal);
    EXPECT_EQ(strategy.getResultProposal()->move, "e2e4");
    EXPECT_EQ(strategy.getResultProposal()->weight, 2.5);
    EXPECT_EQ(strategy.textCopy("abc"), "abc");
    EXPECT_TRUE(strategy.spareListCopy().empty());
    strategy.emptyHook();
    auto* ending = new CountingEnding();
    strategy.setEndings({ending});
    EXPECT_EQ(strategy.getEndings(), std::vector<ChessEnding*>{ending});
}

}  // namespace
}  // namespace com::brenod::quillmarch
