// The process entry as a library function, so that tests can run it.

#include <iostream>
#include <stdexcept>
#include <string>

#include "board/numbers.h"
#include "uci/uci_server.h"

namespace com::brenod::quillmarch {

namespace {

// One line on standard error: what failed and how the command line is read.
void printUsage(const char* program, const std::string& problem) {
    std::cerr << "usage: " << program
              << " [SUITE-FILE | IGNORED RESULTS-LOG NUMBER NUMBER |"
                 " GAME-FILE SKILL-LEVEL MAX-TIME-MS REPEATS IGNORED...] (" << problem << ")"
              << std::endl;
}

}  // namespace

int runMain(int argc, char** argv) {
    std::string suitePath;
    std::string gamePath;
    std::string resultsLog;
    int skill = 0;
    int maxTime = 0;
    int repeat = 0;
    double firstNumber = 0.0;
    double secondNumber = 0.0;
    const bool selfPlay = argc == 5;
    const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "quillmarch";
    // Every numeric argument is the number and nothing else: "2abc" or "1e3" is no Skill Level,
    // and a run on a misread number would answer a question nobody asked.
    try {
        if (argc >= 6) {
            gamePath = argv[1];
            skill = wholeTextToInt(argv[2]);
            maxTime = wholeTextToInt(argv[3]);
            repeat = wholeTextToInt(argv[4]);
        } else if (argc == 2) {
            suitePath = argv[1];
        } else if (selfPlay) {
            resultsLog = argv[2];
            firstNumber = wholeTextToDouble(argv[3]);
            secondNumber = wholeTextToDouble(argv[4]);
        }
    } catch (const std::runtime_error& error) {
        printUsage(program, error.what());
        return 2;
    }
    UCIServer server;
    return server.run("", suitePath, gamePath, skill, maxTime, repeat, selfPlay, resultsLog,
                      firstNumber, secondNumber);
}

}  // namespace com::brenod::quillmarch
