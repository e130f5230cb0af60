// One search: a fresh strategy on a thread of its own, the position set up and replayed, the
// move chooser asked, and its answer checked before it is sent.

#include <algorithm>
#include <exception>
#include <functional>
#include <iostream>
#include <thread>

#include "board/strategy.h"
#include "uci/fen_setup.h"
#include "uci/move_replay.h"
#include "uci/uci_server.h"

namespace com::brenod::quillmarch {

namespace {

constexpr unsigned kMaxWorkers = 16;

// Deletes the worker clones of a search on every way out of the search thread; the strategy's
// own destructor leaves them alone.
class CloneReaper {
public:
    explicit CloneReaper(WowChessStrategy& strategy) : strategy_(strategy) {}
    CloneReaper(const CloneReaper&) = delete;
    CloneReaper& operator=(const CloneReaper&) = delete;
    ~CloneReaper() {
        for (WowChessStrategy* clone : strategy_.finishedClones) {
            delete clone;
        }
        strategy_.finishedClones.clear();
    }

private:
    WowChessStrategy& strategy_;
};

}  // namespace

ReplayResult UCIServer::buildPosition(WowChessStrategy& target,
                                      const std::vector<std::string>& moves, const FenFields& fen,
                                      bool forSearch) {
    target.newGame(clientType);
    target.setGameMode(clientType, 1);
    if (fen.placement.empty()) {
        target.setupStartPosition(clientType, boardOrientation, true);
    } else if (forSearch) {
        setupFromFen(&target, fen.placement);
    } else {
        placeFenPieces(target, fen.placement, clientType, boardOrientation);
    }
    target.attachBoard(clientType);
    bool whiteToMove = true;
    if (!fen.placement.empty()) {
        applyFenRights(target, fen);
        whiteToMove = fen.side != "b";
    }
    return replayMoves(target, moves, whiteToMove, clientType, boardOrientation);
}

std::string UCIServer::searchThread(std::vector<std::string> moves, std::string placement,
                                    std::string sideText) {
    const unsigned hardwareThreads = std::thread::hardware_concurrency();
    WowChessStrategy master;
    CloneReaper reaper(master);

    const ReplayResult replay = buildPosition(
        master, moves, FenFields{placement, sideText, fenCastling, fenEnPassant}, true);
    if (!replay.error.empty()) {
        searchError = replay.error;
    }
    // The engine plays the side to move; on the turned board that side starts on rows 0 and 1.
    const bool whiteToMove = replay.whiteToMove;
    const bool engineSide = whiteToMove == boardOrientation;
    engineIsWhite = whiteToMove;
    const std::vector<std::string>& played = replay.replayed;
    const std::string previousMove = played.size() >= 2 ? played[played.size() - 2] : "";

    const int workers = skillLevel == 3
                            ? static_cast<int>(std::min(4u * hardwareThreads, kMaxWorkers))
                            : 1;
    // The legal moves are taken before the search, on the position as it was given.
    const std::vector<std::string> legal =
        legalUciMoves(master, whiteToMove ? 0 : 1, replay.lastMoveText);

    std::string answer;
    try {
        answer = master.findMove(replay.gameMoves, clientType, previousMove, skillLevel,
                                 engineSide, false, false, workers, maxThinkingTime,
                                 openingType);
    } catch (const std::exception&) {
        answer.clear();  // the check below sends a legal move instead
    }

    // When the search's answer cannot be sent, the quiet-move fallback is asked for another.
    const std::function<std::string()> fallback = [&]() {
        return quietFallbackMove(master, clientType, whiteToMove ? 0 : 1, engineSide);
    };
    bestMove = checkedBestMove(answer, legal, whiteToMove, boardOrientation, fallback);
    return bestMove;
}

void UCIServer::runSearch(const std::vector<std::string>& moves, const std::string& placement,
                          const std::string& sideText) {
    searchError.clear();
    std::thread search([this, moves, placement, sideText]() {
        try {
            searchThread(moves, placement, sideText);
        } catch (const std::exception& error) {
            // Nothing may leave a thread body; the dialogue still gets an answer.
            searchError = error.what();
            bestMove = "0000";
        }
    });
    search.join();
}

}  // namespace com::brenod::quillmarch
