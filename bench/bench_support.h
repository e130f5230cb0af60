#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "uci/uci_server.h"

namespace com::brenod::quillmarch::bench {

// The engine's UCI front end run inside this process: every line goes to the command loop's
// handler as the engine process hands it a line of its input, so a search runs exactly as it
// runs for a GUI (position replay, search thread, workers, the check of the answer). The
// replies are collected; the search's status lines on standard output are dropped.
class InProcessEngine {
  public:
    InProcessEngine();

    // Handles one line; returns the reply lines.
    std::vector<std::string> send(const std::string& line);

    // Handles "go" and returns the move sent after "bestmove " ("" when none came); elapsedMs
    // gets the time from the line to the answer.
    std::string go(double& elapsedMs);

  private:
    UCIServer server_;
};

// The process's resident memory now and at its peak, in KB (0 when the system does not say).
std::int64_t residentMemoryKb();
std::int64_t peakMemoryKb();

// The median and the largest of the values (0 for none).
double median(std::vector<double> values);
double maximum(const std::vector<double>& values);

}  // namespace com::brenod::quillmarch::bench
