#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "board/move_proposal.h"

namespace com::brenod::quillmarch {

// Search state shared by every thread of one search. findMove writes the stop flag and the
// start times before any worker starts; the opening step sets the stop flag when it plays a book
// move; every chooseMove entry writes the four ply weights with the same constants and the
// look-ahead reads them. All of it is atomic and read with relaxed order: a worker only needs to
// see the stop flag at some later gate, and no order between the values is relied on.
extern std::atomic<bool> searchStopFlag;            // set: no more look-ahead work in any worker
extern std::atomic<std::int64_t> searchStartMs;     // wall clock (ms) when findMove began
extern std::atomic<std::int64_t> lookaheadStartMs;  // second reading, the look-ahead's time base
// Wall clock (ms) after which no Skill Level 3 step or ply starts; 0 while no budget applies.
extern std::atomic<std::int64_t> searchDeadlineMs;
extern std::atomic<double> nearPlyDecay;    // mate base of the near plies
extern std::atomic<double> farPlyDecay;     // mate base of the far plies
extern std::atomic<double> firstPlyWeight;  // capture base of ply 0
extern std::atomic<double> laterPlyWeight;  // capture base of the later plies

// Guards the parent strategy's finishedClones while a worker appends its clone; held for
// nothing else.
extern std::mutex cloneListMutex;

// The heaviest proposal of the chooseMove call in progress on this thread. Nested calls on one
// thread (the look-ahead calls chooseMove from inside the final phase) share it.
extern thread_local MoveProposal bestProposal;

// The wall clock in milliseconds since 1970 (the clock's 100-nanosecond ticks / 10000), 64-bit.
std::int64_t wallClockMs();

// Replaces the wall clock of every search time test, so that a test can end the time at a chosen
// reading; null restores the real clock. For tests only.
using ClockSource = std::int64_t (*)();
void setClockForTesting(ClockSource clock);

// Relaxed shorthands for the loops that poll the shared values.
inline bool stopRequested() { return searchStopFlag.load(std::memory_order_relaxed); }
// True when a search deadline is set and the wall clock has passed it.
bool searchDeadlinePassed();

}  // namespace com::brenod::quillmarch
