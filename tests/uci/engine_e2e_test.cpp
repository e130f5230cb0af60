// The built engine driven through its standard streams, as a GUI drives it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "uci/engine_process.h"
#include "uci/help_reply.h"
#include "uci/uci_test_support.h"

namespace com::brenod::quillmarch {
namespace {

using testing::EngineRun;
using testing::runEngine;

class EngineEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = testing::makeTempFolder();
        std::filesystem::create_directories(home_ + "/Documents");
        std::filesystem::create_directories(home_ + "/quillmarch");
    }
    void TearDown() override { std::filesystem::remove_all(home_); }
    EngineRun run(const std::string& input, const std::vector<std::string>& arguments = {}) {
        EngineRun result = runEngine(arguments, input, home_);
        // A sanitizer build of the engine reports its faults on standard error.
        EXPECT_EQ(result.stderrText.find("Sanitizer"), std::string::npos) << result.stderrText;
        EXPECT_EQ(result.stderrText.find("runtime error:"), std::string::npos)
            << result.stderrText;
        return result;
    }
    void writeFile(const std::string& name, const std::string& text) const {
        std::ofstream(home_ + "/" + name) << text;
    }
    std::string fileText(const std::string& name) const {
        std::ifstream in(home_ + "/" + name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::vector<std::string> withPrefix(const EngineRun& r, const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& line : r.lines) {
            if (line.rfind(prefix, 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }
    std::string home_;
};

TEST_F(EngineEndToEnd, UciReplyAndEndOfInput) {
    const EngineRun r = run("uci\nisready\nucinewgame\nstop\n\n");
    const std::vector<std::string> expected{
        "Quillmarch Varn v.12.0 by Orvalde Marvotellian Build date: 19/8/2025 ",
        "option name Skill Level type spin default 3 min 0 max 3",
        "option name Max thinking time type spin default 5000 min 1000 max 9999999",
        "option name Opening type type spin default 5 min 1 max 5",
        "uciok",
        "readyok",
        "stop",
        "",
    };
    EXPECT_EQ(r.lines, expected);
    EXPECT_EQ(r.exitCode, 0);  // the end of input ends the process normally
    const std::string log = fileText("Documents/uci.log");
    EXPECT_NE(log.find(home_ + "/Documents/uci.logREAD: uci\n"), std::string::npos) << log;
    EXPECT_NE(log.find("WRITE: readyok\n"), std::string::npos);
    EXPECT_NE(log.find("stop/not implemented\n"), std::string::npos);
}

TEST_F(EngineEndToEnd, QuitExitsWithOneAndCarriageReturnsAreDropped) {
    const EngineRun r = run("isready\r\nquit\r\nisready\n");
    EXPECT_EQ(r.lines, (std::vector<std::string>{"readyok"}));
    EXPECT_EQ(r.exitCode, 1);
    // Without a folder for the log nothing is written and the dialogue goes on.
    std::filesystem::remove_all(home_ + "/Documents");
    const EngineRun noLog = run("isready\n");
    EXPECT_EQ(noLog.lines, (std::vector<std::string>{"readyok"}));
    EXPECT_FALSE(std::filesystem::exists(home_ + "/Documents"));
}

TEST_F(EngineEndToEnd, EveryBadInputGetsOneErrorLineAndTheDialogueGoesOn) {
    const char* bad[] = {
        "setoption name Skill Level value",
        "setoption name Max thinking time value lots",
        "setoption name Opening type value 123456789012",
        "position fen 4k3/8/8/8/8/8/8/4K3",
        "position fen 4k3/8/8/8/8/8/8/4K3 x",
        "position fen 4k3/8/8/8/8/8/4K3 w",
        "position fen 4k3/8/8/8/8/8/8/4K4 w",
        "position fen 4k3/8/8/8/8/8/8/4Z3 w",
        "position fen 8/8/8/8/8/8/8/4K3 w",
        "position fen 4k2k/8/8/8/8/8/8/4K3 w",
        "position fen QQQQkQQQ/QQQQQQQQ/Q7/8/8/8/8/4K3 w",
        "position startpos moves e2e4 zzzz",
        "position startpos moves e2e4 0000 e7e5",
        "position startpos moves e3e4",
        "position startpos moves e2e5",
        "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 moves e8e7",
        "position fen 4k2R/8/8/8/8/8/8/4K3 w - - 0 1",  // White could take the king
        "setoption name Hash value 16",
        "setoption name Opening value two",
    };
    for (const char* line : bad) {
        const EngineRun r = run(std::string(line) + "\nisready\n");
        ASSERT_EQ(r.lines.size(), 2u) << line;
        EXPECT_EQ(r.lines[0].rfind("info string error: ", 0), 0u) << line << ": " << r.lines[0];
        EXPECT_EQ(r.lines[1], "readyok") << line;
        EXPECT_EQ(r.exitCode, 0) << line;
    }
    // Malformed help lines answer with what could be done; a translate line with a move that
    // cannot be read gets its error line alone.
    const EngineRun r = run("translate\ntranslate e4 Qh9 e5\nhelp\nhelp zz e2e4\nisready\n");
    EXPECT_EQ(r.lines, (std::vector<std::string>{
                           "translated ", "info string error: translate: cannot read move 'Qh9'",
                           "helpOut ", "helpOut ", "readyok"}));
}

TEST_F(EngineEndToEnd, ControlBytesOfTheInputAreEscapedInEveryEcho) {
    using namespace std::string_literals;
    const EngineRun r = run(
        "position startpos moves e2e4\0\x1b[2J\n"
        "setoption name Fo\x02o value 1\n"
        "st\x07op\x1b[0m\tnow\n"
        "help \x01\x7f e2e5\n"
        "isready\n"s);
    EXPECT_EQ(r.lines, (std::vector<std::string>{
                           "info string error: unknown move text 'e2e4\\x00\\x1b[2J'",
                           "info string error: setoption: unknown option 'Fo\\x02o'",
                           "st\\x07op\\x1b[0m\\x09now",
                           "info string error: help: illegal move 'e2e5'",
                           "readyok",
                       }));
    // The logs quote the lines read with the same escapes; a raw byte below 0x20 is only the
    // line end.
    const auto controlBytes = [](const std::string& text) {
        return std::count_if(text.begin(), text.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return (byte < 0x20 && c != '\n') || byte == 0x7f;
        });
    };
    for (const std::string& line : r.lines) {
        EXPECT_EQ(controlBytes(line), 0) << line;
    }
    const std::string log = fileText("Documents/uci.log");
    EXPECT_EQ(controlBytes(log), 0) << log;
    for (const char* quoted : {"READ: position startpos moves e2e4\\x00\\x1b[2J\n",
                               "ERROR: unknown move text 'e2e4\\x00\\x1b[2J'\n",
                               "READ: setoption name Fo\\x02o value 1\n",
                               "ERROR: setoption: unknown option 'Fo\\x02o'\n",
                               "st\\x07op\\x1b[0m\\x09now/not implemented\n"}) {
        EXPECT_NE(log.find(quoted), std::string::npos) << quoted << " in " << log;
    }
    const std::string helpLog = fileText("help2.txt");
    EXPECT_EQ(controlBytes(helpLog), 0) << helpLog;
    EXPECT_NE(helpLog.find("help \\x01\\x7f e2e5\n"), std::string::npos) << helpLog;
}

TEST_F(EngineEndToEnd, OptionsWithValidValuesAreTakenSilently) {
    const EngineRun r = run(
        "setoption name Skill Level value 1\n"
        "setoption name Max thinking time value 1000\n"
        "setoption name Opening type value 2\n"
        "setoption name Opening value 2\n"
        "setoption name  skill  LEVEL value 1\n"
        "setoption name opening type value 2\nisready\n");
    EXPECT_EQ(r.lines, (std::vector<std::string>{"readyok"}));
}

TEST_F(EngineEndToEnd, OpeningTypeIsSetUnderBothNames) {
    // Types 1 to 3 open with the English Opening, the Ruy Lopez and the Stonewall Attack.
    const EngineRun r = run(
        "setoption name Skill Level value 0\nposition startpos\n"
        "setoption name Opening value 1\ngo\n"
        "setoption name Opening value 2\ngo\n"
        "setoption name Opening type value 3\ngo\n"
        // Any case, any number of blanks between the words.
        "setoption name  OPENING   type value 1\ngo\n"
        "setoption name opening value 3\ngo\n");
    EXPECT_EQ(withPrefix(r, "bestmove "),
              (std::vector<std::string>{"bestmove c2c4", "bestmove e2e4", "bestmove d2d4",
                                        "bestmove c2c4", "bestmove d2d4"}));
    EXPECT_TRUE(withPrefix(r, "info string error").empty());
}

TEST_F(EngineEndToEnd, RefusedPositionLineKeepsThePositionHeld) {
    const EngineRun r = run(
        "setoption name Skill Level value 0\n"
        "position startpos moves e2e4 e7e5\n"
        "position startpos moves g1f3 zz9 e7e5\ngo\n"
        "position fen 4k3/8/8/8/8/8/8/4K2R w K - 0 1\n"
        "position startpos moves e2e4 e7e6 e1e3\ngo\n");
    EXPECT_EQ(withPrefix(r, "info string error: "),
              (std::vector<std::string>{"info string error: unknown move text 'zz9'",
                                        "info string error: illegal move 'e1e3'"}));
    const std::vector<std::string> answers = withPrefix(r, "bestmove ");
    ASSERT_EQ(answers.size(), 2u);
    // White's answer after e2e4 e7e5, then a move of the king or the rook of the FEN.
    EXPECT_TRUE(testing::isLegalMoveIn("startpos", {"e2e4", "e7e5"}, answers[0].substr(9)))
        << answers[0];
    EXPECT_TRUE(testing::isLegalMoveIn("4k3/8/8/8/8/8/8/4K2R w K - 0 1", {}, answers[1].substr(9)))
        << answers[1];
}

TEST_F(EngineEndToEnd, HelpWithoutMovesKeepsTheFenPlacement) {
    const EngineRun r = run(
        "setoption name Skill Level value 0\n"
        "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1\nhelp 99\ngo\n"
        "help 99 d2d4\ngo\n");
    EXPECT_EQ(withPrefix(r, "helpOut"), (std::vector<std::string>{"helpOut ", "helpOut "}));
    const std::vector<std::string> answers = withPrefix(r, "bestmove ");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].substr(0, 11), "bestmove e1");  // the lone white king moves
    // With moves the line is played from the start position: Black answers d2d4.
    EXPECT_TRUE(testing::isLegalMoveIn("startpos", {"d2d4"}, answers[1].substr(9))) << answers[1];
}

TEST_F(EngineEndToEnd, HelpWithAMoveThatCannotBePlayedChangesNothing) {
    const std::string fen = "4k3/8/8/8/8/8/8/R3K3 w - - 0 1";
    const EngineRun r = run("setoption name Skill Level value 0\nposition fen " + fen +
                            "\nhelp 7 e2e5\ngo\n");
    EXPECT_EQ(withPrefix(r, "info string error"),
              (std::vector<std::string>{"info string error: help: illegal move 'e2e5'"}));
    EXPECT_TRUE(withPrefix(r, "helpOut").empty());  // the error line is the whole answer
    // The search is on the FEN, not on the start position the help line's moves start from.
    const std::vector<std::string> answers = withPrefix(r, "bestmove ");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(testing::isLegalMoveIn(fen, {}, answers[0].substr(9))) << answers[0];
}

TEST_F(EngineEndToEnd, HelpWithoutMovesKeepsTheCastlingField) {
    // At Skill Level 0 White castles here when the right is given, so a help line that lost the
    // FEN's "-" (no castling) would let the king castle.
    const EngineRun r = run(
        "setoption name Skill Level value 0\n"
        "position fen 4k3/8/8/8/8/8/8/4K2R w K - 0 1\nhelp 99\ngo\n"
        "position fen 4k3/8/8/8/8/8/8/4K2R w - - 0 1\nhelp 99\ngo\n");
    const std::vector<std::string> answers = withPrefix(r, "bestmove ");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], "bestmove e1g1");
    EXPECT_NE(answers[1], "bestmove e1g1");
    EXPECT_TRUE(testing::isLegalMoveIn("4k3/8/8/8/8/8/8/4K2R w - - 0 1", {}, answers[1].substr(9)))
        << answers[1];
    EXPECT_TRUE(withPrefix(r, "info string error").empty());
}

