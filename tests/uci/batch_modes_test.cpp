// The batch modes: the self-play loop run in-process to decided games, with its logs in a
// temporary home, and the game-file and test-suite modes through the engine binary.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "board/text_utils.h"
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
    // What a self-play run returned and wrote.
    struct Run {
        int exitCode = -1;
        std::string out;     // standard output
        std::string errors;  // standard error
    };
    // Runs the self-play mode as the command line starts it, from the given moves, for the given
    // number of games (0: until the loop ends by itself).
    // gameEnded, when given, is called at the end of every game, after its result line.
    Run runSelfPlay(const std::vector<std::string>& startMoves, int games,
                    std::function<void()> gameEnded = {}) {
        UCIServer server;
        server.maxThinkingTime = 1000;
        server.selfPlayStartMoves = startMoves;
        server.selfPlayGameLimit = games;
        server.selfPlayGameEnded = std::move(gameEnded);
        Run run;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        run.exitCode = server.run("", "", "", 0, 0, 0, true, results_, 0.5, 0.9);
        run.errors = ::testing::internal::GetCapturedStderr();
        run.out = ::testing::internal::GetCapturedStdout();
        return run;
    }
    // As runSelfPlay; returns what the run wrote on standard output.
    std::string runGames(const std::vector<std::string>& startMoves, int games) {
        return runSelfPlay(startMoves, games).out;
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

// A failed search ends the run as every other self-play failure does: exit code 2 and one line
// on standard error, after the search's own error line and its answer on standard output.
TEST_F(SelfPlayLoop, AFailedSearchEndsTheRunWithOneLineOnStandardErrorAndExitCode2) {
    const struct {
        std::vector<std::string> startMoves;
        std::string error;  // as the line shows it, control bytes escaped
    } cases[] = {
        {{"e2e4", "e7e4"}, "illegal move 'e7e4'"},
        {{"e2e4", std::string("e7") + '\x1b' + "e5"}, "unknown move text 'e7\\x1be5'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const Run run = runSelfPlay(c.startMoves, 0);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.errors, "error: a self-play search failed: " + c.error + "\n");
        // The run ended at its first search: one error line and one answer, no game scored.
        std::istringstream stream(run.out);
        std::vector<std::string> lines;
        std::string text;
        while (std::getline(stream, text)) {
            if (text.rfind("info string error", 0) == 0 || text.rfind("bestmove ", 0) == 0) {
                lines.push_back(text);
            }
        }
        ASSERT_EQ(lines.size(), 2u) << run.out;
        EXPECT_EQ(lines[0], "info string error: " + c.error);
        EXPECT_EQ(lines[1].rfind("bestmove ", 0), 0u);
        EXPECT_FALSE(std::filesystem::exists(results_));
    }
}

// A result line that cannot be appended mid-run ends the run at that game as a log that cannot be
// opened ends it before the first: one line on standard error and exit code 2, and the lines
// already written stay where they are.
TEST_F(SelfPlayLoop, AResultLineThatCannotBeAppendedEndsTheRunAndKeepsTheLinesBefore) {
    const auto answers = [](const std::string& out) {
        std::istringstream stream(out);
        int count = 0;
        for (std::string text; std::getline(stream, text);) {
            count += text.rfind("bestmove ", 0) == 0 ? 1 : 0;
        }
        return count;
    };
    const std::string line =
        " oldMateAI 0.000000 opening 1 mateAi 0.000000 captureAI 0.000000 "
        "aiCounter 1 standCounter 0";
    {
        SCOPED_TRACE("the log's folder goes away after the first game");
        const std::string folder = home_ + "/results";
        const std::string moved = home_ + "/moved";
        std::filesystem::create_directories(folder);
        results_ = folder + "/results.txt";
        const Run run = runSelfPlay(kFoolsMate, 5, [&]() {
            if (std::filesystem::exists(folder)) std::filesystem::rename(folder, moved);
        });
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.errors,
                  "error: cannot append to the self-play results log '" + results_ + "'\n");
        EXPECT_EQ(answers(run.out), 2) << run.out;  // the second game's line was the one lost
        EXPECT_EQ(linesOf(moved + "/results.txt"), std::vector<std::string>{results_ + line});
        EXPECT_FALSE(std::filesystem::exists(folder));
    }
    if (std::filesystem::exists("/dev/full")) {
        SCOPED_TRACE("a full disk");
        results_ = "/dev/full";
        const Run run = runSelfPlay(kFoolsMate, 5);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.errors, "error: cannot append to the self-play results log '/dev/full'\n");
        EXPECT_EQ(answers(run.out), 1) << run.out;
    }
}

