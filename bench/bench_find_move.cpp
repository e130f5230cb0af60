// Move-choice benchmark: findMove on a fixed set of positions at Skill Levels 0 to 3, each
// position set up from its FEN the way the front end sets up "position fen". Prints, per Skill
// Level, the median and the maximum time per move and, at the end, the process's peak memory.
//
//     quillmarch_bench            all four Skill Levels
//     quillmarch_bench 1 2        only the Skill Levels named

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/strategy.h"
#include "board/text_utils.h"
#include "uci/fen_setup.h"

using namespace com::brenod::quillmarch;

namespace {

constexpr int kMaxThinkingTimeMs = 1000;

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
};

// A fresh strategy holding the FEN's position, set up as the front end sets up a placement.
std::unique_ptr<WowChessStrategy> strategyFromFen(const std::string& fenText, bool& white) {
    std::vector<std::string> tokens = {"position", "fen"};
    for (const std::string& token : splitText(fenText, " ")) {
        tokens.push_back(token);
    }
    FenFields fen;
    std::vector<std::string> moves;
    const std::string error = parseFenTokens(tokens, 1, fen, moves);
    if (!error.empty()) {
        std::cerr << "bad FEN " << fenText << ": " << error << "\n";
        return nullptr;
    }
    auto strategy = std::make_unique<WowChessStrategy>();
    strategy->newGame("UCI");
    strategy->setGameMode("UCI", 1);
    placeFenPieces(*strategy, fen.placement, "UCI", true);
    applyFenRights(*strategy, fen, "UCI");
    strategy->attachBoard("UCI");
    white = fen.side != "b";
    return strategy;
}

std::int64_t peakMemoryKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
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
    const int hardware = static_cast<int>(std::thread::hardware_concurrency());
    const int workers = std::min(4 * hardware, 16);

    for (const int level : levels) {
        std::vector<double> times;
        int noMove = 0;
        for (const char* fen : kPositions) {
            bool white = true;
            std::unique_ptr<WowChessStrategy> strategy = strategyFromFen(fen, white);
            if (!strategy) {
                continue;
            }
            // The status lines of the searches are not part of the report.
            std::ostringstream discard;
            std::streambuf* saved = std::cout.rdbuf(discard.rdbuf());
            const auto start = std::chrono::steady_clock::now();
            const std::string move = strategy->findMove("", "UCI", "", level, white, false, false,
                                                        workers, kMaxThinkingTimeMs, 5);
            const auto stop = std::chrono::steady_clock::now();
            std::cout.rdbuf(saved);
            times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
            noMove += move.empty() ? 1 : 0;
            for (WowChessStrategy* clone : strategy->finishedClones) {
                delete clone;
            }
        }
        std::sort(times.begin(), times.end());
        const double median = times.empty() ? 0.0 : times[times.size() / 2];
        const double maximum = times.empty() ? 0.0 : times.back();
        std::cout << "Skill Level " << level << ": " << times.size() << " positions, median "
                  << median << " ms, max " << maximum << " ms, no move " << noMove << "\n";
    }
    std::cout << "peak memory " << peakMemoryKb() << " KB\n";
    return 0;
}
