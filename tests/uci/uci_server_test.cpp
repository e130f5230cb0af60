// The front end's commands driven in-process, line by line, with the logs in a temporary home.

#include "uci/uci_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "uci/engine_process.h"
#include "uci/help_reply.h"
#include "uci/paths.h"

namespace com::brenod::quillmarch {
namespace {

class UciServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = testing::makeTempFolder();
        std::filesystem::create_directories(home_ + "/Documents");
        std::filesystem::create_directories(home_ + "/quillmarch");
        saved_ = std::getenv("HOME") ? std::getenv("HOME") : "";
        setenv("HOME", home_.c_str(), 1);
        unsetenv("USERPROFILE");
        server_.logPath = mapForeignHomePath("/home/dormund/Documents/uci.log");
    }
    void TearDown() override {
        setenv("HOME", saved_.c_str(), 1);
        std::filesystem::remove_all(home_);
    }
    // The output of the lines, each handled in turn.
    std::string feed(const std::string& lines) {
        std::istringstream in(lines);
        std::ostringstream out;
        server_.commandLoop(in, out);
        return out.str();
    }
    std::string fileText(const std::string& name) const {
        std::ifstream in(home_ + "/" + name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string home_;
    std::string saved_;
    UCIServer server_;
};

TEST(ForeignHomePath, MovesOtherUsersFoldersIntoTheCurrentHome) {
    const std::string saved = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", "/tmp/me", 1);
    unsetenv("USERPROFILE");
    EXPECT_EQ(mapForeignHomePath("/home/dormund/Documents/uci.log"), "/tmp/me/Documents/uci.log");
    EXPECT_EQ(mapForeignHomePath("c:\\Users\\Aldervine\\help2.txt"), "/tmp/me/help2.txt");
    EXPECT_EQ(mapForeignHomePath("C:/users/x/a\\b.txt"), "/tmp/me/a/b.txt");
    EXPECT_EQ(mapForeignHomePath("/Users/someone/log.txt"), "/tmp/me/log.txt");
    // Not inside a user's folder: unchanged.
    for (const char* other : {"/var/log/x.log", "/home/dormund", "/homework/a/b", "results.txt",
                              "d:\\data\\x.txt"}) {
        EXPECT_EQ(mapForeignHomePath(other), other);
    }
    setenv("USERPROFILE", "/tmp/profile/", 1);
    EXPECT_EQ(mapForeignHomePath("/home/dormund/Documents/uci.log"),
              "/tmp/profile/Documents/uci.log");
    unsetenv("USERPROFILE");
    setenv("HOME", saved.c_str(), 1);
}

TEST(ReadLine, DropsOneTrailingCarriageReturn) {
    std::istringstream in("isready\r\nuci\n\r\nlast\r");
    std::string line;
    std::vector<std::string> lines;
    while (readLine(in, line)) {
        lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"isready", "uci", "", "last"}));
}

