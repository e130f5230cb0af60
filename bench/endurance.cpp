// Endurance run: one engine front end, in this process, answers "go" on the positions of real
// games: at least 300 searches at Skill Levels 0 to 2 and 20 at Skill Level 3 ("Max thinking
// time" 1000), the Skill Level 3 searches spread over the run as a tournament spreads them.
// Prints the resident memory after the 50th and after the last search and the growth between
// them; the exit code is 1 when it grew by more than 10 %.
//
//     quillmarch_endurance             300 + 20 searches
//     quillmarch_endurance 600 40      more of both

#include <malloc.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "real_games.h"

using namespace com::brenod::quillmarch;

namespace {

constexpr int kMaxThinkingTimeMs = 1000;
constexpr std::size_t kMeasureAfter = 50;
constexpr double kAllowedGrowth = 0.10;

// The bytes the allocator holds for live allocations: unlike the resident memory it does not
// count freed pages the allocator keeps, so it tells a leak from fragmentation.
std::int64_t liveHeapKb() { return static_cast<std::int64_t>(mallinfo2().uordblks / 1024); }

}  // namespace

int main(int argc, char** argv) {
    const std::size_t lowSearches = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 300;
    const std::size_t topSearches = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 20;
    const std::size_t total = lowSearches + topSearches;
    const std::vector<std::string> positions = bench::realGamePositionLines();

    bench::InProcessEngine engine;
    engine.send("setoption name Max thinking time value " + std::to_string(kMaxThinkingTimeMs));
    std::int64_t residentAfterFirst = 0;
    std::int64_t heapAfterFirst = 0;
    std::size_t top = 0;
    std::size_t low = 0;
    std::size_t noMove = 0;
    double slowestTopMs = 0.0;
    for (std::size_t search = 0; search < total; ++search) {
        // Skill Level 3 every (total / topSearches)-th search, the levels 0 to 2 in turn else.
        const bool atTop = topSearches > 0 && top < topSearches &&
                           (search % (total / topSearches) == total / topSearches - 1 ||
                            total - search <= topSearches - top);
        const int level = atTop ? 3 : static_cast<int>(low % 3);
        atTop ? ++top : ++low;
        engine.send("setoption name Skill Level value " + std::to_string(level));
        const std::string& position = positions[(search * 7) % positions.size()];
        for (const std::string& reply : engine.send(position)) {
            std::cerr << position << ": " << reply << "\n";
        }
        double elapsedMs = 0.0;
        const std::string move = engine.go(elapsedMs);
        noMove += move.empty() || move == "0000" ? 1 : 0;
        if (atTop && elapsedMs > slowestTopMs) {
            slowestTopMs = elapsedMs;
        }
        if (search + 1 == kMeasureAfter) {
            residentAfterFirst = bench::residentMemoryKb();
            heapAfterFirst = liveHeapKb();
        }
    }
    const std::int64_t residentAtEnd = bench::residentMemoryKb();
    const double growth =
        residentAfterFirst > 0
            ? static_cast<double>(residentAtEnd - residentAfterFirst) / residentAfterFirst
            : 0.0;
    std::cout << "searches: " << low << " at Skill Levels 0 to 2, " << top
              << " at Skill Level 3 (slowest " << slowestTopMs << " ms), no move " << noMove << "\n"
              << "resident memory after search " << kMeasureAfter << ": " << residentAfterFirst
              << " KB, after search " << total << ": " << residentAtEnd << " KB, growth "
              << growth * 100.0 << " %\n"
              << "live heap after search " << kMeasureAfter << ": " << heapAfterFirst
              << " KB, after search " << total << ": " << liveHeapKb() << " KB\n"
              << "peak memory " << bench::peakMemoryKb() << " KB" << std::endl;
    return growth > kAllowedGrowth ? 1 : 0;
}