TEST_F(EngineEndToEnd, HelpAndTranslateNameOnlyLegalMoves) {
    const EngineRun r = run(
        "help 25 e2e4 e7e5 d2d4 f8b4 b1c3 g8f6\n"
        "help 47 f2f3 e7e5 g2g4 d8h4\n"
        "help 47 e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 e1e2 e8e7 e2e1 e7e8\n"
        "help 47 d2d4 d7d5 b1c3 b8c6 c1f4 c8f5 d1d2 d8d7 g1f3 g8f6 e2e3 e7e6 f1e2 f8e7\n"
        "translate e4 e5 d4 Bb4+ Nc3 Nf6 Ne2 O-O\n");
    ASSERT_EQ(r.lines.size(), 5u);
    EXPECT_EQ(r.lines[0], "helpOut ");  // the knight on c3 is pinned
    EXPECT_EQ(r.lines[1], "helpOut ");  // the king is mated
    // The king has moved and come back: no castling, only e2 and f1.
    EXPECT_EQ(testing::sortedHelpReply(r.lines[2], 0), "helpOut 46,57");
    // Both castlings, king side first, then d1 and f1.
    EXPECT_EQ(testing::sortedHelpReply(r.lines[3], 2), "helpOut 67,27,37,57");
    EXPECT_EQ(r.lines[4], "translated e2e4 e7e5 d2d4 f8b4 b1c3 g8f6 g1e2 e8g8");
}

