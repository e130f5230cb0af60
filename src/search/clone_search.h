#pragma once

#include <string>

namespace com::brenod::quillmarch {

class WowChessStrategy;

// The parallel search of Skill Level 3: one clone of the parent strategy per worker
// ("cloned0", "cloned1", ...), each running chooseMove on a thread of its own. A worker that
// finishes stores its proposal in its clone's resultProposal and appends the clone to the
// parent's finishedClones under cloneListMutex, so the list holds the clones in the order the
// workers finished; the search thread deletes them after the search. Returns when every worker
// has been joined (in start order).
//
// Ownership: a clone whose worker failed (and so is not in finishedClones) is deleted here.
// When a clone cannot be made or a thread cannot be started, the workers already started are
// joined, every clone made is deleted (those already in finishedClones are taken out of it
// first) and the error is raised again. findMove calls it with two or more workers only; a
// count of n runs n workers.
void searchWithClones(WowChessStrategy& parent, const std::string& gameMoves,
                      const std::string& gameName, const std::string& previousMove,
                      int skillLevel, bool engineSide, bool skipNextRecord, bool analysisOption,
                      int timeBudgetMs, int workerCount);

// The body of worker N: seeds its thread's random generator, runs chooseMove on its clone
// (workerIndex N, not in the look-ahead), stores the proposal in the clone and appends the
// clone to the parent's finishedClones. A std::exception is written to the default log and
// the worker ends without appending its clone.
void cloneSearchThread(WowChessStrategy* parent, const std::string& gameMoves,
                       const std::string& gameName, const std::string& previousMove,
                       int skillLevel, bool engineSide, bool skipNextRecord, bool analysisOption,
                       int timeBudgetMs, int workerIndex, int workerCount,
                       WowChessStrategy* clone);

}  // namespace com::brenod::quillmarch
