// The run modes without a dialogue: a game file searched several times, a test suite of game
// files, and the self-play loop that sweeps two look-ahead weights.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "board/file_text.h"
#include "board/log.h"
#include "board/notation.h"
#include "board/numbers.h"
#include "board/strategy.h"
#include "board/text_utils.h"
#include "search/search_globals.h"
#include "uci/paths.h"
#include "uci/uci_server.h"

namespace com::brenod::quillmarch {

namespace {

constexpr std::int64_t kGameTimeLimitMs = 800000;
constexpr int kMaxSearches = 999999;
constexpr int kLastPeriod = 10;

// The tokens of a text between runs of white space; empty tokens never arise.
std::vector<std::string> whitespaceSplit(const std::string& text) {
    std::vector<std::string> tokens;
    std::istringstream stream(text);
    std::string token;
    while (stream >> token) {
        tokens.push_back(token);
    }
    return tokens;
}

std::string doubleText(double value) { return std::to_string(value); }

// True when a line can be appended to the file at path: an existing file opens for appending,
// or, when there is none yet, one can be made there. A file made for the test is removed again,
// so that the check leaves the folder as it was; the log is made by its first line.
bool canAppendTo(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    std::error_code error;
    const std::filesystem::path file(path);
    const bool existed = std::filesystem::exists(file, error);
    if (error || std::filesystem::is_directory(file, error)) {
        return false;
    }
    bool opened = false;
    {
        std::ofstream out(path, std::ios::out | std::ios::app);
        opened = out.is_open();
    }
    if (opened && !existed) {
        std::filesystem::remove(file, error);
    }
    return opened;
}

// A failure in a batch mode: one error line on standard output and one in the default log. The
// self-play results log never takes it, so that it holds result lines only.
void reportBatchError(const std::string& message) {
    const std::string line = escapeControlBytes(message);
    std::cout << "info string error: " << line << std::endl;
    writeLog("ERROR: " + line, "");
}

}  // namespace

bool UCIServer::playGameFile(const std::string& path) {
    std::string content;
    if (!readWholeFile(path, content)) {
        // Searching the start position instead would answer a question nobody asked.
        std::cout << "No such file" << std::endl;
        return false;
    }
    const std::vector<std::string> moves = whitespaceSplit(content);
    // The whole game is replayed before any search: a move that cannot be played fails the
    // file, as a search of the moves before it would answer for a position the file never
    // reaches.
    WowChessStrategy check;
    const ReplayResult replay = buildPosition(check, moves, FenFields{}, false);
    if (!replay.error.empty()) {
        reportBatchError(replay.error);
        return false;
    }
    for (int repeat = 0; repeat < repeatCount; ++repeat) {
        fenPlacement.clear();
        fenCastling.clear();
        fenEnPassant.clear();
        runSearch(moves, fenPlacement, sideToMove);
        if (!searchError.empty()) {
            reportBatchError(searchError);
        }
        std::cout << "bestmove " << bestMove << std::endl;
    }
    return true;
}

bool UCIServer::runTestSuite(const std::string& path) {
    std::string content;
    if (!readWholeFile(path, content)) {
        reportBatchError("cannot read test suite file '" + path + "'");
        return false;
    }
    std::istringstream suite(content);
    bool allLinesRan = true;
    std::string gamePath;
    std::string line;
    while (readLine(suite, line)) {
        const std::vector<std::string> fields = whitespaceSplit(line);
        // The numbers are read before anything is set, so a bad line changes nothing.
        int numbers[3] = {skillLevel, maxThinkingTime, repeatCount};
        try {
            for (std::size_t i = 1; i < fields.size() && i <= 3; ++i) {
                numbers[i - 1] = wholeTextToInt(fields[i]);
            }
        } catch (const std::runtime_error& error) {
            // The line is not run; the other lines still are, and the run reports the failure.
            reportBatchError("test suite line '" + line + "': " + error.what());
            allLinesRan = false;
            continue;
        }
        if (!fields.empty()) {
            gamePath = fields[0];
        }
        skillLevel = numbers[0];
        maxThinkingTime = numbers[1];
        repeatCount = numbers[2];
        if (fields.size() >= 5) {
            expectedMove = fields[4];
            std::cout << "starting test for " << escapeControlBytes(gamePath) << " expected move "
                      << escapeControlBytes(expectedMove) << std::endl;
        }
        // A game file that cannot be read or played fails its line; the other lines still run,
        // and the run as a whole reports the failure.
        if (!playGameFile(gamePath)) {
            allLinesRan = false;
        }
    }
    return allLinesRan;
}

bool UCIServer::runSelfPlayTuning() {
    // Every result of the loop goes to its results log, and the loop runs for hours: a log that
    // cannot take a line would lose them all while the games play on.
    if (!canAppendTo(logPath)) {
        std::cerr << "error: cannot open the self-play results log '" << escapeControlBytes(logPath)
                  << "' for appending" << std::endl;
        return false;
    }
    // The same holds for every line after the first: a run whose results can no longer be
    // written ends as it would have before its first game, the lines written so far kept.
    const auto appendResult = [this](const std::string& line) {
        if (appendLogLine(line, logPath)) {
            return true;
        }
        std::cerr << "error: cannot append to the self-play results log '"
                  << escapeControlBytes(logPath) << "'" << std::endl;
        return false;
    };
    skillLevel = 3;
    std::int64_t gameStart = wallClockMs();
    fenPlacement.clear();
    fenCastling.clear();
    fenEnPassant.clear();
    std::vector<std::string> moves = selfPlayStartMoves;
    bool newGame = true;
    int games = 0;
    int searches = 0;
    double t = 0.0;
    double u = 0.0;
    double previousT = 0.75;
    int aiCounter = 0;
    int standCounter = 0;
    int periodCounter = 0;
    while (true) {
        // 1. The weights of the next search: White plays with fixed ones, Black with the sweep.
        if (newGame) {
            openingType = 1 + (games % 20) / 5;
            newGame = false;
        }
        if (moves.size() % 2 == 0) {
            laterPlyWeight.store(0.7, std::memory_order_relaxed);
            farPlyDecay.store(0.65, std::memory_order_relaxed);
        } else {
            u = captureAiBase + 0.05 * (games / 200);
            laterPlyWeight.store(u, std::memory_order_relaxed);
            if (games % 200 == 0) {
                t = 0.65;
                if (games >= 200) {
                    ++periodCounter;
                }
            } else {
                t = 0.65 + 0.05 * ((games % 200) / 20);
            }
            farPlyDecay.store(t, std::memory_order_relaxed);
        }
        // 2, 3. One search and its answer.
        runSearch(moves, fenPlacement, sideToMove);
        const bool searchFailed = !searchError.empty();
        if (searchFailed) {
            reportBatchError(searchError);
        }
        std::cout << "bestmove " << bestMove << std::endl;
        if (searchFailed) {
            // The position the search saw is not the game's: no result can be scored, and the
            // next search would fail the same way. The run ends as on any other failure.
            std::cerr << "error: a self-play search failed: " << escapeControlBytes(searchError)
                      << std::endl;
            return false;
        }

        bool gameOver = false;
        if (isMoveText(bestMove)) {
            // 4. The game goes on unless it has lasted too long.
            moves.push_back(bestMove);
            if (wallClockMs() - gameStart > kGameTimeLimitMs) {
                if (previousT != t) {
                    aiCounter = 1;
                    standCounter = 1;
                } else {
                    ++aiCounter;
                    ++standCounter;
                }
                if (!appendResult(" opening time exceeded " + std::to_string(openingType) +
                                  " mateAi " + doubleText(t) + " captureAI " + doubleText(u) +
                                  " aiCounter " + std::to_string(aiCounter) + " standCounter " +
                                  std::to_string(standCounter))) {
                    return false;
                }
                gameStart = wallClockMs();
                gameOver = true;
            }
        } else {
            // 5. No move ("0000"): the side to move is mated or stalemated and the game is
            // decided. An odd number of moves leaves Black without a move: White scores.
            const std::size_t played = moves.size();
            if (previousT != t) {
                aiCounter = 0;
                standCounter = 0;
            }
            if (played % 2 == 1) {
                ++standCounter;
            } else {
                ++aiCounter;
            }
            gameStart = wallClockMs();
            if (!appendResult(
                    " oldMateAI " + doubleText(t) + " opening " + std::to_string(openingType) +
                    " mateAi " + doubleText(t) + " captureAI " + doubleText(u) + " aiCounter " +
                    std::to_string(aiCounter) + " standCounter " + std::to_string(standCounter))) {
                return false;
            }
            gameOver = true;
        }
        // 6. The end of a game, for both kinds.
        if (gameOver) {
            moves = selfPlayStartMoves;
            newGame = true;
            ++games;
            previousT = t;
            if (selfPlayGameEnded) {
                selfPlayGameEnded();
            }
            if (selfPlayGameLimit > 0 && games >= selfPlayGameLimit) {
                break;
            }
        }
        // 7.
        if (periodCounter == kLastPeriod) {
            break;
        }
        ++searches;
        if (searches >= kMaxSearches) {
            break;
        }
    }
    return true;
}

}  // namespace com::brenod::quillmarch