TEST_F(EngineEndToEnd, TranslateAndHelpAnswerOnOneLine) {
    const EngineRun r = run(
        "translate e4 e5 Nf3 Nc6 Bb5 a6\ntranslate d4 d5 c4 dxc4\nhelp 67\nhelp 60 e2e4 e7e5\n"
        "isready\n");
    ASSERT_EQ(r.lines.size(), 5u);
    EXPECT_EQ(r.lines[0], "translated e2e4 e7e5 g1f3 b8c6 f1b5 a7a6");
    EXPECT_EQ(r.lines[1], "translated d2d4 d7d5 c2c4 d5xc4");
    EXPECT_EQ(r.lines[2], "helpOut 55,75");
    EXPECT_EQ(r.lines[3].rfind("helpOut ", 0), 0u);
    for (const char* square : {"41", "52", "72"}) {  // e7, f6 and h6
        EXPECT_NE(r.lines[3].find(square), std::string::npos) << r.lines[3];
    }
    EXPECT_EQ(r.lines[4], "readyok");
}

TEST_F(EngineEndToEnd, GoAnswersFromStartAndFenPositions) {
    const EngineRun r = run(
        "setoption name Skill Level value 0\n"
        "position startpos moves e2e4 e7e5\ngo wtime 1000 btime 1000\n"
        "position fen rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2 moves g1f3\n"
        "go\n"
        "position fen 4k3/8/8/8/8/8/8/4K3 b\ngo\n"
        "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1\ngo\n");
    const std::vector<std::string> answers = withPrefix(r, "bestmove ");
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0].size(), 13u);  // "bestmove " and a four-character move
    EXPECT_EQ(answers[2].substr(9, 2), "e8");  // Black's king is the only piece to move
    EXPECT_EQ(answers[3], "bestmove 0000");
    EXPECT_TRUE(withPrefix(r, "info string error").empty());
}

