// The engine driven through its standard streams: at Skill Level 2 it takes a queen left
// undefended and answers a threat to its own queen; at the low levels a rook that came back to
// a corner does not castle, and a king whose only moves are captures still gets a move from
// the quiet-move fallback, and the waiting move plays a quiet move that mates.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "uci/engine_process.h"
#include "uci/uci_test_support.h"

namespace com::brenod::quillmarch {
namespace {

using testing::EngineRun;
using testing::runEngine;

class StepsEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override { home_ = testing::makeTempFolder(); }
    void TearDown() override { std::filesystem::remove_all(home_); }

    // The move of the "bestmove" line the engine sends for the position command.
    std::string bestMoveFor(const std::string& position) {
        const EngineRun r =
            runEngine({}, "uci\nsetoption name Skill Level value 2\n" + position + "\ngo\n", home_);
        EXPECT_EQ(r.stderrText.find("Sanitizer"), std::string::npos) << r.stderrText;
        EXPECT_EQ(r.stderrText.find("runtime error:"), std::string::npos) << r.stderrText;
        for (const std::string& line : r.lines) {
            if (line.rfind("bestmove ", 0) == 0) {
                return line.substr(9);
            }
        }
        ADD_FAILURE() << "no bestmove for " << position;
        return "";
    }

    // The answer to one "go": the status line before "bestmove" (its proposer and move), the
    // move sent, the default log of the run and the engine's exit code.
    struct Answer {
        std::string status;
        std::string bestMove;
        std::string log;
        int exitCode = -1;
    };

    Answer answerFor(const std::string& position, int skillLevel) {
        std::filesystem::create_directories(home_ + "/Documents");
        const EngineRun r = runEngine({},
                                      "uci\nsetoption name Skill Level value " +
                                          std::to_string(skillLevel) + "\n" + position + "\ngo\n",
                                      home_);
        EXPECT_EQ(r.stderrText.find("runtime error:"), std::string::npos) << r.stderrText;
        Answer answer;
        answer.exitCode = r.exitCode;
        for (const std::string& line : r.lines) {
            if (line.rfind("bestmove ", 0) == 0) {
                answer.bestMove = line.substr(9);
                break;
            }
            if (line.rfind("info", 0) != 0) {
                answer.status = line;
            }
        }
        std::ifstream in(home_ + "/Documents/uci.log");
        std::ostringstream text;
        text << in.rdbuf();
        answer.log = text.str();
        return answer;
    }

    std::string home_;
};

TEST_F(StepsEndToEnd, TakesAnUndefendedQueen) {
    const struct {
        const char* position;
        const char* move;
    } cases[] = {
        {"position startpos moves e2e4 e7e5 g1f3 d8h4", "f3h4"},
        {"position fen rnbqkb1r/pppp1ppp/5n2/4p2Q/4P3/8/PPPP1PPP/RNB1KBNR b KQkq - 2 3", "f6h5"},
        {"position fen 4k3/8/8/3q4/8/8/8/3QK3 w - - 0 1", "d1d5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bestMoveFor(c.position), c.move) << c.position;
    }
}

TEST_F(StepsEndToEnd, AnswersAThreatToItsQueen) {
    const struct {
        const char* position;
        const char* queenSquare;
        const char* losingSquare;  // taking the attacker there would lose the queen
    } cases[] = {
        // The g6 pawn attacks the queen on h5.
        {"position startpos moves e2e4 e7e5 d1h5 g7g6", "h5", "g6"},
        // The c1 bishop attacks the black queen on g5; the bishop is defended.
        {"position fen rnb1kbnr/pppp1ppp/8/4p1q1/4P3/3P4/PPP2PPP/RNBQKBNR b KQkq - 0 3", "g5",
         "c1"},
    };
    for (const auto& c : cases) {
        const std::string move = bestMoveFor(c.position);
        EXPECT_EQ(move.substr(0, 2), c.queenSquare) << c.position << ": " << move;
        EXPECT_NE(move.substr(2, 2), c.losingSquare) << c.position << ": " << move;
    }
}

TEST_F(StepsEndToEnd, ARookBackOnACornerDoesNotCastle) {
    // Black takes the h1 rook; the a1 rook walks over a3 and h3 to h1 and takes back. The K right
    // of the FEN belongs to a rook that is gone, so White has no castling left.
    const std::string fen = "2k5/8/8/8/8/8/7r/R3KB1R b KQ - 0 1";
    const std::vector<std::string> moves = {"h2h1", "a1a3", "c8b8", "a3h3", "b8c8",
                                            "h3h1", "c8b8", "f1d3", "b8c8"};
    std::string position = "position fen " + fen + " moves";
    for (const std::string& move : moves) {
        position += " " + move;
    }
    for (const int skillLevel : {0, 1}) {
        SCOPED_TRACE("Skill Level " + std::to_string(skillLevel));
        const Answer answer = answerFor(position, skillLevel);
        EXPECT_EQ(answer.status.rfind("O-O", 0), std::string::npos) << answer.status;
        EXPECT_NE(answer.bestMove, "e1g1");
        EXPECT_TRUE(testing::isLegalMoveIn(fen, moves, answer.bestMove)) << answer.bestMove;
        // The pipeline's own answer went out, not the gate's replacement.
        EXPECT_NE(answer.status.find(" " + answer.bestMove + " "), std::string::npos)
            << answer.status << " / " << answer.bestMove;
        EXPECT_EQ(answer.log.find("bestmove replaced"), std::string::npos) << answer.log;
    }
}

TEST_F(StepsEndToEnd, AKingThatCanOnlyCaptureGetsTheFallbacksCapture) {
    // Every free square of the lone b4 king is attacked; the rooks on a5 and c3 are undefended.
    const Answer answer = answerFor("position fen 8/4K3/8/R2P4/1k3B2/2R5/8/8 b - - 0 1", 0);
    // Name, move, level and weight; the elapsed time closes the line.
    EXPECT_EQ(answer.status.rfind("pieceMove capture no check b4a5 0 0.006 ", 0), 0u)
        << answer.status;
    EXPECT_EQ(answer.bestMove, "b4a5");
    EXPECT_EQ(answer.log.find("bestmove replaced"), std::string::npos) << answer.log;
}

TEST_F(StepsEndToEnd, TheWaitingMovePlaysTheMateThatLeavesNoLegalReply) {
    // Rc1 mates: the white king's every step is into check.
    const std::string position = "position fen 2r3n1/8/k7/p4p2/8/8/1q6/b6K b - - 9 47";
    for (const int skillLevel : {0, 1}) {
        SCOPED_TRACE("Skill Level " + std::to_string(skillLevel));
        const Answer answer = answerFor(position, skillLevel);
        EXPECT_EQ(answer.exitCode, 0);
        EXPECT_EQ(answer.bestMove, "c8c1") << answer.status;
        EXPECT_EQ(answer.status.rfind("setPiecesNextMoveCaptured c8c1 ", 0), 0u) << answer.status;
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
