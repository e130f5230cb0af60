// Worker threads over strategy clones for the Skill Level 3 search.

#include "search/clone_search.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board/log.h"
#include "board/random.h"
#include "board/strategy.h"
#include "search/search_globals.h"

namespace com::brenod::quillmarch {

void cloneSearchThread(WowChessStrategy* parent, const std::string& gameMoves,
                       const std::string& gameName, const std::string& previousMove,
                       int skillLevel, bool engineSide, bool skipNextRecord, bool analysisOption,
                       int timeBudgetMs, int workerIndex, int workerCount,
                       WowChessStrategy* clone) {
    // Workers started within the same second get the same seed, as they always have.
    seedThreadRandom();
    try {
        const MoveProposal proposal = clone->chooseMove(
            gameMoves, gameName, previousMove, skillLevel, engineSide, skipNextRecord,
            analysisOption, workerIndex, workerCount, false, timeBudgetMs, parent->plyArgument);
        clone->setResultProposal(proposal);
        const std::lock_guard<std::mutex> lock(cloneListMutex);
        parent->finishedClones.push_back(clone);
    } catch (const std::exception& error) {
        writeLog(error.what(), "");
    } catch (...) {
        // Nothing may leave a thread body; a foreign exception fails the worker like any other.
        writeLog("worker failed with an unknown exception", "");
    }
}

namespace {

// Deletes the clones that are not in the parent's finishedClones.
void deleteUnfinished(WowChessStrategy& parent, const std::vector<WowChessStrategy*>& clones) {
    for (WowChessStrategy* clone : clones) {
        const auto& finished = parent.finishedClones;
        if (std::find(finished.begin(), finished.end(), clone) == finished.end()) {
            delete clone;
        }
    }
}

// Deletes every clone of this search and takes them out of the parent's finishedClones.
void deleteAll(WowChessStrategy& parent, const std::vector<WowChessStrategy*>& clones) {
    auto& finished = parent.finishedClones;
    for (WowChessStrategy* clone : clones) {
        finished.erase(std::remove(finished.begin(), finished.end(), clone), finished.end());
        delete clone;
    }
}

}  // namespace

void searchWithClones(WowChessStrategy& parent, const std::string& gameMoves,
                      const std::string& gameName, const std::string& previousMove,
                      int skillLevel, bool engineSide, bool skipNextRecord, bool analysisOption,
                      int timeBudgetMs, int workerCount) {
    std::vector<WowChessStrategy*> clones;
    std::vector<std::thread> threads;
    try {
        // Every clone is made before any worker starts.
        for (int n = 0; n < workerCount; ++n) {
            clones.push_back(nullptr);
            clones.back() = parent.clone(gameName, n);
        }
        for (int n = 0; n < workerCount; ++n) {
            threads.emplace_back(cloneSearchThread, &parent, std::cref(gameMoves),
                                 std::cref(gameName), std::cref(previousMove), skillLevel,
                                 engineSide, skipNextRecord, analysisOption, timeBudgetMs, n,
                                 workerCount, clones[n]);
        }
    } catch (...) {
        // The search is abandoned and its proposals will be dropped: the budget ends now, so
        // the workers already running stop at their next step or ply instead of thinking on.
        searchDeadlineMs.store(wallClockMs(), std::memory_order_relaxed);
        for (std::thread& thread : threads) {
            thread.join();
        }
        clones.erase(std::remove(clones.begin(), clones.end(), nullptr), clones.end());
        deleteAll(parent, clones);
        throw;
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    deleteUnfinished(parent, clones);
}

}  // namespace com::brenod::quillmarch