TEST_F(UciServerTest, SetOptionKeepsTheOptionOnABadValue) {
    struct Case {
        const char* line;
        int skill;
        int time;
        int opening;
        bool error;
    };
    const Case cases[] = {
        {"setoption name Skill Level value 2", 2, 5000, 5, false},
        {"setoption name Skill Level value 7", 3, 5000, 5, false},
        {"setoption name Skill Level value -1", 3, 5000, 5, false},
        {"setoption name Max thinking time value 999", 3, 5000, 5, false},
        {"setoption name Max thinking time value 9999999", 3, 9999999, 5, false},
        {"setoption name Opening type value 9", 3, 5000, 9, false},
        // GUIs read the name "Opening type" as "Opening" ("type" is a keyword there).
        {"setoption name Opening value 2", 3, 5000, 2, false},
        {"setoption name Opening value", 1, 5000, 5, true},
        {"setoption name Openings value 2", 1, 5000, 5, true},
        {"setoption name Hash value 16", 1, 5000, 5, true},
        {"setoption name Skill value 2", 1, 5000, 5, true},
        {"setoption", 1, 5000, 5, true},
        {"setoption name Skill Level value", 1, 5000, 5, true},
        {"setoption name Skill Level", 1, 5000, 5, true},
        {"setoption name Skill Level value two", 1, 5000, 5, true},
        {"setoption name Max thinking time value 99999999999", 1, 5000, 5, true},
        // Names are read word by word, without case and whatever the blanks between words.
        {"setoption name  Skill  Level value 1", 1, 5000, 5, false},
        {"setoption name skill level value 2", 2, 5000, 5, false},
        {"setoption name SKILL\tLevel value 0", 0, 5000, 5, false},
        {"setoption name max   THINKING time value 2000", 3, 2000, 5, false},
        {"setoption name Max thinking value 3000", 3, 3000, 5, false},
        {"setoption name opening TYPE value 4", 3, 5000, 4, false},
        {"setoption name  OPENING  value 3", 3, 5000, 3, false},
        {"setoption name SkillLevel value 2", 1, 5000, 5, true},
        {"setoption name Level Skill value 2", 1, 5000, 5, true},
        {"setoption name Skill Level extra value 2", 1, 5000, 5, true},
        {"setoption name Opening types value 2", 1, 5000, 5, true},
        {"setoption name Max value 2000", 1, 5000, 5, true},
    };
    for (const Case& c : cases) {
        server_.skillLevel = c.error ? 1 : 3;
        server_.maxThinkingTime = 5000;
        server_.openingType = 5;
        const std::string out = feed(std::string(c.line) + "\nisready\n");
        EXPECT_EQ(server_.skillLevel, c.skill) << c.line;
        EXPECT_EQ(server_.maxThinkingTime, c.time) << c.line;
        EXPECT_EQ(server_.openingType, c.opening) << c.line;
        EXPECT_EQ(out.find("info string error") != std::string::npos, c.error) << out;
        EXPECT_NE(out.find("readyok\n"), std::string::npos) << c.line;
    }
}

TEST_F(UciServerTest, PositionLinesReplaceTheWholePosition) {
    feed("position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 moves e1e2\n");
    EXPECT_EQ(server_.fenPlacement, "4k3/8/8/8/8/8/8/4K3");
    EXPECT_EQ(server_.moveList, (std::vector<std::string>{"e1e2"}));
    feed("position startpos moves e2e4\n");
    EXPECT_EQ(server_.fenPlacement, "");
    EXPECT_EQ(server_.moveList, (std::vector<std::string>{"e2e4"}));
    feed("position startpos\n");
    EXPECT_TRUE(server_.moveList.empty());

    // A bad FEN keeps the previous position and reports one line.
    feed("position startpos moves e2e4 e7e5\n");
    const std::string out = feed("position fen 4k3/8/8/8/8/8/8/4K4 w\nisready\n");
    EXPECT_EQ(out.substr(0, out.find('\n')).rfind("info string error: invalid FEN", 0), 0u);
    EXPECT_EQ(server_.moveList, (std::vector<std::string>{"e2e4", "e7e5"}));
    EXPECT_EQ(server_.fenPlacement, "");

    // A move that cannot be played refuses the whole line: one error line, and the position
    // held before stays, the moves in front of the bad one included.
    const std::string illegal = feed("position startpos moves g1f3 e7e5 e1e3 g1f3\n");
    EXPECT_EQ(illegal, "info string error: illegal move 'e1e3'\n");
    EXPECT_EQ(server_.moveList, (std::vector<std::string>{"e2e4", "e7e5"}));
    // The null move is no move: it stops the replay like any unreadable text.
    const std::string null = feed("position startpos moves g1f3 0000 e7e5\n");
    EXPECT_EQ(null, "info string error: unknown move text '0000'\n");
    EXPECT_EQ(server_.moveList, (std::vector<std::string>{"e2e4", "e7e5"}));

    // A held FEN with its fields survives a refused line of either kind.
    feed("position fen r3k3/8/8/3pP3/8/8/8/4K2R w Kq d6 0 1 moves e1f1\n");
    const std::vector<std::string> held{"e1f1"};
    for (const char* line : {"position startpos moves e2e4 zz9", "position startpos moves e2e5",
                             "position fen r3k3/8/8/8/8/8/8/4K2R w K - 0 1 moves a8a1 e1e2",
                             "position fen 8/8/8/8/8/8/8/8 w"}) {
        const std::string out = feed(std::string(line) + "\n");
        EXPECT_EQ(out.rfind("info string error: ", 0), 0u) << line << ": " << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << line << ": " << out;
        EXPECT_EQ(server_.fenPlacement, "r3k3/8/8/3pP3/8/8/8/4K2R") << line;
        EXPECT_EQ(server_.sideToMove, "w") << line;
        EXPECT_EQ(server_.fenCastling, "Kq") << line;
        EXPECT_EQ(server_.fenEnPassant, "d6") << line;
        EXPECT_EQ(server_.moveList, held) << line;
    }
}

