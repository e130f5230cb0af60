// The opening book through the UCI dialogue: book moves as White and as Black at every Skill
// Level, the status line naming the plan, the Skill Level 3 answer that the book move cuts short,
// the book's own king-side castling and self-play from each "Opening type".

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "board/numbers.h"
#include "uci/engine_process.h"
#include "uci/uci_test_support.h"

namespace com::brenod::quillmarch {
namespace {

using testing::EngineRun;

const std::vector<std::string> kPlanNames = {"Rue_Lopez_Opening", "Indian_Attack",
                                             "English_Opening", "Stonewall_Attack"};
// The plan that answers each first move of White, and its first Black move.
const std::map<std::string, std::string> kBlackAnswers = {
    {"e2e4", "e7e5"}, {"g1f3", "b7b6"}, {"c2c4", "e7e5"}, {"d2d4", "d7d5"}};

// One search's two lines: the status line and the move after "bestmove ".
struct Answer {
    std::string status;
    std::string move;
};

std::vector<Answer> answersOf(const EngineRun& run) {
    std::vector<Answer> answers;
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
        if (run.lines[i].rfind("bestmove ", 0) == 0) {
            answers.push_back({i > 0 ? run.lines[i - 1] : "", run.lines[i].substr(9)});
        }
    }
    return answers;
}

class OpeningEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = testing::makeTempFolder();
        std::filesystem::create_directories(home_ + "/Documents");
        std::filesystem::create_directories(home_ + "/quillmarch");
    }
    void TearDown() override { std::filesystem::remove_all(home_); }

    EngineRun run(const std::string& input) {
        EngineRun result = testing::runEngine({}, input, home_, 120000);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.stderrText.find("Sanitizer"), std::string::npos) << result.stderrText;
        EXPECT_EQ(result.stderrText.find("runtime error:"), std::string::npos) << result.stderrText;
        return result;
    }

    std::string home_;
};

// The first moves of White and Black's book answers to each of them, at one Skill Level. The
// thinking time is the option's maximum, which no Skill Level 3 search here runs out of.
std::string bookDialogue(int skill) {
    std::string input = "setoption name Skill Level value " + std::to_string(skill) +
                        "\nsetoption name Max thinking time value 9999999\n"
                        "position startpos\ngo\n";
    for (const auto& [first, answer] : kBlackAnswers) {
        input += "position startpos moves " + first + "\ngo\n";
    }
    return input;
}

// True when the status line begins with a plan's name followed by the move.
bool namesAPlan(const Answer& answer) {
    return std::any_of(kPlanNames.begin(), kPlanNames.end(), [&](const std::string& name) {
        return answer.status.rfind(name + " " + answer.move + " ", 0) == 0;
    });
}

void expectBookAnswers(const std::vector<Answer>& answers) {
    ASSERT_EQ(answers.size(), 1 + kBlackAnswers.size());
    // White: the first move of one of the four plans.
    const Answer& white = answers.front();
    EXPECT_NE(kBlackAnswers.find(white.move), kBlackAnswers.end()) << white.move;
    EXPECT_TRUE(namesAPlan(white)) << white.status;
    // Black: the plan of White's first move answers.
    std::size_t i = 1;
    for (const auto& [first, expected] : kBlackAnswers) {
        EXPECT_EQ(answers[i].move, expected) << "after " << first;
        EXPECT_TRUE(namesAPlan(answers[i])) << answers[i].status;
        ++i;
    }
}

TEST_F(OpeningEndToEnd, BookMovesAsWhiteAndAsBlackAtEverySkillLevel) {
    for (int skill = 0; skill <= 3; ++skill) {
        SCOPED_TRACE("Skill Level " + std::to_string(skill));
        expectBookAnswers(answersOf(run(bookDialogue(skill))));
    }
}

TEST_F(OpeningEndToEnd, StatusLineNamesThePlan) {
    const std::vector<Answer> answers =
        answersOf(run("setoption name Skill Level value 2\nsetoption name Opening type value 3\n"
                      "position startpos\ngo\nposition startpos moves e2e4\ngo\n"));
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].status.rfind("Stonewall_Attack d2d4 0 3 ", 0), 0u) << answers[0].status;
    EXPECT_EQ(answers[0].move, "d2d4");
    // Kind 3 chooses the Stonewall plan for Black too, whatever White played.
    EXPECT_EQ(answers[1].status.rfind("Stonewall_Attack d7d5 0 3 ", 0), 0u) << answers[1].status;
    EXPECT_EQ(answers[1].move, "d7d5");
}

// A FEN's en-passant field is no move of the game, so the book answers a FEN as it answers the
// same FEN with "-" there: after 1. Nf3 d5 the Stonewall plan still plays d2d4, and after 1. e4
// with the field e3 no plan takes the pawn's double step for the game's first move.
TEST_F(OpeningEndToEnd, AFensEnPassantFieldLeavesTheBookAsWithout) {
    const std::string afterD5 = "rnbqkbnr/ppp1pppp/8/3p4/8/5N2/PPPPPPPP/RNBQKB1R w KQkq ";
    const std::string afterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq ";
    const std::vector<Answer> answers = answersOf(
        run("setoption name Skill Level value 0\nsetoption name Opening type value 3\n"
            "position fen " + afterD5 + "d6 0 2\ngo\nposition fen " + afterD5 + "- 0 2\ngo\n"
            "setoption name Skill Level value 1\nsetoption name Opening type value 5\n"
            "position fen " + afterE4 + "e3 0 1\ngo\nposition fen " + afterE4 + "- 0 1\ngo\n"));
    ASSERT_EQ(answers.size(), 4u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(answers[i].status.rfind("Stonewall_Attack d2d4 0 3 ", 0), 0u)
            << answers[i].status;
        EXPECT_EQ(answers[i].move, "d2d4");
    }
    for (std::size_t i = 2; i < 4; ++i) {
        EXPECT_FALSE(namesAPlan(answers[i])) << answers[i].status;
    }
}