// A results log that cannot take a line ends self-play before its first game: one line on
// standard error naming the log, exit code 2, no search and nothing written or left behind.
TEST(SelfPlayResultsLog, ALogThatCannotBeOpenedForAppendingEndsTheRunBeforeAnyGame) {
    const std::string home = testing::makeTempFolder();
    std::filesystem::create_directories(home + "/quillmarch");
    std::filesystem::create_directories(home + "/folder");
    for (const std::string& results :
         {home + "/no-such-folder/results.txt", home + "/folder", std::string()}) {
        SCOPED_TRACE("'" + results + "'");
        const testing::EngineRun r =
            testing::runEngine({"ignored", results, "0.5", "0.9"}, "", home, 10000);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.lines.empty()) << r.lines.front();
        EXPECT_EQ(r.stderrText,
                  "error: cannot open the self-play results log '" + results + "' for appending\n");
    }
    EXPECT_FALSE(std::filesystem::exists(home + "/no-such-folder"));
    EXPECT_TRUE(std::filesystem::is_empty(home + "/folder"));
    EXPECT_TRUE(std::filesystem::is_empty(home + "/quillmarch"));
    std::filesystem::remove_all(home);
}

// The game-file and test-suite modes as the command line starts them.
class BatchModesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = testing::makeTempFolder();
        std::filesystem::create_directories(home_ + "/quillmarch");
    }
    void TearDown() override { std::filesystem::remove_all(home_); }
    testing::EngineRun run(const std::vector<std::string>& arguments) const {
        testing::EngineRun result = testing::runEngine(arguments, "", home_);
        EXPECT_EQ(result.stderrText.find("runtime error:"), std::string::npos) << result.stderrText;
        return result;
    }
    // The game-file mode: one search at Skill Level 0.
    testing::EngineRun runGameFile(const std::string& path) const {
        return run({path, "0", "1000", "1", "ignored"});
    }
    std::string path(const std::string& name) const { return home_ + "/" + name; }
    void writeFile(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    std::string defaultLog() const {
        std::ifstream in(path("quillmarch/logging.txt"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The lines the batch modes write themselves, the search's status lines left out.
    static std::vector<std::string> modeLines(const testing::EngineRun& r) {
        std::vector<std::string> lines;
        for (const std::string& line : r.lines) {
            for (const char* prefix :
                 {"starting test for ", "No such file", "bestmove ", "info string error"}) {
                if (line.rfind(prefix, 0) == 0) {
                    lines.push_back(line);
                }
            }
        }
        return lines;
    }
    std::string home_;
};

TEST_F(BatchModesEndToEnd, AGameFileThatCannotBeReadEndsTheLineSearchesNothingAndExitsWith2) {
    std::filesystem::create_directories(path("folder"));
    // A folder opens for reading on some systems but fails at the first read.
    for (const std::string name : {"missing.txt", "folder"}) {
        const testing::EngineRun r = runGameFile(path(name));
        // A text without a line end would not come out as a line at all.
        EXPECT_EQ(r.lines, (std::vector<std::string>{"No such file"})) << name;
        EXPECT_EQ(r.exitCode, 2) << name;
    }
    writeFile("empty.txt", "");
    const testing::EngineRun empty = runGameFile(path("empty.txt"));
    // An empty game file is read: the start position is searched.
    ASSERT_EQ(modeLines(empty).size(), 1u);
    EXPECT_EQ(modeLines(empty)[0].rfind("bestmove ", 0), 0u);
    EXPECT_EQ(empty.exitCode, 0);
}

TEST_F(BatchModesEndToEnd, ASuiteFileThatCannotBeReadIsNamedInOneErrorLineAndExitsWith2) {
    std::filesystem::create_directories(path("folder"));
    for (const std::string name : {"missing-suite.txt", "folder"}) {
        const testing::EngineRun r = run({path(name)});
        EXPECT_EQ(r.lines, (std::vector<std::string>{"info string error: cannot read test suite "
                                                     "file '" +
                                                     path(name) + "'"}));
        EXPECT_EQ(r.exitCode, 2) << name;
    }
}

TEST_F(BatchModesEndToEnd, ASuiteLineWhoseGameFileFailsFailsTheRunButNotTheOtherLines) {
    // A game file that cannot be read, and one with a move that cannot be played.
    const struct {
        const char* game;     // the failing line's game file
        const char* content;  // its moves, "" for a file that is not written
        const char* error;    // the failing line's one line after "starting test for"
    } cases[] = {
        {"missing.txt", "", "No such file"},
        {"bad.txt", "e2e5 e7e5", "info string error: illegal move 'e2e5'"},
    };
    writeFile("game1.txt", "e2e4 e7e5");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        if (*c.content != '\0') {
            writeFile(c.game, c.content);
        }
        writeFile("suite.txt",
                  path(c.game) + " 0 1000 1 e2e4\n" + path("game1.txt") + " 0 1000 1 g1f3\n");
        const testing::EngineRun r = run({path("suite.txt")});
        const std::vector<std::string> lines = modeLines(r);
        ASSERT_EQ(lines.size(), 4u) << r.lines.size();
        EXPECT_EQ(lines[0], "starting test for " + path(c.game) + " expected move e2e4");
        EXPECT_EQ(lines[1], c.error);
        EXPECT_EQ(lines[2], "starting test for " + path("game1.txt") + " expected move g1f3");
        EXPECT_EQ(lines[3].rfind("bestmove ", 0), 0u);
        EXPECT_EQ(r.exitCode, 2);
    }
}

TEST_F(BatchModesEndToEnd, ControlBytesFromAFileAreEscapedInTheErrorLine) {
    // NUL, SOH, ESC and DEL are no white space, so they stay inside the token that holds them.
    const std::string raw = std::string("e7") + '\x01' + 'e' + '\0' + '5' + '\x1b' + '\x7f';
    const std::string escaped = "e7\\x01e\\x005\\x1b\\x7f";
    writeFile("game1.txt", "e2e4 " + raw + " g1f3");
    writeFile("suite.txt", path("game1.txt") + " 0 1000 " + raw + "\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{path("game1.txt"), "0", "1000", "1", "ignored"}, "unknown move text '" + escaped + "'"},
        {{path("suite.txt")},
         "test suite line '" + path("game1.txt") + " 0 1000 " + escaped +
             "': invalid stoi argument"},
    };
    const auto isRaw = [](char b) {
        return b == '\0' || b == '\x01' || b == '\x1b' || b == '\x7f';
    };
    for (const Case& c : cases) {
        const testing::EngineRun r = run(c.arguments);
        const std::vector<std::string> lines = modeLines(r);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "info string error: " + c.message),
                  lines.end())
            << c.message;
        for (const std::string& line : r.lines) {
            EXPECT_TRUE(std::none_of(line.begin(), line.end(), isRaw)) << line;
        }
        EXPECT_EQ(r.exitCode, 2);  // the file's line could not be used
        const std::string log = defaultLog();
        EXPECT_NE(log.find("ERROR: " + c.message), std::string::npos) << log;
        EXPECT_TRUE(std::none_of(log.begin(), log.end(), isRaw));
    }
}

