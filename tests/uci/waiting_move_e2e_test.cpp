// Through the engine's standard streams: at the low Skill Levels the waiting move plays a quiet
// move that leaves the opponent no legal move while its king is attacked, a mate.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "uci/engine_process.h"

namespace com::brenod::quillmarch {
namespace {

using testing::EngineRun;
using testing::runEngine;

class WaitingMoveEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override { home_ = testing::makeTempFolder(); }
    void TearDown() override { std::filesystem::remove_all(home_); }

    std::string home_;
};

TEST_F(WaitingMoveEndToEnd, PlaysTheMateThatLeavesNoLegalReply) {
    // Rc1 mates: the white king's every step is into check.
    const std::string position = "position fen 2r3n1/8/k7/p4p2/8/8/1q6/b6K b - - 9 47";
    for (const int skillLevel : {0, 1}) {
        SCOPED_TRACE("Skill Level " + std::to_string(skillLevel));
        const EngineRun r = runEngine({},
                                      "uci\nsetoption name Skill Level value " +
                                          std::to_string(skillLevel) + "\n" + position + "\ngo\n",
                                      home_);
        EXPECT_EQ(r.exitCode, 0);
        std::string status;
        std::string bestMove;
        for (const std::string& line : r.lines) {
            if (line.rfind("bestmove ", 0) == 0) {
                bestMove = line.substr(9);
                break;
            }
            if (line.rfind("info", 0) != 0) {
                status = line;
            }
        }
        EXPECT_EQ(bestMove, "c8c1") << status;
        EXPECT_EQ(status.rfind("setPiecesNextMoveCaptured c8c1 ", 0), 0u) << status;
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