// Where an en-passant capture is the side's only legal move, the search finds it at every Skill
// Level: the status line names a proposer and the move, and bestmove sends it. The double step
// comes as the FEN's en-passant field or as the last move of the position line; in the last two
// rows the pawn that stepped gives check.
TEST_F(EngineEndToEnd, AnEnPassantCaptureThatIsTheOnlyMoveIsFoundBySearch) {
    const struct {
        const char* position;
        const char* move;
    } cases[] = {
        {"position fen k7/2K5/2N5/8/3pP3/3P4/8/8 b - e3 0 1", "d4e3"},
        {"position fen 7K/r7/4k3/3pP3/8/8/8/6r1 w - d6 0 1", "e5d6"},
        {"position fen k7/2K5/2N5/8/3p4/3P4/4P3/8 w - - 0 1 moves e2e4", "d4e3"},
        {"position fen k3b3/8/8/5Pp1/7K/r7/8/6r1 w - g6 0 1", "f5g6"},
        {"position fen k3b3/6p1/8/5P2/7K/r7/8/6r1 b - - 0 1 moves g7g5", "f5g6"},
    };
    std::string input = "setoption name Max thinking time value 9999999\n";
    for (const int skillLevel : {0, 1, 2, 3}) {
        input += "setoption name Skill Level value " + std::to_string(skillLevel) + "\n";
        for (const auto& c : cases) {
            input += std::string(c.position) + "\ngo\n";
        }
    }
    const EngineRun r = run(input);
    std::vector<std::string> statusLines;
    std::vector<std::string> answers;
    for (std::size_t i = 1; i < r.lines.size(); ++i) {
        if (r.lines[i].rfind("bestmove ", 0) == 0) {
            statusLines.push_back(r.lines[i - 1]);
            answers.push_back(r.lines[i].substr(9));
        }
    }
    const std::size_t rows = std::size(cases);
    ASSERT_EQ(answers.size(), 4 * rows);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const auto& c = cases[i % rows];
        SCOPED_TRACE("Skill Level " + std::to_string(i / rows) + ", " + c.position);
        // "name move level weight milliseconds"; the move may carry the capture mark.
        const std::vector<std::string> fields = testing::words(statusLines[i]);
        ASSERT_GE(fields.size(), 5u) << statusLines[i];
        std::string plain = fields[fields.size() - 4];
        plain.erase(std::remove(plain.begin(), plain.end(), 'x'), plain.end());
        EXPECT_EQ(plain, c.move) << statusLines[i];
        EXPECT_NE(statusLines[i].front(), ' ') << statusLines[i];  // a proposer is named
        EXPECT_EQ(answers[i], c.move);
    }
    EXPECT_TRUE(withPrefix(r, "info string error").empty());
}