TEST_F(OpeningEndToEnd, AtSkillLevelThreeTheBookMoveComesBackAtOnce) {
    // The option's maximum, hours of thinking time: worker 0's book move stops the search long
    // before, on any machine; the run itself gives up after two minutes.
    const int thinkingMs = 9999999;
    const std::vector<Answer> answers =
        answersOf(run("setoption name Max thinking time value " + std::to_string(thinkingMs) +
                      "\nposition startpos moves e2e4\ngo\n"));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].move, "e7e5");
    const std::string& status = answers[0].status;
    ASSERT_EQ(status.rfind("Rue_Lopez_Opening e7e5 0 3 ", 0), 0u) << status;
    const int elapsedMs = textToInt(status.substr(status.rfind(' ') + 1));
    EXPECT_LT(elapsedMs, thinkingMs / 4) << status;
}

TEST_F(OpeningEndToEnd, ABadSelfLearningFileLeavesTheBookPlaying) {
    std::ofstream(home_ + "/SELF_LEARNING_FILE") << "x,y,1.5,99999999999,\n,a2a3,,7\n";
    const std::vector<Answer> answers =
        answersOf(run("setoption name Skill Level value 1\nposition startpos\ngo\n"));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_NE(kBlackAnswers.find(answers[0].move), kBlackAnswers.end()) << answers[0].move;
}

TEST_F(OpeningEndToEnd, TheBookCastlesOnTheKingSideAndGoesOn) {
    const std::string opening = "g1f3 b7b6 g2g3 c8b7 f1g2 g7g6 d2d4 f8g7 e2e3 e7e6";
    std::string input = "setoption name Skill Level value 2\nsetoption name Opening type value 4\n";
    input += "position startpos moves " + opening + "\ngo\n";
    // After the castling and Black's book answer, the plan's next move.
    input += "position startpos moves " + opening + " e1g1 g8e7\ngo\n";
    const std::vector<Answer> answers = answersOf(run(input));
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].move, "e1g1");
    EXPECT_EQ(answers[1].move, "a2a4");
    EXPECT_EQ(answers[1].status.rfind("Indian_Attack a2a4 ", 0), 0u) << answers[1].status;
}

TEST_F(OpeningEndToEnd, BlacksCastlingLeavesTheBooksCastlingToCome) {
    const std::vector<Answer> answers = answersOf(
        run("setoption name Skill Level value 2\nsetoption name Opening type value 4\n"
            "position startpos moves g1f3 g7g6 g2g3 f8g7 f1g2 g8f6 d2d4 e8g8 e2e3 d7d6\ngo\n"));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].move, "e1g1");
}

// Ten moves of each side at Skill Level 2 from one "Opening type"; every move must be legal and
// White's first move is the first move of that type's plan.
TEST_F(OpeningEndToEnd, SelfPlayFromEachOpeningTypeStaysLegal) {
    const std::map<int, std::string> firstMoves = {
        {1, "c2c4"}, {2, "e2e4"}, {3, "d2d4"}, {4, "g1f3"}};
    constexpr int kPlies = 20;
    for (const auto& [type, firstMove] : firstMoves) {
        SCOPED_TRACE("Opening type " + std::to_string(type));
        testing::EngineSession engine({}, home_);
        engine.send("setoption name Skill Level value 2");
        engine.send("setoption name Opening type value " + std::to_string(type));
        engine.send("ucinewgame");
        std::vector<std::string> moves;
        for (int ply = 0; ply < kPlies; ++ply) {
            std::string line = "position startpos";
            if (!moves.empty()) {
                line += " moves";
                for (const std::string& move : moves) {
                    line += " " + move;
                }
            }
            engine.send(line);
            engine.send("go");
            const std::string answer = engine.readUntil("bestmove ", 60000);
            ASSERT_NE(answer, "") << line;
            const std::string move = answer.substr(9);
            testing::UciPosition position = testing::uciPosition("startpos", moves);
            ASSERT_EQ(position.replay.error, "") << line;
            const std::vector<std::string> legal = testing::legalMovesOf(position);
            if (legal.empty()) {
                EXPECT_EQ(move, "0000");
                break;
            }
            ASSERT_NE(std::find(legal.begin(), legal.end(), move), legal.end())
                << line << ": illegal answer '" << move << "'";
            if (ply == 0) {
                EXPECT_EQ(move, firstMove);
            }
            moves.push_back(move);
        }
        engine.closeInput();
        EXPECT_EQ(engine.waitExit(10000), 0);
        const std::string errors = engine.stderrText();
        EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("runtime error:"), std::string::npos) << errors;
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
