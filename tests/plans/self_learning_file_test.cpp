// The self-learning file: the pick of a fixed plan, a round trip through the file, records the
// reader cannot use, the rewrite of a full file, and a rewrite that cannot complete.

#include "plans/self_learning_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/strategy.h"
#include "plans/chess_opening.h"
#include "search/search_globals.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int lineCount(const std::string& text) {
    int lines = 0;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
}

// Runs each test in a fresh working folder, with the default log in that folder too.
class SelfLearningFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedFolder_ = fs::current_path();
        folder_ = fs::temp_directory_path() /
                  ("quillmarch-learning-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "quillmarch");
        fs::current_path(folder_);
        saveVariable("HOME", savedHome_, hadHome_);
        saveVariable("USERPROFILE", savedProfile_, hadProfile_);
        ::setenv("HOME", folder_.c_str(), 1);
        ::unsetenv("USERPROFILE");
    }

    void TearDown() override {
        fs::current_path(savedFolder_);
        restoreVariable("HOME", savedHome_, hadHome_);
        restoreVariable("USERPROFILE", savedProfile_, hadProfile_);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    std::string logText() const { return readAll(folder_ / "quillmarch" / "logging.txt"); }

    static void writeFile(const std::string& text) {
        std::ofstream out(SELF_LEARNING_FILE_NAME);
        out << text;
    }

    // A strategy with the fixed plans whose game is a lost one of eleven quiet moves.
    static std::unique_ptr<WowChessStrategy> lostGame(int moveCount) {
        auto strategy = std::make_unique<WowChessStrategy>();
        strategy->newGame("UCI");
        strategy->gameRecord.moveHistory = {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6",
                                            "d2d3", "f8c5", "b1c3", "d7d6", "h2h3"};
        strategy->gameRecord.moveCount = moveCount;
        return strategy;
    }

    static constexpr const char* SELF_LEARNING_FILE_NAME = "SELF_LEARNING_FILE";
    fs::path folder_;

  private:
    static void saveVariable(const char* name, std::string& value, bool& had) {
        const char* current = std::getenv(name);
        had = current != nullptr;
        value = had ? current : "";
    }
    static void restoreVariable(const char* name, const std::string& value, bool had) {
        if (had) {
            ::setenv(name, value.c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    fs::path savedFolder_;
    std::string savedHome_;
    std::string savedProfile_;
    bool hadHome_ = false;
    bool hadProfile_ = false;
};

TEST(LearnedOpeningNameTest, KindAndDrawPickThePlan) {
    struct Case {
        int kind;
        int v;
        const char* name;
    };
    const std::vector<Case> cases = {
        {5, 0, "Rue_Lopez_Opening"},
        {5, 15, "Rue_Lopez_Opening"},
        {5, 16, "Indian_Attack"},
        {5, 29, "Indian_Attack"},
        {5, 30, "English_Opening"},
        {5, 41, "English_Opening"},
        {5, 42, "Stonewall_Attack"},
        {5, 51, "Stonewall_Attack"},
        {1, 0, "English_Opening"},
        {2, 50, "Rue_Lopez_Opening"},
        {3, 0, "Stonewall_Attack"},
        {4, 45, "Indian_Attack"},
        {0, 0, ""},
        {7, 0, ""},
        {-1, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(learnedOpeningName(c.kind, c.v), c.name) << c.kind << " " << c.v;
    }
}

TEST_F(SelfLearningFileTest, ALostGameRoundTripsThroughTheFile) {
    auto strategy = lostGame(11);
    strategy->saveLearnedOpenings();
    // Entries 2, 4, 6, 8 and 10, each square turned round, then the move count.
    EXPECT_EQ(readAll(SELF_LEARNING_FILE_NAME), "b8c6,c8f5,e7e6,g8f6,a7a6,11\n");
    EXPECT_TRUE(strategy->learnedOpenings.empty());
    EXPECT_FALSE(fs::exists(std::string(SELF_LEARNING_FILE_NAME) + ".tmp"));

    ChessOpening* plan = strategy->loadLearnedOpenings(1);
    ASSERT_NE(plan, nullptr);
    EXPECT_NE(plan->typeName().find("English"), std::string::npos);
    ASSERT_EQ(strategy->learnedOpenings.size(), 1u);
    const SelfLearning* learned = strategy->learnedOpenings.front();
    EXPECT_EQ(learned->whiteMoves,
              (std::vector<std::string>{"b8c6", "c8f5", "e7e6", "g8f6", "a7a6"}));
    EXPECT_EQ(learned->score, 11);

    // With the file there and fewer than twenty entries, a later loss changes nothing.
    auto later = lostGame(9);
    later->loadLearnedOpenings(5);
    later->saveLearnedOpenings();
    EXPECT_EQ(readAll(SELF_LEARNING_FILE_NAME), "b8c6,c8f5,e7e6,g8f6,a7a6,11\n");
}

TEST_F(SelfLearningFileTest, GamesThatDoNotQualifyAreNotLearned) {
    auto shortGame = lostGame(10);
    shortGame->gameRecord.moveHistory.pop_back();
    shortGame->saveLearnedOpenings();
    auto capture = lostGame(11);
    capture->gameRecord.moveHistory[4] = "f1xc4";
    capture->saveLearnedOpenings();
    EXPECT_FALSE(fs::exists(SELF_LEARNING_FILE_NAME));
}

TEST_F(SelfLearningFileTest, TheReaderPassesOverRecordsItCannotPlay) {
    writeFile(
        "a2a3,b2b3,c2c3,d2d3,e2e3,7,"
        // a record over two lines, with empty fields and only three moves
        "\nh7h6,,g7g6\n\n,f7f6,,-4,\n"
        // a score with a fraction: its whole part
        "a2a3,b2b3,c2c3,d2d3,e2e3,12.5\r\n"
        // a score out of range, a sixth move, a text that is no move
        "a2a3,b2b3,c2c3,d2d3,e2e3,99999999999\n"
        "a2a3,b2b3,c2c3,d2d3,e2e3,f2f3,5\n"
        "a2a3,zz99,\nc2c3,d2d3,e2e3,6\n"
        "h2h3,g2g3,f2f3,e2e3,d2d3,8\n"
        // no score: no record to play
        "a7a6,b7b6");
    struct Expected {
        bool playable;
        int score;
        const char* text;
    };
    const std::vector<Expected> expected = {
        {true, 7, "a2a3,b2b3,c2c3,d2d3,e2e3,7"},
        {true, -4, "h7h6,,g7g6\n\n,f7f6,,-4"},
        {true, 12, "a2a3,b2b3,c2c3,d2d3,e2e3,12.5"},
        {false, 0, "a2a3,b2b3,c2c3,d2d3,e2e3,99999999999"},
        {false, 5, "a2a3,b2b3,c2c3,d2d3,e2e3,f2f3,5"},
        {false, 6, "a2a3,zz99,\nc2c3,d2d3,e2e3,6"},
        {true, 8, "h2h3,g2g3,f2f3,e2e3,d2d3,8"},
        {false, 0, "a7a6,b7b6"},
    };
    const std::vector<SelfLearningRecord> records = readLearnedRecords(SELF_LEARNING_FILE_NAME);
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(records[i].playable(), expected[i].playable) << records[i].flaw;
        EXPECT_EQ(records[i].text, expected[i].text);
        if (expected[i].playable) {
            EXPECT_EQ(records[i].score, expected[i].score);
            EXPECT_EQ(records[i].moves.size(), 5u);
        }
    }
    EXPECT_EQ(records[1].moves, (std::vector<std::string>{"h7h6", "g7g6", "f7f6", "", ""}));

    // The loader builds one plan per playable record, logs each record passed over, and the
    // pick goes on.
    WowChessStrategy strategy;
    strategy.newGame("UCI");
    EXPECT_NE(strategy.loadLearnedOpenings(3), nullptr);
    ASSERT_EQ(strategy.learnedOpenings.size(), 4u);
    EXPECT_EQ(strategy.learnedOpenings[2]->score, 12);
    EXPECT_EQ(lineCount(logText()), 3);
}

TEST_F(SelfLearningFileTest, NoFileOrAnUnreadableOneMeansNoLearnedLines) {
    WowChessStrategy strategy;
    strategy.newGame("UCI");
    strategy.learnedOpenings.push_back(new SelfLearning(&strategy));
    ChessOpening* plan = strategy.loadLearnedOpenings(5);
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(strategy.learnedOpenings.empty());

    fs::create_directory(SELF_LEARNING_FILE_NAME);
    EXPECT_NE(strategy.loadLearnedOpenings(2), nullptr);
    EXPECT_TRUE(strategy.learnedOpenings.empty());

    // A kind outside 1 to 5 picks no plan and touches none.
    for (int kind : {0, 7, -1}) {
        EXPECT_EQ(strategy.loadLearnedOpenings(kind), nullptr);
    }
    for (const ChessOpening* fixed : strategy.openings) {
        EXPECT_EQ(fixed->whiteStep(), 0);
    }
}

// Twenty records with the scores 30 to 49.
std::string fullFile() {
    std::string text;
    for (int score = 30; score < 50; ++score) {
        text += "a2a3,b2b3,c2c3,d2d3,e2e3," + std::to_string(score) + "\n";
    }
    return text;
}

// The lost game of lostGame(25) as the file stores it.
constexpr const char* kLearnedRecord = "b8c6,c8f5,e7e6,g8f6,a7a6,25";

TEST_F(SelfLearningFileTest, AShorterLossReplacesTheLongestOfAFullFile) {
    writeFile(fullFile());
    auto strategy = lostGame(25);
    strategy->loadLearnedOpenings(5);
    ASSERT_EQ(strategy->learnedOpenings.size(), 20u);
    strategy->saveLearnedOpenings();
    const std::vector<SelfLearningRecord> records = readLearnedRecords(SELF_LEARNING_FILE_NAME);
    ASSERT_EQ(records.size(), 20u);
    EXPECT_EQ(records[18].score, 48);
    EXPECT_EQ(records[19].score, 25);
    EXPECT_EQ(records[19].moves.front(), "b8c6");
    EXPECT_EQ(strategy->learnedOpenings.back()->score, 25);

    // A loss no shorter than the longest entry writes nothing.
    const std::string before = readAll(SELF_LEARNING_FILE_NAME);
    auto longer = lostGame(60);
    longer->loadLearnedOpenings(5);
    longer->saveLearnedOpenings();
    EXPECT_EQ(readAll(SELF_LEARNING_FILE_NAME), before);
}

// Twenty playable records, the longest (60) sixth and one score with a fraction, with records
// the engine cannot play among them and fields without a score at the end. `replaced` gives
// the file after the lost game of lostGame(25) has taken the longest record's place.
std::string mixedFile(bool replaced) {
    std::vector<std::string> records;
    for (int i = 0; i < 20; ++i) {
        const std::string score = i == 5 ? "60" : i == 8 ? "38.5" : std::to_string(30 + i);
        records.push_back("a2a3,b2b3,c2c3,d2d3,e2e3," + score);
    }
    records.insert(records.begin() + 3, "a2a3,zz99,\nc2c3,d2d3,e2e3,6");
    records.insert(records.begin() + 10, "a2a3,b2b3,c2c3,d2d3,e2e3,f2f3,5");
    records.insert(records.begin() + 12, "a2a3,b2b3,c2c3,d2d3,e2e3,99999999999");
    if (replaced) {
        std::erase(records, "a2a3,b2b3,c2c3,d2d3,e2e3,60");
        std::replace(records.begin(), records.end(), std::string("a2a3,b2b3,c2c3,d2d3,e2e3,38.5"),
                     std::string("a2a3,b2b3,c2c3,d2d3,e2e3,38"));
        records.push_back(kLearnedRecord);
    }
    std::string text;
    for (const std::string& record : records) {
        text += record + "\n";
    }
    return text + "a7a6,b7b6" + (replaced ? "\n" : "");
}

TEST_F(SelfLearningFileTest, ARewriteKeepsEveryRecordButTheReplacedOne) {
    writeFile(mixedFile(false));
    auto strategy = lostGame(25);
    strategy->loadLearnedOpenings(5);
    ASSERT_EQ(strategy->learnedOpenings.size(), 20u);
    strategy->saveLearnedOpenings();
    EXPECT_EQ(readAll(SELF_LEARNING_FILE_NAME), mixedFile(true));
    EXPECT_FALSE(fs::exists(std::string(SELF_LEARNING_FILE_NAME) + ".tmp"));

    // The next load reads the same twenty playable records, the new one last.
    auto next = lostGame(20);
    next->loadLearnedOpenings(5);
    ASSERT_EQ(next->learnedOpenings.size(), 20u);
    EXPECT_EQ(next->learnedOpenings.back()->score, 25);
}

// Restores a folder's permissions at the end of a scope, also when an assertion ends it early.
struct ScopedPermissions {
    ScopedPermissions(fs::path folder, fs::perms perms)
        : folder_(std::move(folder)), saved_(fs::status(folder_).permissions()) {
        fs::permissions(folder_, perms);
    }
    ~ScopedPermissions() { fs::permissions(folder_, saved_); }
    ScopedPermissions(const ScopedPermissions&) = delete;
    ScopedPermissions& operator=(const ScopedPermissions&) = delete;

    fs::path folder_;
    fs::perms saved_;
};

TEST_F(SelfLearningFileTest, WithoutATemporaryFileTheFileIsRewrittenInPlace) {
    const std::string temporary = std::string(SELF_LEARNING_FILE_NAME) + ".tmp";
    // A folder where the temporary file has to go; and, where permissions bind the process (not
    // for root), a folder it may not write to, holding the file it may write.
    for (const bool readOnlyFolder : {false, true}) {
        SCOPED_TRACE(readOnlyFolder ? "a folder without write permission" : "a folder in the way");
        if (readOnlyFolder && ::geteuid() == 0) {
            continue;
        }
        std::error_code ignored;
        fs::remove_all(temporary, ignored);
        fs::remove(folder_ / "quillmarch" / "logging.txt", ignored);
        writeFile(mixedFile(false));
        if (!readOnlyFolder) {
            fs::create_directory(temporary);
        }
        auto strategy = lostGame(25);
        strategy->loadLearnedOpenings(5);
        {
            const ScopedPermissions keep(folder_,
                                         readOnlyFolder ? fs::perms(0555) : fs::perms(0755));
            strategy->saveLearnedOpenings();
        }
        EXPECT_EQ(readAll(SELF_LEARNING_FILE_NAME), mixedFile(true));
        EXPECT_EQ(fs::is_directory(temporary), !readOnlyFolder);
        EXPECT_EQ(fs::exists(temporary), !readOnlyFolder);
        // The records passed over at the load, and the rewrite in place.
        EXPECT_EQ(lineCount(logText()), 4);
    }
}

TEST_F(SelfLearningFileTest, ARewriteThatCannotCompleteLeavesTheOldFile) {
    const std::string temporary = std::string(SELF_LEARNING_FILE_NAME) + ".tmp";
    writeFile(mixedFile(false));
    // The temporary file is created but its writing fails: the disk is full.
    if (fs::exists("/dev/full")) {
        fs::create_symlink("/dev/full", temporary);
        auto strategy = lostGame(25);
        strategy->loadLearnedOpenings(5);
        strategy->saveLearnedOpenings();
        EXPECT_EQ(readAll(SELF_LEARNING_FILE_NAME), mixedFile(false));
        EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));

        // The engine plays on: the next load still reads every record.
        EXPECT_NE(strategy->loadLearnedOpenings(5), nullptr);
        EXPECT_EQ(strategy->learnedOpenings.size(), 20u);
    }

    // The temporary file is written but cannot take the place of its target, a folder here.
    fs::create_directories("target/inside");
    EXPECT_FALSE(writeLearnedRecords("target", readLearnedRecords(SELF_LEARNING_FILE_NAME)));
    EXPECT_TRUE(fs::is_directory("target/inside"));
    EXPECT_FALSE(fs::exists("target.tmp"));
    EXPECT_NE(logText().find("cannot replace target"), std::string::npos) << logText();
}

TEST_F(SelfLearningFileTest, AMateInGameModeZeroIsLearnedOnce) {
    // Black is mated (the scholar's mate); the game's history is a lost game of eleven moves.
    const char* mated = "r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 4";
    struct Case {
        int gameMode;
        bool inLookahead;
        bool learned;
    };
    for (const Case& c : {Case{1, false, false}, Case{0, true, false}, Case{0, false, true}}) {
        auto strategy = strategyFromFen(mated);
        ASSERT_FALSE(strategy->firstSideIsWhite());
        strategy->setGameMode("UCI", c.gameMode);
        strategy->gameRecord.moveHistory = lostGame(0)->gameRecord.moveHistory;
        strategy->gameRecord.moveCount = 11;
        searchStopFlag.store(false);
        const MoveProposal result =
            strategy->chooseMove("", "UCI", "", c.inLookahead ? 3 : 2, false, false, false, 0, 1,
                                 c.inLookahead, 1000, 0);
        EXPECT_EQ(result.move, "true");
        EXPECT_EQ(fs::exists(SELF_LEARNING_FILE_NAME), c.learned) << c.gameMode;
    }
    EXPECT_EQ(readAll(SELF_LEARNING_FILE_NAME), "b8c6,c8f5,e7e6,g8f6,a7a6,11\n");
}

}  // namespace
}  // namespace com::brenod::quillmarch
