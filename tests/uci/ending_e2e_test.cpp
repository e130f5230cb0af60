// The ending plans through the UCI dialogue: the engine plays king and queen, or king and rook,
// against a lone king that answers with a random legal move (seeded, so every run plays the same
// games). Every move the engine sends must be legal; how many games end in mate and how many in
// stalemate within 100 plies is recorded. At Skill Level 3 the look-ahead asks the plans and the
// answer is legal.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "board/chess_king.h"
#include "board/legal_moves.h"
#include "board/strategy.h"
#include "uci/engine_process.h"
#include "uci/uci_test_support.h"

namespace com::brenod::quillmarch {
namespace {

constexpr int kMaxPlies = 100;
constexpr unsigned kSeed = 20261212;

struct EndingGame {
    const char* fen;
    bool engineWhite;
};

// Five king-and-queen and five king-and-rook starts, the engine with either colour.
const std::vector<EndingGame> kQueenGames = {
    {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", true},  {"8/8/3k4/8/8/8/8/Q6K w - - 0 1", true},
    {"7k/8/8/8/3K4/8/8/6Q1 w - - 0 1", true},  {"8/8/8/4k3/8/8/Q7/6K1 w - - 0 1", true},
    {"3qk3/8/8/8/8/8/8/4K3 b - - 0 1", false},
};
const std::vector<EndingGame> kRookGames = {
    {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", true},  {"8/8/8/3k4/8/8/8/R6K w - - 0 1", true},
    {"k7/8/8/8/8/8/8/4K2R w - - 0 1", true},   {"8/5k2/8/8/8/2K5/8/7R w - - 0 1", true},
    {"r3k3/8/8/8/8/8/8/4K3 b - - 0 1", false},
};

enum class Outcome { Mate, Stalemate, Open };

// The outcome for the side to move after the moves: mate or stalemate when it has no legal move.
Outcome outcomeOf(const std::string& fen, const std::vector<std::string>& moves) {
    testing::UciPosition position = testing::uciPosition(fen, moves);
    if (!testing::legalMovesOf(position).empty()) {
        return Outcome::Open;
    }
    const int toMove = position.replay.whiteToMove ? 0 : 1;
    for (ChessPiece* piece : position.strategy->currentBoard()->allPieces) {
        if (isKing(piece) && piece->color == toMove && piece->square >= 0) {
            return isSquareAttacked(*position.strategy, piece->square, 1 - toMove)
                       ? Outcome::Mate
                       : Outcome::Stalemate;
        }
    }
    return Outcome::Open;
}

std::string positionLine(const std::string& fen, const std::vector<std::string>& moves) {
    std::string line = "position fen " + fen;
    if (!moves.empty()) {
        line += " moves";
        for (const std::string& move : moves) {
            line += " " + move;
        }
    }
    return line;
}

class EndingEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = testing::makeTempFolder();
        std::filesystem::create_directories(home_ + "/Documents");
        std::filesystem::create_directories(home_ + "/quillmarch");
    }
    void TearDown() override { std::filesystem::remove_all(home_); }

    // Plays one game at Skill Level 2 to mate, stalemate or kMaxPlies plies; plies receives the
    // number of plies played.
    Outcome play(const EndingGame& game, std::mt19937& random, int& plies) {
        testing::EngineSession engine({}, home_);
        engine.send("setoption name Skill Level value 2");
        std::vector<std::string> moves;
        Outcome outcome = Outcome::Open;
        for (int ply = 0; ply < kMaxPlies && outcome == Outcome::Open; ++ply) {
            const bool engineToMove = (ply % 2 == 0);
            std::string move;
            if (engineToMove) {
                engine.send(positionLine(game.fen, moves));
                engine.send("go");
                const std::string answer = engine.readUntil("bestmove ", 30000);
                EXPECT_NE(answer, "") << positionLine(game.fen, moves);
                if (answer.empty()) {
                    break;
                }
                move = answer.substr(9);
                testing::UciPosition position = testing::uciPosition(game.fen, moves);
                const std::vector<std::string> legal = testing::legalMovesOf(position);
                EXPECT_NE(std::find(legal.begin(), legal.end(), move), legal.end())
                    << positionLine(game.fen, moves) << ": illegal answer '" << move << "'";
                if (std::find(legal.begin(), legal.end(), move) == legal.end()) {
                    break;
                }
            } else {
                testing::UciPosition position = testing::uciPosition(game.fen, moves);
                const std::vector<std::string> legal = testing::legalMovesOf(position);
                move =
                    legal[std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(random)];
            }
            moves.push_back(move);
            plies = static_cast<int>(moves.size());
            outcome = outcomeOf(game.fen, moves);
            // The lone king never mates and never leaves the engine without a move.
            EXPECT_FALSE(!engineToMove && outcome != Outcome::Open)
                << positionLine(game.fen, moves);
        }
        engine.closeInput();
        EXPECT_EQ(engine.waitExit(10000), 0);
        for (const std::string& line : engine.output()) {
            EXPECT_EQ(line.find("info string error"), std::string::npos) << line;
        }
        const std::string errors = engine.stderrText();
        EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("runtime error:"), std::string::npos) << errors;
        return outcome;
    }

    std::string home_;
};

TEST_F(EndingEndToEnd, HeavyPieceAgainstRandomLoneKingPlaysOnlyLegalMoves) {
    std::mt19937 random(kSeed);
    for (const auto* games : {&kQueenGames, &kRookGames}) {
        const std::string kind = games == &kQueenGames ? "queen" : "rook";
        int mates = 0;
        int stalemates = 0;
        for (const EndingGame& game : *games) {
            SCOPED_TRACE(game.fen);
            int plies = 0;
            const Outcome outcome = play(game, random, plies);
            std::cout << "[ending] " << kind << " " << game.fen << ": "
                      << (outcome == Outcome::Mate        ? "mate"
                          : outcome == Outcome::Stalemate ? "stalemate"
                                                          : "open")
                      << " after " << plies << " plies" << std::endl;
            mates += outcome == Outcome::Mate ? 1 : 0;
            stalemates += outcome == Outcome::Stalemate ? 1 : 0;
        }
        std::cout << "[ending] king and " << kind << ": " << games->size() << " games, " << mates
                  << " mated, " << stalemates << " stalemated within " << kMaxPlies << " plies"
                  << std::endl;
        RecordProperty(kind + "Mates", mates);
        RecordProperty(kind + "Stalemates", stalemates);
    }
}

// At Skill Level 3 the look-ahead weighs the plan's move and the answer is legal. The thinking
// time is the option's maximum, so that the lines run to their end on any machine; that the
// budget stops a search is shown with the test clock in find_move_test.cpp.
TEST_F(EndingEndToEnd, SkillLevelThreeAsksThePlans) {
    testing::EngineSession engine({}, home_);
    engine.send("setoption name Skill Level value 3");
    engine.send("setoption name Max thinking time value 9999999");
    for (const EndingGame& game : {kQueenGames[0], kRookGames[0]}) {
        engine.send(positionLine(game.fen, {}));
        engine.send("go");
        const std::string answer = engine.readUntil("bestmove ", 120000);
        ASSERT_NE(answer, "") << game.fen;
        testing::UciPosition position = testing::uciPosition(game.fen, {});
        const std::vector<std::string> legal = testing::legalMovesOf(position);
        EXPECT_NE(std::find(legal.begin(), legal.end(), answer.substr(9)), legal.end()) << answer;
    }
    engine.closeInput();
    EXPECT_EQ(engine.waitExit(10000), 0);
}

}  // namespace
}  // namespace com::brenod::quillmarch
