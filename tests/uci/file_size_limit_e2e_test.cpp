// The engine binary under a file-size limit (ulimit -f) with SIGXFSZ at its default action, as a
// shell starts it: a write past the limit must fail like a write to a full disk, so the engine
// plays on or ends through its own error path, and its files hold only whole lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/file_text.h"
#include "uci/engine_process.h"

namespace com::brenod::quillmarch {
namespace {

namespace fs = std::filesystem;

// The file's text, read by the engine's own reader.
std::string readFile(const std::string& path) {
    std::string content;
    EXPECT_TRUE(readWholeFile(path, content)) << path;
    return content;
}

// Writes whole lines in the log's own form (each beginning with the file's path); returns the
// file's text.
std::string writeEarlierLines(const std::string& path, const std::vector<std::string>& messages) {
    std::string text;
    for (const std::string& message : messages) {
        text += path + message + "\n";
    }
    std::ofstream(path, std::ios::binary) << text;
    return text;
}

class FileSizeLimitEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = testing::makeTempFolder();
        fs::create_directories(home_ + "/Documents");
        fs::create_directories(home_ + "/quillmarch");
    }
    void TearDown() override { fs::remove_all(home_); }
    std::string home_;
};

// The UCI log is a few bytes short of the limit after its first new line: every later line
// crosses it. The engine still answers every command and ends at the end of its input with 0,
// and the log holds its earlier lines and the one line that fit, nothing of the others.
TEST_F(FileSizeLimitEndToEnd, AUciLogAtTheLimitKeepsWholeLinesAndTheEngineAnswers) {
    const std::string log = home_ + "/Documents/uci.log";
    const std::string before = writeEarlierLines(log, {"READ: uci", "WRITE: uciok", "READ: quit"});
    const std::string firstLine = log + "READ: uci\n";
    const long long limit = static_cast<long long>(before.size() + firstLine.size() + 5);

    testing::EngineSession engine({}, home_, limit);
    engine.send("uci");
    EXPECT_NE(engine.readUntil("uciok", 10000), "");
    engine.send("setoption name Skill Level value 0");
    engine.send("isready");
    EXPECT_NE(engine.readUntil("readyok", 10000), "");
    engine.send("position startpos moves e2e4");
    engine.send("go");
    EXPECT_NE(engine.readUntil("bestmove ", 60000), "");
    engine.send("isready");
    EXPECT_NE(engine.readUntil("readyok", 10000), "");
    engine.closeInput();
    EXPECT_EQ(engine.waitExit(10000), 0);
    EXPECT_EQ(engine.signalNumber, 0) << "the engine was ended by signal " << engine.signalNumber;

    EXPECT_EQ(readFile(log), before + firstLine);
}

// Self-play's results log is at the limit: the first game's line cannot be appended, so the run
// ends there with its error line and exit code 2, and the results written before stay whole.
// The run plays one game to its end, which the game's own time limit of 800 seconds bounds.
TEST_F(FileSizeLimitEndToEnd, ASelfPlayResultsLogAtTheLimitEndsTheRunAndKeepsEveryEarlierLine) {
    const std::string results = home_ + "/results.txt";
    const std::string before = writeEarlierLines(
        results, {" oldMateAI 0.650000 opening 1 mateAi 0.650000 captureAI 0.500000 aiCounter 0 "
                  "standCounter 1",
                  " oldMateAI 0.650000 opening 1 mateAi 0.650000 captureAI 0.500000 aiCounter 1 "
                  "standCounter 1"});
    const long long limit = static_cast<long long>(before.size() + 10);

    const testing::EngineRun run =
        testing::runEngine({"x", results, "0.5", "0.9"}, "", home_, 1200000, limit);
    EXPECT_EQ(run.signalNumber, 0) << "the engine was ended by signal " << run.signalNumber;
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.stderrText,
              "error: cannot append to the self-play results log '" + results + "'\n");
    EXPECT_EQ(readFile(results), before);
}

}  // namespace
}  // namespace com::brenod::quillmarch
