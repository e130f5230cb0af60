// Move-choice benchmark: the engine's front end, run in this process, answers "go" on a fixed
// set of positions at Skill Levels 0 to 3, each position sent as "position fen" or "position
// startpos moves" as a GUI sends it. Prints, per Skill Level, the median and the maximum time
// from "go" to the answer, how many answers were no move ("0000" or nothing) and, at the end,
// the process's peak memory. Skill Level 3 runs with "Max thinking time" 1000.
//
//     quillmarch_bench            all four Skill Levels
//     quillmarch_bench 1 2        only the Skill Levels named

#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "real_games.h"

using namespace com::brenod::quillmarch;

namespace {

constexpr int kMaxThinkingTimeMs = 1000;
constexpr std::size_t kRealGameStride = 5;  // every fifth position of the real games

// Openings, middlegames and endgames.
const char* const kPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
    "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2",
    "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    "rnbqkb1r/ppp1pppp/5n2/3p4/2PP4/8/PP2PPPP/RNBQKBNR w KQkq - 1 3",
    "rnbqk2r/ppp1ppbp/3p1np1/8/2PPP3/2N5/PP3PPP/R1BQKBNR w KQkq - 1 5",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2PP1N2/PP3PPP/RNBQ1RK1 w - - 0 7",
    "r2q1rk1/pp2bppp/2n1pn2/3p4/3P1B2/2PBPN2/PP1N1PPP/R2QK2R w KQ - 3 9",
    "r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/5N1P/PPBN1PP1/R1BQR1K1 w - - 0 13",
    "2rq1rk1/pp1bppbp/3p1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R b - - 0 12",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "3r2k1/pp3ppp/2p5/4q3/4P3/1P3Q1P/P4PP1/3R2K1 w - - 0 25",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 30",
    "8/5k2/8/3K4/8/8/4P3/8 w - - 0 50",
    "8/8/4k3/8/8/4K3/4P3/8 w - - 0 50",
    "8/8/8/4k3/8/8/8/4K2R w K - 0 50",
    "8/8/8/8/4k3/8/1Q6/4K3 w - - 0 60",
    "8/p4pk1/1p4p1/8/8/1P4P1/P4PK1/8 w - - 0 40",
    "4r1k1/5ppp/8/8/8/8/5PPP/2B1R1K1 b - - 0 35",
    // Captures to answer: a knight attacked by a pawn; a queen that a bishop can take.
    "r1bqkbnr/pppp1ppp/2n5/4p3/3N4/8/PPPPPPPP/RNBQKB1R w KQkq - 0 3",
    "rnb1kbnr/pppp1ppp/8/4p1q1/4P3/3P4/PPP2PPP/RNBQKBNR w KQkq - 1 3",
    // A pawn to push: a passed pawn a step from promotion; a pawn race.
    "8/3P4/8/8/8/k7/8/4K3 w - - 0 1",
    "8/8/1P6/8/8/8/5k2/K7 w - - 0 1",
    // A double attack on the board: a knight fork of king and rook; a queen fork.
    "r3k3/8/8/1N6/8/8/8/4K3 w - - 0 1",
    "4k3/8/8/1r6/8/8/8/4K2Q w - - 0 1",
    // Quiet middlegames where no capture is possible.
    "rnbq1rk1/ppp1bppp/4pn2/3p4/3P1P2/4PN2/PPP1B1PP/RNBQ1RK1 w - - 0 6",
    "rnbqkb1r/ppp2ppp/4pn2/3p4/3P4/4PN2/PPP2PPP/RNBQKB1R w KQkq - 0 4",
    // A king to castle, on either wing.
    "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r3kbnr/ppp1pppp/2nq4/3p1b2/3P1B2/2NQ4/PPP1PPPP/R3KBNR w KQkq - 4 5",
    // A queen sortie early in the game.
    "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2",
    "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/8/PPPP1PPP/RNBQK1NR w KQkq - 2 3",
};

std::vector<std::string> positionLines() {
    std::vector<std::string> lines;
    for (const char* fen : kPositions) {
        lines.push_back(std::string("position fen ") + fen);
    }
    const std::vector<std::string> games = bench::realGamePositionLines();
    for (std::size_t i = 0; i < games.size(); i += kRealGameStride) {
        lines.push_back(games[i]);
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> levels;
    for (int i = 1; i < argc; ++i) {
        levels.push_back(std::atoi(argv[i]));
    }
    if (levels.empty()) {
        levels = {0, 1, 2, 3};
    }
    const std::vector<std::string> lines = positionLines();
    bench::InProcessEngine engine;
    engine.send("setoption name Max thinking time value " + std::to_string(kMaxThinkingTimeMs));
    std::cout << std::fixed << std::setprecision(1);
    for (const int level : levels) {
        engine.send("setoption name Skill Level value " + std::to_string(level));
        std::vector<double> times;
        int noMove = 0;
        int refused = 0;
        for (const std::string& line : lines) {
            const std::vector<std::string> replies = engine.send(line);
            if (!replies.empty()) {
                std::cerr << line << ": " << replies.front() << "\n";
                ++refused;
                continue;
            }
            double elapsedMs = 0.0;
            const std::string move = engine.go(elapsedMs);
            times.push_back(elapsedMs);
            noMove += move.empty() || move == "0000" ? 1 : 0;
        }
        std::cout << "Skill Level " << level << ": " << times.size() << " positions, median "
                  << bench::median(times) << " ms, max " << bench::maximum(times) << " ms, no move "
                  << noMove;
        if (refused > 0) {
            std::cout << ", refused " << refused;
        }
        std::cout << std::endl;
    }
    std::cout << "peak memory " << bench::peakMemoryKb() << " KB" << std::endl;
    return 0;
}