TEST_F(BatchModesEndToEnd, ControlBytesOfASuiteLineAreEscapedInItsStartingLine) {
    // ESC is no white space: it stays inside the field that holds it, and the line still runs.
    const struct {
        std::string game;      // the game file's name
        std::string expected;  // the line's expected move
        std::string escapedGame;
        std::string escapedExpected;
    } cases[] = {
        {"game1.txt", "e2e4\x1b[2J", "game1.txt", "e2e4\\x1b[2J"},
        {"game\x1b[2J.txt", "g1f3", "game\\x1b[2J.txt", "g1f3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.escapedGame + " " + c.escapedExpected);
        writeFile(c.game, "e2e4 e7e5");
        writeFile("suite.txt", path(c.game) + " 0 1000 1 " + c.expected + "\n");
        const testing::EngineRun r = run({path("suite.txt")});
        const std::vector<std::string> lines = modeLines(r);
        ASSERT_EQ(lines.size(), 2u) << r.lines.size();
        EXPECT_EQ(lines[0], "starting test for " + path(c.escapedGame) + " expected move " +
                                c.escapedExpected);
        EXPECT_EQ(lines[1].rfind("bestmove ", 0), 0u) << lines[1];
        for (const std::string& line : r.lines) {
            EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
        }
        EXPECT_EQ(r.exitCode, 0);
    }
}

TEST_F(BatchModesEndToEnd, AGameFileWithAMoveThatCannotBePlayedIsNotSearchedAndExitsWith2) {
    const struct {
        std::string game;
        std::string error;
    } cases[] = {
        {"e2e5 e7e5", "illegal move 'e2e5'"},
        {"e2e4 e7e5 e1e2 e8e7 e2e1 e7e8 e1e1", "illegal move 'e1e1'"},
        {std::string("e2e4 e7") + '\x01' + "e5 g1f3", "unknown move text 'e7\\x01e5'"},
        {"e2e4 e7e5 g1f3 b8c6 xyz", "unknown move text 'xyz'"},
        {"e7e5", "illegal move 'e7e5'"},
        {"e2e4 e3e4", "no piece on the from square of 'e3e4'"},
    };
    for (const auto& c : cases) {
        writeFile("game.txt", c.game);
        // Two repeats: not one of them may search.
        const testing::EngineRun r = run({path("game.txt"), "0", "1000", "2", "ignored"});
        EXPECT_EQ(modeLines(r), (std::vector<std::string>{"info string error: " + c.error}))
            << c.error;
        for (const std::string& line : r.lines) {
            EXPECT_EQ(line.find("bestmove"), std::string::npos) << c.error << ": " << line;
        }
        EXPECT_EQ(r.exitCode, 2) << c.error;
    }
}

TEST_F(BatchModesEndToEnd, AGameFileIsSearchedOncePerRepeatAfterItsLastMove) {
    writeFile("game.txt", "e2e4 e7e5\n");
    const testing::EngineRun r = run({path("game.txt"), "0", "1000", "2", "ignored"});
    const std::vector<std::string> lines = modeLines(r);
    ASSERT_EQ(lines.size(), 2u) << r.lines.size();
    // The answer is White's: a move from ranks 1 or 2 of the position after e2e4 e7e5.
    for (const std::string& line : lines) {
        ASSERT_EQ(line.rfind("bestmove ", 0), 0u) << line;
        EXPECT_TRUE(line.size() >= 13 && (line[10] == '1' || line[10] == '2')) << line;
    }
    EXPECT_EQ(r.exitCode, 0);
}

TEST_F(BatchModesEndToEnd, ASuiteLineWithAFieldThatIsNoNumberFailsTheRunButNotTheOtherLines) {
    writeFile("game1.txt", "e2e4 e7e5");
    const std::string good = path("game1.txt") + " 0 1000 1 g1f3";
    const struct {
        std::string bad;
        std::string problem;
    } cases[] = {
        {path("game1.txt") + " 2abc 1000 1 g1f3", "invalid stoi argument"},
        {path("game1.txt") + " 0 2.5 1 g1f3", "invalid stoi argument"},
        {path("game1.txt") + " 0 1000 1e3 g1f3", "invalid stoi argument"},
        {path("game1.txt") + " 0 1000 x", "invalid stoi argument"},
        {path("game1.txt") + " 0 99999999999 1 g1f3", "stoi argument out of range"},
        {path("game1.txt") + " 0 1000 " + '\x01' + " g1f3", "invalid stoi argument"},
    };
    for (const auto& c : cases) {
        writeFile("suite.txt", good + "\n" + c.bad + "\n" + good + "\n");
        const testing::EngineRun r = run({path("suite.txt")});
        const std::vector<std::string> lines = modeLines(r);
        const std::string starting =
            "starting test for " + path("game1.txt") + " expected move g1f3";
        ASSERT_EQ(lines.size(), 5u) << c.bad;
        EXPECT_EQ(lines[0], starting);
        EXPECT_EQ(lines[1].rfind("bestmove ", 0), 0u) << lines[1];
        EXPECT_EQ(lines[2], "info string error: test suite line '" + escapeControlBytes(c.bad) +
                                "': " + c.problem);
        EXPECT_EQ(lines[3], starting);
        EXPECT_EQ(lines[4].rfind("bestmove ", 0), 0u) << lines[4];
        EXPECT_EQ(r.exitCode, 2) << c.bad;
    }
}

TEST_F(BatchModesEndToEnd, AGameFileArgumentThatIsNoWholeNumberGivesTheUsageLineAndExitsWith2) {
    writeFile("game.txt", "e2e4 e7e5");
    const struct {
        int position;  // 1 Skill Level, 2 time, 3 repeats
        std::string text;
        std::string problem;
    } cases[] = {
        {1, "2abc", "invalid stoi argument"},   {1, "2.5", "invalid stoi argument"},
        {1, "1e3", "invalid stoi argument"},    {1, "", "invalid stoi argument"},
        {2, "1000ms", "invalid stoi argument"}, {2, "1e3", "invalid stoi argument"},
        {2, " 1000", "invalid stoi argument"},  {2, "99999999999", "stoi argument out of range"},
        {3, "2abc", "invalid stoi argument"},   {3, "0x2", "invalid stoi argument"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {path("game.txt"), "0", "1000", "1", "ignored"};
        arguments[static_cast<std::size_t>(c.position)] = c.text;
        const testing::EngineRun r = run(arguments);
        EXPECT_TRUE(r.lines.empty()) << c.text;
        EXPECT_EQ(r.stderrText.rfind("usage: ", 0), 0u) << r.stderrText;
        EXPECT_NE(r.stderrText.find("(" + c.problem + ")\n"), std::string::npos) << r.stderrText;
        EXPECT_EQ(r.exitCode, 2) << c.text;
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
