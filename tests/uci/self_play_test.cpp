// The engine plays itself through the UCI dialogue; every move it sends must be legal in the
// position it was given, as the engine library's own legal-move list says.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "uci/engine_process.h"
#include "uci/uci_test_support.h"

namespace com::brenod::quillmarch {
namespace {

constexpr int kPlies = 16;

struct SelfPlayCase {
    int skill;
    int thinkingMs;   // 0: the option is not sent
    const char* fen;  // "startpos" or a full FEN
    const char* name;
};

void PrintTo(const SelfPlayCase& game, std::ostream* out) { *out << game.name; }

// Plays kPlies plies (or until the side to move has no move) and checks each answer.
void playItself(const SelfPlayCase& game, const std::string& home) {
    testing::EngineSession engine({}, home);
    engine.send("uci");
    ASSERT_NE(engine.readUntil("uciok", 10000), "");
    engine.send("setoption name Skill Level value " + std::to_string(game.skill));
    if (game.thinkingMs > 0) {
        engine.send("setoption name Max thinking time value " + std::to_string(game.thinkingMs));
    }
    engine.send("ucinewgame");
    const std::string start = std::string(game.fen) == "startpos"
                                  ? std::string("position startpos")
                                  : std::string("position fen ") + game.fen;
    std::vector<std::string> moves;
    for (int ply = 0; ply < kPlies; ++ply) {
        std::string line = start;
        if (!moves.empty()) {
            line += " moves";
            for (const std::string& move : moves) {
                line += " " + move;
            }
        }
        engine.send(line);
        engine.send("go");
        const std::string answer = engine.readUntil("bestmove ", 60000);
        ASSERT_NE(answer, "") << game.fen << " ply " << ply << " (timed out: "
                              << engine.timedOut << ")";
        const std::string move = answer.substr(9);

        testing::UciPosition position = testing::uciPosition(game.fen, moves);
        ASSERT_EQ(position.replay.error, "") << line;
        const std::vector<std::string> legal = testing::legalMovesOf(position);
        if (legal.empty()) {
            EXPECT_EQ(move, "0000") << line;
            break;
        }
        EXPECT_NE(std::find(legal.begin(), legal.end(), move), legal.end())
            << "skill " << game.skill << ", " << line << ": illegal answer '" << move << "'";
        if (std::find(legal.begin(), legal.end(), move) == legal.end()) {
            break;
        }
        moves.push_back(move);
    }
    engine.send("isready");
    EXPECT_NE(engine.readUntil("readyok", 10000), "");
    engine.closeInput();
    EXPECT_EQ(engine.waitExit(10000), 0);
    const std::string errors = engine.stderrText();
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error:"), std::string::npos) << errors;
}

class EngineSelfPlay : public ::testing::TestWithParam<SelfPlayCase> {
protected:
    void SetUp() override {
        home_ = testing::makeTempFolder();
        std::filesystem::create_directories(home_ + "/quillmarch");
    }
    void TearDown() override { std::filesystem::remove_all(home_); }
    std::string home_;
};

TEST_P(EngineSelfPlay, EveryMoveSentIsLegal) { playItself(GetParam(), home_); }

const char* kKiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
const char* kPromotion = "8/1P5k/8/8/8/8/6p1/K7 w - - 0 1";
const char* kEnPassant = "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3";

INSTANTIATE_TEST_SUITE_P(
    SkillLevels, EngineSelfPlay,
    ::testing::Values(SelfPlayCase{0, 0, "startpos", "Skill0Start"},
                      SelfPlayCase{1, 0, "startpos", "Skill1Start"},
                      SelfPlayCase{2, 0, "startpos", "Skill2Start"},
                      SelfPlayCase{3, 1000, "startpos", "Skill3Start"},
                      SelfPlayCase{0, 0, kKiwipete, "Skill0Kiwipete"},
                      SelfPlayCase{2, 0, kPromotion, "Skill2Promotion"},
                      SelfPlayCase{1, 0, kEnPassant, "Skill1EnPassant"},
                      SelfPlayCase{3, 1000, kKiwipete, "Skill3Kiwipete"}),
    [](const ::testing::TestParamInfo<SelfPlayCase>& info) { return info.param.name; });

// The self-play mode's two numbers are decimal fractions: anything else ends the engine with the
// usage line before a game starts. (A valid run is the loop's own tests' business: from the
// command line it plays about 201 games, as the period counter grows at every Black search of
// game 201 and ends the loop at ten.)
TEST(SelfPlayArguments, ANumberThatIsNoDecimalFractionGivesTheUsageLineAndExitsWith2) {
    const std::string home = testing::makeTempFolder();
    std::filesystem::create_directories(home + "/quillmarch");
    const std::string results = home + "/results.txt";
    const struct {
        std::string first;
        std::string second;
        std::string problem;
    } cases[] = {
        {"0.5x", "0.9", "invalid stod argument"},
        {"0.5", "0.9x", "invalid stod argument"},
        {"1e3", "0.9", "invalid stod argument"},
        {"0.5", "1E-1", "invalid stod argument"},
        {"0x1p-1", "0.9", "invalid stod argument"},
        {"inf", "0.9", "invalid stod argument"},
        {"0.5", "nan", "invalid stod argument"},
        {"", "0.9", "invalid stod argument"},
        {"0.5", ".", "invalid stod argument"},
        {"0,5", "0.9", "invalid stod argument"},
        {std::string(400, '9'), "0.9", "stod argument out of range"},
    };
    for (const auto& c : cases) {
        const testing::EngineRun r =
            testing::runEngine({"ignored", results, c.first, c.second}, "", home);
        EXPECT_TRUE(r.lines.empty()) << c.first << " " << c.second;
        EXPECT_EQ(r.stderrText.rfind("usage: ", 0), 0u) << r.stderrText;
        EXPECT_NE(r.stderrText.find("(" + c.problem + ")\n"), std::string::npos) << r.stderrText;
        EXPECT_EQ(r.exitCode, 2) << c.first << " " << c.second;
        EXPECT_FALSE(std::filesystem::exists(results));
    }
    std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace com::brenod::quillmarch
