// The opening plans: their book lines played on a board, their cursors, their registration
// with a strategy, the choice by "Opening type" and first move, and matching a game's moves.

#include "plans/opening_plans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/strategy.h"
#include "plans/chess_opening.h"
#include "uci/uci_test_support.h"

namespace com::brenod::quillmarch {
namespace {

std::unique_ptr<WowChessStrategy> registered() {
    auto strategy = std::make_unique<WowChessStrategy>();
    strategy->newGame("UCI");
    return strategy;
}

std::vector<std::string> splitLine(const std::string& line) {
    std::vector<std::string> moves;
    std::string::size_type start = 0;
    while (start <= line.size() && !line.empty()) {
        const auto comma = line.find(',', start);
        moves.push_back(line.substr(start, comma - start));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return moves;
}

TEST(OpeningPlansTest, EachPlansLinesArePlayableFromTheStartPosition) {
    // The White and the Black line of a plan played against each other; a side whose line is
    // used up moves its king's rook to and fro meanwhile.
    const auto strategy = registered();
    ASSERT_EQ(strategy->openings.size(), 4u);
    for (ChessOpening* plan : strategy->openings) {
        SCOPED_TRACE(plan->typeName());
        const std::vector<std::string> white = splitLine(plan->whiteLine());
        const std::vector<std::string> black = splitLine(plan->blackLine());
        std::vector<std::string> played;
        std::size_t whiteIndex = 0;
        std::size_t blackIndex = 0;
        int filler = 0;
        while (whiteIndex < white.size() || blackIndex < black.size()) {
            const bool whiteToMove = played.size() % 2 == 0;
            std::string move;
            if (whiteToMove && whiteIndex < white.size()) {
                move = white[whiteIndex++];
                if (move == "O-O") {
                    move = "e1g1";
                }
            } else if (!whiteToMove && blackIndex < black.size()) {
                move = black[blackIndex++];
            } else {
                const bool out = filler++ % 2 == 0;
                move = whiteToMove ? (out ? "h1g1" : "g1h1") : (out ? "h8g8" : "g8h8");
            }
            testing::UciPosition position = testing::uciPosition("startpos", played);
            ASSERT_EQ(position.replay.error, "");
            const std::vector<std::string> legal = testing::legalMovesOf(position);
            ASSERT_NE(std::find(legal.begin(), legal.end(), move), legal.end())
                << "move " << played.size() + 1 << ": " << move;
            played.push_back(move);
        }
    }
}

TEST(OpeningPlansTest, RegistrationOrderAndStartValues) {
    const auto strategy = registered();
    const std::vector<std::string> names = {"Rue_Lopez_Opening", "Indian_Attack", "English_Opening",
                                            "Stonewall_Attack"};
    const std::vector<std::string> firstMoves = {"e2e4", "g1f3", "c2c4", "d2d4"};
    ASSERT_EQ(strategy->openings.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        ChessOpening* plan = strategy->openings[i];
        EXPECT_EQ(plan->typeName(), "com::brenod::quillmarch::" + names[i]);
        EXPECT_EQ(plan->strategy, strategy.get());
        EXPECT_EQ(plan->whiteStep(), 0);
        EXPECT_EQ(plan->blackStep(), 0);
        EXPECT_EQ(plan->setAsideCount(), 0);
        EXPECT_EQ(plan->stepValue(3), 10);
        EXPECT_FALSE(plan->isFinished());
        const MoveProposal first = plan->firstWhiteMove();
        EXPECT_EQ(first.name, names[i]);
        EXPECT_EQ(first.move, firstMoves[i]);
        EXPECT_DOUBLE_EQ(first.weight, 3.0);
    }
    EXPECT_EQ(strategy->findOpeningByName("Stonewall")
                  ->whiteLine()
                  .substr(strategy->findOpeningByName("Stonewall")->whiteLine().size() - 3),
              "O-O");

    // A second game start registers nothing more; a second registration doubles the list.
    strategy->newGame("UCI");
    EXPECT_EQ(strategy->openings.size(), 4u);
    strategy->registerOpenings();
    ASSERT_EQ(strategy->openings.size(), 8u);
    EXPECT_EQ(strategy->openings[4]->typeName(), strategy->openings[0]->typeName());

    // Only the master and the first worker play book lines, and only in the game "UCI".
    WowChessStrategy other;
    other.newGame("wow");
    EXPECT_TRUE(other.openings.empty());
    std::unique_ptr<WowChessStrategy> first(registered()->clone("UCI", 0));
    std::unique_ptr<WowChessStrategy> second(registered()->clone("UCI", 1));
    EXPECT_EQ(first->openings.size(), 4u);
    EXPECT_EQ(first->openings.front()->strategy, first.get());
    EXPECT_TRUE(second->openings.empty());
}

TEST(OpeningPlansTest, CursorsHandOutTheLinesAndWithholdSetAsideMoves) {
    English_Opening english(nullptr);
    EXPECT_EQ(english.whiteLine(), "c2c4,d2d3,b1c3,g2g3,f1g2,g1f3");
    EXPECT_EQ(english.whiteMoveAt(7).move, "g2g3");
    std::vector<std::string> handed;
    for (int i = 0; i < 8; ++i) {
        const MoveProposal move = english.nextWhiteMove(i, "UCI");
        EXPECT_DOUBLE_EQ(move.weight, 3.0);
        handed.push_back(move.move);
    }
    EXPECT_EQ(handed,
              (std::vector<std::string>{"c2c4", "d2d3", "b1c3", "g2g3", "f1g2", "g1f3", "", ""}));
    EXPECT_FALSE(english.isFinished());

    // Black's line used up finishes the plan.
    for (int i = 0; i < 6; ++i) {
        EXPECT_NE(english.nextBlackMove(i, "UCI").move, "");
    }
    EXPECT_EQ(english.nextBlackMove(6, "UCI").move, "");
    EXPECT_TRUE(english.isFinished());

    // At the set-aside limit White's move is withheld but skipped all the same.
    english.setSteps(3);
    EXPECT_EQ(english.nextBlackMove(0, "UCI").move, "f8g7");
    english.setSetAsideCount(10);
    EXPECT_EQ(english.stepValue(2), 10);
    EXPECT_EQ(english.nextWhiteMove(0, "UCI").move, "");
    EXPECT_EQ(english.whiteStep(), 4);
    english.setSetAsideCount(9);
    EXPECT_EQ(english.nextWhiteMove(0, "UCI").move, "f1g2");
    EXPECT_EQ(english.setAsideCount(), 0);

    SelfLearning learned(nullptr);
    EXPECT_EQ(learned.whiteLine(), ",,,,");
    EXPECT_EQ(learned.blackLine(), "");
    EXPECT_DOUBLE_EQ(learned.firstWhiteMove().weight, 4.0);
    EXPECT_EQ(learned.nextBlackMove(0, "UCI").move, "");
    EXPECT_TRUE(learned.isFinished());
    EXPECT_NE(learned.typeName().find("Self"), std::string::npos);
}

TEST(OpeningChoiceTest, ChooseOpeningByTypeAndFirstMove) {
    struct Case {
        const char* move;
        int kind;
        const char* plan;  // "" for none
    };
    const std::vector<Case> cases = {
        {"e2e4", 1, "English_Opening"},
        {"e2e4", 2, "Rue_Lopez_Opening"},
        {"e2e4", 3, "Stonewall_Attack"},
        {"e2e4", 4, "Indian_Attack"},
        {"e2e4", 5, "Rue_Lopez_Opening"},
        {"g1f3", 5, "Indian_Attack"},
        {"c2c4", 5, "English_Opening"},
        {"d2d4", 5, "Stonewall_Attack"},
        {"b1c3", 5, ""},
        {"", 5, ""},
        {"e2e4", 0, "Stonewall_Attack"},
        {"e2e4", 6, "Stonewall_Attack"},
        {"e2e4", -1, "Stonewall_Attack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.move) + " kind " + std::to_string(c.kind));
        const auto strategy = registered();
        for (ChessOpening* plan : strategy->openings) {
            plan->setFinished(true);
        }
        ChessOpening* chosen = strategy->chooseOpening(c.move, c.kind);
        if (std::string(c.plan).empty()) {
            EXPECT_EQ(chosen, nullptr);
            continue;
        }
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->typeName(), std::string("com::brenod::quillmarch::") + c.plan);
        EXPECT_FALSE(chosen->isFinished());
    }
    WowChessStrategy empty;
    for (int kind : {1, 5, 7}) {
        EXPECT_EQ(empty.chooseOpening("e2e4", kind), nullptr);
    }
}

TEST(OpeningChoiceTest, MatchOpeningPlanFindsThePlanAndItsPlace) {
    struct Case {
        const char* moves;
        const char* plan;  // "" for none
        int steps;
    };
    const std::vector<Case> cases = {
        {"e2e4,e7e5", "Rue_Lopez_Opening", 1},
        // b8c6 is a Black move and does not count for the White line.
        {"e2e4,e7e5,g1f3,b8c6", "Rue_Lopez_Opening", 2},
        {"d2d4,d7d5,c2c4", "Stonewall_Attack", 1},
        // The castling pair counts as one ply, and the book's castling is found in the game.
        {"g1f3,b7b6,g2g3,c8b7,f1g2,g7g6,d2d4,f8g7,e2e3,e7e6,e1g1,h1f1,e6e5", "Indian_Attack", 6},
        {"g1f3,b7b6,g2g3,c8b7,f1g2,g7g6,d2d4,f8g7,e2e3,e7e6", "Indian_Attack", 5},
        // Black's castling is not the White line's castling: White's castling is still to come.
        {"g1f3,g7g6,g2g3,f8g7,f1g2,g8f6,d2d4,e8g8,h8f8,e2e3,d7d6", "Indian_Attack", 5},
        {"e2e4", "", 0},
        {"b1c3,e7e5", "", 0},
        {"", "", 0},
        // Fourteen plies, the castling pair counted once: past the book.
        {"e2e4,e7e5,g1f3,b8c6,f1b5,a7a6,b5a4,g8f6,e1g1,h1f1,f8e7,f1e1,b7b5,a4b3,d7d6", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        // The scan direction is drawn at random; every plan here has its own first moves, so
        // the answer is the same either way.
        for (int draw = 0; draw < 3; ++draw) {
            const auto strategy = registered();
            ChessOpening* plan = strategy->matchOpeningPlan(c.moves);
            if (std::string(c.plan).empty()) {
                EXPECT_EQ(plan, nullptr);
                continue;
            }
            ASSERT_NE(plan, nullptr);
            EXPECT_EQ(plan->typeName(), std::string("com::brenod::quillmarch::") + c.plan);
            EXPECT_EQ(plan->whiteStep(), c.steps);
            EXPECT_EQ(plan->blackStep(), c.steps);
        }
    }
}

TEST(OpeningChoiceTest, FindOpeningByName) {
    const auto strategy = registered();
    EXPECT_EQ(strategy->findOpeningByName("Indian_Attack"), strategy->openings[1]);
    EXPECT_EQ(strategy->findOpeningByName(""), strategy->openings[0]);
    EXPECT_EQ(strategy->findOpeningByName("Queen"), nullptr);
}

}  // namespace
}  // namespace com::brenod::quillmarch
