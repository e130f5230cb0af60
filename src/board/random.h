#pragma once

#include <random>

namespace com::brenod::quillmarch {

// The calling thread's own random engine. Each thread starts with an engine seeded from the
// current time in seconds, so worker threads never share or race on random state.
std::mt19937& threadRandom();

// Reseeds the calling thread's engine from the current time in seconds. The strategy
// constructor and every worker thread call this, as the engine always has.
void seedThreadRandom();

// A number from 0 to n - 1 drawn from the calling thread's engine; 0 when n is not positive.
int randomBelow(int n);

}  // namespace com::brenod::quillmarch
