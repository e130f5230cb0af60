// The self-play loop run in-process to decided games, with its logs in a temporary home.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "uci/engine_process.h"
#include "uci/uci_server.h"
#include "uci/uci_test_support.h"

namespace com::brenod::quillmarch {
namespace {

// White is mated after the fourth move.
const std::vector<std::string> kFoolsMate = {"f2f3", "e7e5", "g2g4", "d8h4"};
// Black is stalemated after White's tenth move, with Black to move.
const std::vector<std::string> kStalemate = {"e2e3", "a7a5", "d1h5", "a8a6", "h5a5", "h7h5", "h2h4",
                                             "a6h6", "a5c7", "f7f6", "c7d7", "e8f7", "d7b7", "d8d3",
                                             "b7b8", "d3h7", "b8c8", "f7g6", "c8e6"};

class SelfPlayLoop : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = testing::makeTempFolder();
        std::filesystem::create_directories(home_ + "/quillmarch");
        saved_ = std::getenv("HOME") ? std::getenv("HOME") : "";
        setenv("HOME", home_.c_str(), 1);
        unsetenv("USERPROFILE");
        results_ = home_ + "/results.txt";
    }
    void TearDown() override {
        setenv("HOME", saved_.c_str(), 1);
        std::filesystem::remove_all(home_);
    }
    // Runs the self-play mode as the command line starts it, from the given moves, for the given
    // number of games; returns what it wrote on standard output.
    std::string runGames(const std::vector<std::string>& startMoves, int games) {
        UCIServer server;
        server.maxThinkingTime = 1000;
        server.selfPlayStartMoves = startMoves;
        server.selfPlayGameLimit = games;
        ::testing::internal::CaptureStdout();
        server.run("", "", "", 0, 0, 0, true, results_, 0.5, 0.9);
        return ::testing::internal::GetCapturedStdout();
    }
    static std::vector<std::string> linesOf(const std::string& path) {
        std::ifstream in(path);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) {
            lines.push_back(line);
        }
        return lines;
    }
    std::string defaultLog() const {
        std::ifstream in(home_ + "/quillmarch/logging.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string home_;
    std::string saved_;
    std::string results_;
};

TEST_F(SelfPlayLoop, StartMovesReallyEndTheGame) {
    for (const auto* moves : {&kFoolsMate, &kStalemate}) {
        testing::UciPosition position = testing::uciPosition("startpos", *moves);
        ASSERT_EQ(position.replay.error, "");
        EXPECT_TRUE(testing::legalMovesOf(position).empty()) << moves->size();
    }
}

TEST_F(SelfPlayLoop, AMatedWhiteEndsEachGameAtOnceAndCountsForBlack) {
    const std::string out = runGames(kFoolsMate, 2);
    // White moves first in every game and is mated: no Black search ever set t or u.
    const std::string line = results_ + " oldMateAI 0.000000 opening 1 mateAi 0.000000 captureAI " +
                             "0.000000 aiCounter ";
    EXPECT_EQ(linesOf(results_),
              (std::vector<std::string>{line + "1 standCounter 0", line + "2 standCounter 0"}));
    // One search per game, each answering that there is no move; nothing went wrong.
    std::istringstream stream(out);
    std::string text;
    int answers = 0;
    while (std::getline(stream, text)) {
        if (text.rfind("bestmove ", 0) == 0) {
            EXPECT_EQ(text, "bestmove 0000");
            ++answers;
        }
    }
    EXPECT_EQ(answers, 2) << out;
    EXPECT_EQ(out.find("info string error"), std::string::npos) << out;
    EXPECT_EQ(defaultLog().find("ERROR"), std::string::npos) << defaultLog();
}

TEST_F(SelfPlayLoop, AStalematedBlackCountsForWhiteWithTheSweptWeights) {
    const std::string out = runGames(kStalemate, 1);
    EXPECT_EQ(linesOf(results_),
              (std::vector<std::string>{results_ +
                                        " oldMateAI 0.650000 opening 1 mateAi 0.650000 captureAI "
                                        "0.500000 aiCounter 0 standCounter 1"}));
    EXPECT_NE(out.find("bestmove 0000"), std::string::npos) << out;
}

TEST_F(SelfPlayLoop, AFailedSearchIsReportedOutsideTheResultsLogAndEndsTheRun) {
    const std::string out = runGames({"e2e4", "e7e4"}, 0);
    EXPECT_NE(out.find("info string error: illegal move 'e7e4'"), std::string::npos) << out;
    EXPECT_NE(defaultLog().find("ERROR: illegal move 'e7e4'"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(results_));
}

}  // namespace
}  // namespace com::brenod::quillmarch
