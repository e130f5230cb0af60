#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "search/engine_globals.h"
#include "uci/fen_setup.h"
#include "uci/move_replay.h"

namespace com::brenod::quillmarch {

class WowChessStrategy;

// UCIServer is the front end's one object: the UCI options, the position the command loop
// holds and the run modes (UCI dialogue, game file, test suite, self-play). main builds one on
// its stack; every search gets a strategy of its own on its search thread, so the server owns
// no strategy.
class UCIServer {
public:
    UCIServer() = default;
    UCIServer(const UCIServer&) = delete;
    UCIServer& operator=(const UCIServer&) = delete;
    virtual ~UCIServer() = default;

    // Puts the start position on `strategy` and attaches it; false after a runtime error.
    virtual bool setupBoard(unsigned orientation, unsigned flag);

    // Runs the one mode the arguments select (self-play, test suite, game file, else UCI).
    // Returns the process's exit code: 2 when a batch mode could not read or play a file it was
    // given, a test-suite line holds a field that is no number, or a self-play search failed;
    // else 0.
    int run(const std::string& text, const std::string& suitePath, const std::string& gamePath,
            int skill, int maxTime, int repeat, bool selfPlay, const std::string& resultsLog,
            double firstNumber, double secondNumber);

    // The UCI dialogue on standard input and output; returns at the end of input.
    void commandLoop();
    // The same dialogue on the given streams (the search's status line still goes to
    // standard output).
    void commandLoop(std::istream& in, std::ostream& out);
    // Handles one line of the dialogue; false for "quit". Errors are reported on `out`.
    bool handleLine(const std::string& line, std::ostream& out);

    // One search on the calling thread: sets up the position, replays the moves, asks
    // findMove and stores the checked answer in bestMove. Returns a copy of bestMove.
    std::string searchThread(std::vector<std::string> moves, std::string placement,
                             std::string sideText);
    // Runs searchThread on a thread of its own and waits for it.
    void runSearch(const std::vector<std::string>& moves, const std::string& placement,
                   const std::string& sideText);

    // Puts the FEN placement's pieces on the strategy (Black the first side) and applies the
    // castling and en-passant fields held in fenCastling / fenEnPassant.
    void setupFromFen(WowChessStrategy* strategy, const std::string& placement);

    // The engine's move text in the protocol's coordinate form.
    std::string toUciMove(const std::string& moveText, bool whiteSide) const;

    // "translate": short algebraic moves from the start position to coordinate texts. The
    // translation ends at the first token that cannot be read or played; that token is stored
    // in unreadToken when given (left alone when every token was translated); the command loop
    // then writes the error line alone, without a "translated" line.
    std::string translateMoves(const std::string& movesText, const std::string& gameName,
                               bool orientation, std::string* unreadToken = nullptr);

    // "help": the reply for one help line ("helpOut " and the squares). When a move of the line
    // cannot be played, nothing is changed, the reply names no square and the reason is stored
    // in `error` when given ("help: illegal move 'e2e5'"; left alone otherwise); the command
    // loop then writes the error line instead of the reply.
    std::string helpCommand(const std::string& line, std::string* error = nullptr);

    // Batch modes. playGameFile is false when the game file cannot be read ("No such file") or
    // holds a move that cannot be played (an error line); either way it searches nothing.
    // runTestSuite is false when the suite file cannot be read, or any of its lines fails: its
    // game file fails, or a field that should be a number is not.
    bool playGameFile(const std::string& path);
    bool runTestSuite(const std::string& path);
    // runSelfPlayTuning is false, with one line on standard error and no game played, when its
    // results log (logPath) cannot be opened for appending: a missing folder, a folder itself.
    // It is false too, with one line on standard error, as soon as a game's result line cannot
    // be appended to that log (its folder gone, a full disk); the lines before it stay.
    // It is also false, with one line on standard error after the search's own error line and
    // "bestmove" line, when a search fails: the loop ends there.
    bool runSelfPlayTuning();
    // Seams of the self-play loop for tests: the moves every game starts from (empty: the
    // start position), the number of games after which the loop ends (0: no limit) and a call
    // made at the end of every game, after its result line (empty: none).
    std::vector<std::string> selfPlayStartMoves;
    int selfPlayGameLimit = 0;
    std::function<void()> selfPlayGameEnded;

    // The position the command loop holds: the moves since the start position or since the
    // FEN placement, the FEN's fields (placement empty: the start position).
    std::vector<std::string> moveList;
    std::string fenCastling;   // FEN castling field; empty when the FEN gave none
    std::string fenEnPassant;  // FEN en-passant field; empty when the FEN gave none

    int unusedNumber = 1;
    std::string logPath;
    std::string lastCommand;
    std::string bestMove;
    std::string fenPlacement;
    std::string sideToMove;
    std::string expectedMove;
    std::vector<std::string> unusedList;
    int skillLevel = 3;
    int maxThinkingTime = 5000;
    int openingType = 5;
    int repeatCount = 10;
    int moveCount = 0;
    std::string clientType = "UCI";
    std::string readyText = "Quillmarch 10.0 ready";
    bool boardOrientation = true;
    bool unusedFlag = false;
    bool engineIsWhite = false;
    bool lineRead = false;  // set after every line read; read by nothing
    bool unusedFlag2 = false;
    bool fenPosition = false;
    double captureAiBase = 0.5;
    double spareTuningWeight = 0.9;
    WowChessStrategy* strategy = nullptr;  // only setupBoard uses it; not owned

private:
    void handleUci(std::ostream& out);
    void handleSetOption(const std::string& line, std::ostream& out);
    void handlePosition(const std::string& line, std::ostream& out);
    void handleGo(std::ostream& out);
    // Writes one error line for a failed command, on `out` and in the log, its control bytes
    // written as \xHH.
    void reportError(const std::string& message, std::ostream& out);
    // Builds the position on a fresh strategy: the game, the start position (empty placement)
    // or the FEN with its castling and en-passant fields, the owner of every piece, and the
    // legal prefix of the moves replayed. forSearch runs the FEN set-up with its logging and
    // bookkeeping; without it the pieces are only placed (the position line's check).
    ReplayResult buildPosition(WowChessStrategy& target, const std::vector<std::string>& moves,
                               const FenFields& fen, bool forSearch);

    std::string searchError;  // why the last search could not run as asked; "" when it did
};

// The process entry as a function: reads the command line, runs the selected mode and returns
// the exit code (0; 2 for a numeric argument that is not a number or a batch mode's failure).
int runMain(int argc, char** argv);

}  // namespace com::brenod::quillmarch
