/*
 * Runs the engine's UCI front end inside this process and measures it. send passes one line to the
 * server's handleLine while standard output is redirected into a string sink, then splits the
 * collected replies into lines. go wraps send("go") in a steady clock and picks out the text after
 * "bestmove ". Memory figures come from /proc/self/status, with getrusage as the fallback for the
 * peak, and median and maximum reduce the lists of times.
 */
#include "bench_support.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>

namespace com::brenod::quillmarch::bench {

namespace {

// The value of a "Name:   123 kB" line of /proc/self/status.
std::int64_t statusFieldKb(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind from position 0 is a prefix test, and the colon is part of the prefix, so "VmRSS"
        // matches only a field named exactly that.
        if (line.rfind(name + ":", 0) == 0) {
            std::istringstream fields(line.substr(name.size() + 1));
            std::int64_t value = 0;
            // The stream skips the padding and stops at " kB"; a line with no number leaves value
            // at 0.
            fields >> value;
            return value;
        }
    }
    // A missing file or field gives 0, which peakMemoryKb takes as the signal to ask getrusage.
    return 0;
}

// Sends standard output nowhere while it lives (the search writes its status line there).
class QuietStandardOutput {
  public:
    // sink_ is declared before saved_, so it is constructed by the time this initialiser hands its
    // buffer to std::cout.
    QuietStandardOutput() : saved_(std::cout.rdbuf(sink_.rdbuf())) {}
    QuietStandardOutput(const QuietStandardOutput&) = delete;
    QuietStandardOutput& operator=(const QuietStandardOutput&) = delete;
    // The body runs before sink_ is destroyed, so std::cout never points at a dead buffer.
    ~QuietStandardOutput() { std::cout.rdbuf(saved_); }

  private:
    std::ostringstream sink_;
    std::streambuf* saved_ = nullptr;
};

}  // namespace

InProcessEngine::InProcessEngine() {
    // The dialogue's log lines go nowhere; the engine still opens and writes its log file for
    // every line, as it does in a game.
    server_.logPath = "/dev/null";
    server_.skillLevel = 3;
}

std::vector<std::string> InProcessEngine::send(const std::string& line) {
    std::ostringstream replies;
    {
        // The scope closes before the replies are split, so only the handler's own output is
        // silenced.
        QuietStandardOutput quiet;
        server_.handleLine(line, replies);
    }
    std::vector<std::string> lines;
    std::istringstream in(replies.str());
    std::string reply;
    // getline drops the newlines; no output gives an empty vector, which the benchmarks read as
    // the line being accepted.
    while (std::getline(in, reply)) {
        lines.push_back(reply);
    }
    return lines;
}

std::string InProcessEngine::go(double& elapsedMs) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> replies = send("go");
    elapsedMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (const std::string& reply : replies) {
        if (reply.rfind("bestmove ", 0) == 0) {
            // 9 is the length of "bestmove ", so "bestmove e2e4 ponder e7e5" returns everything
            // after it: "e2e4 ponder e7e5".
            return reply.substr(9);
        }
    }
    return "";
}

std::int64_t residentMemoryKb() { return statusFieldKb("VmRSS"); }

std::int64_t peakMemoryKb() {
    const std::int64_t peak = statusFieldKb("VmHWM");
    if (peak > 0) {
        return peak;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    // For an even count this takes the upper middle value: {1, 2, 3, 4} gives 3, not 2.5.
    return values[values.size() / 2];
}

double maximum(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

}  // namespace com::brenod::quillmarch::bench