TEST_F(EngineEndToEnd, GameFileModeSearchesTheSamePositionRepeatedly) {
    writeFile("game1.txt", "e2e4  e7e5\r\n\tg1f3\n");
    const EngineRun r = run("", {home_ + "/game1.txt", "0", "3000", "3", "ignored"});
    EXPECT_EQ(withPrefix(r, "bestmove ").size(), 3u);
    EXPECT_EQ(r.exitCode, 0);

    const EngineRun bad = run("", {home_ + "/game1.txt", "zero", "3000", "1", "ignored"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.stderrText.find("usage"), std::string::npos);
    EXPECT_TRUE(bad.lines.empty());
    EXPECT_EQ(run("", {"a", "b", "x1", "1"}).exitCode, 2);
    // Two or three arguments: UCI mode, the arguments unread.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"x", "y"}, std::vector<std::string>{"x", "y", "z"}}) {
        const EngineRun uci = run("isready\n", arguments);
        EXPECT_EQ(uci.lines, (std::vector<std::string>{"readyok"}));
        EXPECT_EQ(uci.exitCode, 0);
    }
}

TEST_F(EngineEndToEnd, TestSuiteModeRunsEachLine) {
    writeFile("game1.txt", "e2e4 e7e5");
    writeFile("suite.txt", home_ + "/game1.txt 2 3000 1 g1f3\r\n" +
                               home_ + "/game1.txt two 3000 1 g1f3\n\n");
    const EngineRun full = run("", {home_ + "/suite.txt"});
    // The search's status lines left out.
    EngineRun r;
    for (const std::string& line : full.lines) {
        if (line.rfind("starting", 0) == 0 || line.rfind("bestmove", 0) == 0 ||
            line.rfind("info string error", 0) == 0) {
            r.lines.push_back(line);
        }
    }
    ASSERT_EQ(r.lines.size(), 4u);
    EXPECT_EQ(r.lines[0], "starting test for " + home_ + "/game1.txt expected move g1f3");
    EXPECT_EQ(r.lines[1].rfind("bestmove ", 0), 0u);
    EXPECT_EQ(r.lines[2].rfind("info string error: ", 0), 0u);  // "two" is no number
    EXPECT_EQ(r.lines[3].rfind("bestmove ", 0), 0u);            // the empty line repeats
    EXPECT_EQ(full.exitCode, 2);  // the line with "two" was not run
}

TEST_F(EngineEndToEnd, SelfPlayModePlaysMovesAndLogsResults) {
    testing::EngineSession session({"ignored", home_ + "/results.txt", "0.5", "0.9"}, home_);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(session.readUntil("bestmove ", 60000), "") << "search " << i;
    }
    const EngineRun bad = run("", {"ignored", home_ + "/results.txt", "x", "0.9"});
    EXPECT_EQ(bad.exitCode, 2);
}

}  // namespace
}  // namespace com::brenod::quillmarch
