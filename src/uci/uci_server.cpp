// The front end's globals, the server object and the choice of the run mode.

#include "uci/uci_server.h"

#include <iostream>
#include <stdexcept>

#include "board/strategy.h"
#include "uci/paths.h"

namespace com::brenod::quillmarch {

namespace {

// The UCI log of the engine's home machine; mapped into the current user's home folder.
constexpr const char* kUciLogPath = "/home/dormund/Documents/uci.log";

}  // namespace

bool UCIServer::setupBoard(unsigned orientation, unsigned flag) {
    // Without a strategy nothing is set up; the UCI branch of run leaves strategy null.
    if (strategy == nullptr) {
        return false;
    }
    try {
        // Any non-zero orientation or flag counts as true.
        strategy->setupStartPosition(clientType, orientation != 0, flag != 0);
        strategy->attachBoard(clientType);
        return true;
    } catch (const std::runtime_error& error) {
        std::cout << error.what() << std::endl;
        return false;
    }
}

int UCIServer::run(const std::string& text, const std::string& suitePath,
                   const std::string& gamePath, int skill, int maxTime, int repeat, bool selfPlay,
                   const std::string& resultsLog, double firstNumber, double secondNumber) {
    bool filesRead = true;
    // Self-play is tested first, so when it is selected the suite and game paths are ignored.
    try {
        if (selfPlay) {
            logPath = resultsLog;
            captureAiBase = firstNumber;
            spareTuningWeight = secondNumber;
            filesRead = runSelfPlayTuning();
        } else if (!suitePath.empty()) {
            filesRead = runTestSuite(suitePath);
        } else if (!gamePath.empty()) {
            skillLevel = skill;
            maxThinkingTime = maxTime;
            repeatCount = repeat;
            filesRead = playGameFile(gamePath);
        } else {
            // The UCI dialogue never changes filesRead, so this mode always exits with 0.
            uciModeArgument = text;
            strategy = nullptr;
            // The fixed log path is moved into the current user's home folder before the loop
            // starts.
            logPath = mapForeignHomePath(kUciLogPath);
            skillLevel = 3;
            commandLoop();
        }
    } catch (const std::runtime_error& error) {
        std::cout << error.what() << std::endl;
    }
    return filesRead ? 0 : 2;
}

}  // namespace com::brenod::quillmarch