TEST_F(UciServerTest, GoAnswersALegalMoveForTheSideToMove) {
    const std::string out =
        feed("setoption name Skill Level value 0\n"
             "position fen 4k3/8/8/8/8/8/8/4K2R b K - 0 1\ngo\n"
             "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1\ngo\n");
    std::vector<std::string> answers;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("bestmove ", 0) == 0) {
            answers.push_back(line.substr(9));
        }
    }
    ASSERT_EQ(answers.size(), 2u) << out;
    // Black's king moves from e8; in the second position Black is stalemated.
    EXPECT_EQ(answers[0].substr(0, 2), "e8") << out;
    EXPECT_EQ(answers[1], "0000");
    EXPECT_FALSE(server_.engineIsWhite);
}

TEST_F(UciServerTest, TranslateWritesCoordinateMoves) {
    const std::string orientationName = "UCI";
    struct Case {
        const char* moves;
        const char* expected;
        const char* unread;  // the token that ended the translation; "" when none did
    };
    const char* promotionLine = "a4 b5 axb5 a6 bxa6 Bb7 axb7 Nc6 ";
    const std::string promoted = "a2a4 b7b5 a4xb5 a7a6 b5xa6 c8b7 a6xb7 b8c6 ";
    const std::string promotions[][2] = {
        {"bxa8=Q", "b7xa8q"},
        {"bxa8Q+", "b7xa8q"},
        {"bxa8=R", "b7xa8r"},
        // The knight that the promotion makes moves on as a knight.
        {"bxa8=N e6 Nb6", "b7xa8n e7e6 a8b6"},
        {"b7xa8n e6 Nb6", "b7xa8n e7e6 a8b6"},
    };
    for (const auto& promotion : promotions) {
        std::string unread;
        EXPECT_EQ(
            server_.translateMoves(promotionLine + promotion[0], orientationName, true, &unread),
            promoted + promotion[1])
            << promotion[0];
        EXPECT_EQ(unread, "") << promotion[0];
    }
    const Case cases[] = {
        {"e4 e5 Nf3 Nc6 Bb5 a6", "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6", ""},
        {"d4 d5 c4 dxc4", "d2d4 d7d5 c2c4 d5xc4", ""},
        {"e4 e5 Nf3 Nf6 Bc4 Bc5 O-O O-O", "e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 e1g1 e8g8", ""},
        // Both knights reach e2; the one on c3 is pinned, so the one on g1 moves.
        {"e4 e5 d4 Bb4+ Nc3 Nf6 Ne2 O-O", "e2e4 e7e5 d2d4 f8b4 b1c3 g8f6 g1e2 e8g8", ""},
        {"e4 e5 d4 Bb4+ Nd2 Nf6 Nf3", "e2e4 e7e5 d2d4 f8b4 b1d2 g8f6 g1f3", ""},
        {"e2e4 Nf6", "e2e4 g8f6", ""},
        // Check, mate and annotation marks are dropped before the token is read.
        {"e4 e5 Qh5 Nc6 Bc4 Nf6 Qxf7#", "e2e4 e7e5 d1h5 b8c6 f1c4 g8f6 h5xf7", ""},
        {"e4! e5?! Nf3!! Nc6?? Bb5+", "e2e4 e7e5 g1f3 b8c6 f1b5", ""},
        // A check mark keeps the castling on its side.
        {"e4 e5 Nf3 Nf6 Bc4 Bc5 O-O+", "e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 e1g1", ""},
        {"d4 d5 Nc3 Nc6 Bf4 Bf5 Qd2 Qd7 O-O-O+", "d2d4 d7d5 b1c3 b8c6 c1f4 c8f5 d1d2 d8d7 e1c1",
         ""},
        // A token that cannot be read or played stops the translation there.
        {"e4 e5 Nd4 Nc6", "e2e4 e7e5", "Nd4"},
        {"e4 zz e4", "e2e4", "zz"},
        {"e4 e5 Qh9", "e2e4 e7e5", "Qh9"},
        {"e4 0000", "e2e4", "0000"},
        {"Nf3=Q", "", "Nf3=Q"},  // only a pawn reaching the last row promotes
        {"e4=Q", "", "e4=Q"},
        {"e5", "", "e5"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        std::string unread;
        EXPECT_EQ(server_.translateMoves(c.moves, orientationName, true, &unread), c.expected)
            << c.moves;
        EXPECT_EQ(unread, c.unread) << c.moves;
    }
    EXPECT_EQ(feed("translate\n"), "translated \n");
    EXPECT_EQ(feed("translate e4 e5\n"), "translated e2e4 e7e5\n");
}

// A translate line with a token that cannot be read or played gets one error line naming the
// token and no "translated" line, not even for the moves before it; the next line is answered.
TEST_F(UciServerTest, TranslateWithABadMoveGetsItsErrorLineAlone) {
    const struct {
        const char* moves;
        const char* token;
    } cases[] = {
        {"zz", "zz"},              // no move at all
        {"e8=Q", "e8=Q"},          // no pawn reaches e8
        {"e4=Q", "e4=Q"},          // a promotion short of the last row
        {"Nf3=Q", "Nf3=Q"},        // only a pawn promotes
        {"e5", "e5"},              // no pawn reaches e5 in one move
        {"e4 e5 Qh9 Nc6", "Qh9"},  // moves before the bad one are not answered either
        {"e4 e5 Nd4 Nc6", "Nd4"},  // no knight reaches d4
        {"e4 0000", "0000"},       // the null move is no move of a game
    };
    for (const auto& c : cases) {
        EXPECT_EQ(feed(std::string("translate ") + c.moves + "\ntranslate e4\n"),
                  std::string("info string error: translate: cannot read move '") + c.token +
                      "'\ntranslated e2e4\n")
            << c.moves;
    }
}

TEST_F(UciServerTest, HelpListsTheTargetsOfThePieceOnTheSquare) {
    EXPECT_EQ(server_.helpCommand("help 67"), "helpOut 55,75");
    EXPECT_EQ(server_.helpCommand("help 7 e2e4"), "helpOut ");
    const std::string knight = server_.helpCommand("help 60 e2e4 e7e5");
    EXPECT_EQ(knight.rfind("helpOut ", 0), 0u);
    for (const char* square : {"41", "52", "72"}) {
        EXPECT_NE(knight.find(square), std::string::npos) << knight;
    }
    EXPECT_EQ(server_.moveList, (std::vector<std::string>{"e2e4", "e7e5"}));
    // Both kings name their castling square first: g1 (67) and g8 (60).
    EXPECT_EQ(server_.helpCommand("help 47 e2e4 e7e5 g1f3 g8f6 f1c4 f8c5").rfind("helpOut 67,", 0),
              0u);
    EXPECT_EQ(
        server_.helpCommand("help 40 e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 b1c3").rfind("helpOut 60,", 0),
        0u);
    // Only legal targets, castlings first (king side, then queen side), then the quiet
    // moves and the captures. The pieces' own searches draw their direction order, so the
    // squares after the first `ordered` ones are compared in ascending order.
    struct Case {
        const char* line;
        std::size_t ordered;
        const char* reply;
    };
    const Case cases[] = {
        // The knight on c3 is pinned to its king by the bishop on b4.
        {"help 25 e2e4 e7e5 d2d4 f8b4 b1c3 g8f6", 0, "helpOut "},
        // White is mated: its king has no square, f2 included.
        {"help 47 f2f3 e7e5 g2g4 d8h4", 0, "helpOut "},
        // Both castlings are open to White's king.
        {"help 47 d2d4 d7d5 b1c3 b8c6 c1f4 c8f5 d1d2 d8d7 g1f3 g8f6 e2e3 e7e6 f1e2 f8e7", 2,
         "helpOut 67,27,37,57"},
        // Kings that went to the next rank and came back have lost their castlings.
        {"help 47 e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 e1e2 e8e7 e2e1 e7e8", 0, "helpOut 46,57"},
        {"help 40 e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 e1e2 e8e7 e2e1 e7e8 b1c3", 0, "helpOut 41,50"},
        // In check from the bishop on b4 the pawn on c2 may only block on c3.
        {"help 26 e2e4 e7e5 d2d4 f8b4", 0, "helpOut 25"},
        // A capture stays listed when it is legal (the pawn takes on d5), after the step.
        {"help 44 e2e4 d7d5", 1, "helpOut 43,33"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(testing::sortedHelpReply(server_.helpCommand(c.line), c.ordered), c.reply)
            << c.line;
    }

    // Malformed lines answer with what could be done.
    for (const char* line : {"help", "help ", "help xx", "help 33", "help 99 e2e4"}) {
        EXPECT_EQ(server_.helpCommand(line), "helpOut ") << line;
    }
    // A move that cannot be played refuses the line: no squares, and the reason is given.
    std::string error;
    EXPECT_NE(server_.helpCommand("help 46"), "helpOut ");  // the pawn on e2 has squares
    EXPECT_EQ(server_.helpCommand("help 46 e2e5 e7e5", &error), "helpOut ");
    EXPECT_EQ(error, "help: illegal move 'e2e5'");
    // A help line without moves empties the move list and keeps a held FEN; a line with moves
    // plays them from the start position, so the FEN goes.
    feed("position fen 4k3/8/8/8/8/8/3P4/4K3 w - - 0 1 moves e1f1\n");
    EXPECT_EQ(feed("help 99\n"), "helpOut \n");
    EXPECT_EQ(server_.fenPlacement, "4k3/8/8/8/8/8/3P4/4K3");
    EXPECT_EQ(server_.sideToMove, "w");
    EXPECT_TRUE(server_.moveList.empty());
    feed("help 99 e2e4\n");
    EXPECT_EQ(server_.fenPlacement, "");
    EXPECT_EQ(server_.moveList, (std::vector<std::string>{"e2e4"}));

    const std::string log = fileText("help2.txt");
    EXPECT_NE(log.find(home_ + "/help2.txthelp 67\n"), std::string::npos) << log;
    EXPECT_NE(log.find("moves size0\n"), std::string::npos);
    EXPECT_NE(log.find("subcommand 67\n"), std::string::npos);
    EXPECT_NE(log.find("resulthelpOut 55,75\n"), std::string::npos);
}

TEST_F(UciServerTest, HelpKeepsTheHeldFenFieldsOrRefusesTheWholeLine) {
    feed("position fen r3k3/8/8/3pP3/8/8/8/4K2R w Kq d6 0 1 moves e1f1\n");
    const auto expectHeld = [&](const std::vector<std::string>& moves, const std::string& line) {
        EXPECT_EQ(server_.fenPlacement, "r3k3/8/8/3pP3/8/8/8/4K2R") << line;
        EXPECT_EQ(server_.sideToMove, "w") << line;
        EXPECT_EQ(server_.fenCastling, "Kq") << line;
        EXPECT_EQ(server_.fenEnPassant, "d6") << line;
        EXPECT_EQ(server_.moveList, moves) << line;
    };
    // A move that cannot be played: the error line alone, and the held
    // position stays whole, its moves and fields included.
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"help 7 e2e5", "illegal move 'e2e5'"},
        {"help 47 e2e4 e7e5 e1e3 e8e7", "illegal move 'e1e3'"},
        {"help 46 e2e4 e2e4", "no piece on the from square of 'e2e4'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(feed(std::string(c.line) + "\n"),
                  std::string("info string error: help: ") + c.error + "\n");
        expectHeld({"e1f1"}, c.line);
    }
    // Without moves the line empties the move list and keeps the FEN with its fields.
    EXPECT_EQ(feed("help 99\n"), "helpOut \n");
    expectHeld({}, "help 99");
}

}  // namespace
}  // namespace com::brenod::quillmarch
