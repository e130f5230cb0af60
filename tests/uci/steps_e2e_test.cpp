// The engine at Skill Level 2, driven through its standard streams: it takes a queen left
// undefended and answers a threat to its own queen.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "uci/engine_process.h"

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

}  // namespace
}  // namespace com::brenod::quillmarch
