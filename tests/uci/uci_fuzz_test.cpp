// A seeded stream of valid and malformed lines sent to one engine process, as a careless GUI
// user or a broken tournament runner would send them: truncated and garbage FENs, unknown and
// illegal moves, options with values that are missing, huge, negative or no number, lines of a
// hundred thousand characters, empty lines, control bytes and CR line ends, mixed with the
// commands of a normal game and searches at every Skill Level.
//
// The engine must answer every "isready" with "readyok", send for every "go" a move that is
// legal in the position it holds (or "0000" when there is none), keep running to the end of its
// input and then exit with 0. The position the engine holds is followed here: a line that sets
// up a legal position replaces it, a malformed one leaves it as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/strategy.h"
#include "board/text_utils.h"
#include "real_games.h"
#include "uci/engine_process.h"
#include "uci/uci_test_support.h"

namespace com::brenod::quillmarch {
namespace {

constexpr unsigned kSeed = 20261212;
constexpr std::size_t kScriptLines = 2400;
constexpr std::size_t kLongLineLength = 100000;
constexpr std::size_t kSyncEvery = 24;     // lines between two waits for the engine
constexpr std::size_t kSkill3Every = 400;  // lines between two searches at Skill Level 3
constexpr int kReplyTimeoutMs = 180000;    // generous: sanitizer builds run slowly
constexpr int kSkill3ThinkingMs = 1000;

// Legal set-ups, from openings to endings, with castling, en passant, promotion, check, mate and
// stalemate among them.
const char* const kLegalFens[] = {
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
    "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    "rnbqk2r/ppp1ppbp/3p1np1/8/2PPP3/2N5/PP3PPP/R1BQKBNR w KQkq - 1 5",
    "r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/5N1P/PPBN1PP1/R1BQR1K1 w - - 0 13",
    "2rq1rk1/pp1bppbp/3p1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R b - - 0 12",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b KQkq - 0 1",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "3r2k1/pp3ppp/2p5/4q3/4P3/1P3Q1P/P4PP1/3R2K1 w - - 0 25",
    "8/P6k/8/8/8/8/6Kp/8 w - - 0 1",
    "8/P6k/8/8/8/8/6Kp/8 b - - 0 1",
    "4k3/8/8/8/8/8/4q3/4K3 w - - 0 1",
    "8/5k2/8/3K4/8/8/4P3/8 w - - 0 50",
    "8/8/8/8/4k3/8/1Q6/4K3 b - - 0 60",
    "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",
    "6rk/5Npp/8/8/8/8/8/6K1 b - - 0 1",
    "4k3/8/8/8/8/8/3P4/R3K3 w",
    "8/8/4k3/8/8/4K3/4P3/8 b",
};

// What the command loop does with a line: the first keyword test that matches, after the one
// CR that ends a line is dropped.
enum class Handler {
    Uci,
    SetOption,
    IsReady,
    UciNewGame,
    Position,
    Go,
    Translate,
    Help,
    Quit,
    Echo
};

Handler handlerOf(std::string line) {
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    const auto holds = [&line](const char* keyword) {
        return line.find(keyword) != std::string::npos;
    };
    if (holds("uci") && !holds("ucinewgame")) return Handler::Uci;
    if (holds("setoption")) return Handler::SetOption;
    if (holds("isready")) return Handler::IsReady;
    if (holds("ucinewgame")) return Handler::UciNewGame;
    if (holds("position")) return Handler::Position;
    if (holds("go")) return Handler::Go;
    if (holds("translate")) return Handler::Translate;
    if (holds("help")) return Handler::Help;
    if (line == "quit") return Handler::Quit;
    return Handler::Echo;
}

// The position the engine holds: a FEN ("startpos" for the start position) and the moves it
// played on it.
struct HeldPosition {
    std::string fen = "startpos";
    std::vector<std::string> moves;
};

std::string describe(const HeldPosition& position) {
    std::string text = position.fen;
    for (const std::string& move : position.moves) {
        text += " " + move;
    }
    return text;
}

// One answer the engine owes, in the order the lines were sent.
struct ExpectedAnswer {
    enum Kind { ReadyOk, UciOk, BestMove } kind = ReadyOk;
    std::size_t line = 0;   // index of the line that asks for it
    HeldPosition position;  // BestMove: the position the move must be legal in
};

const char* kindName(ExpectedAnswer::Kind kind) {
    switch (kind) {
        case ExpectedAnswer::ReadyOk:
            return "readyok";
        case ExpectedAnswer::UciOk:
            return "uciok";
        default:
            return "bestmove";
    }
}

// Builds the seeded script and follows the position and the answers it asks for.
class FuzzScript {
  public:
    explicit FuzzScript(unsigned seed) : random_(seed) {}

    // The script opens with the levels it searches at.
    void start() {
        add("uci");
        setSkill(0);
        add("setoption name Max thinking time value " + std::to_string(kSkill3ThinkingMs));
        add("isready");
    }

    void build() {
        while (lines.size() < kScriptLines) {
            if (lines.size() / kSkill3Every >= skill3Searches_ + 1) {
                addSkill3Search();
            }
            // Each kind of line takes its share of the script, in percent.
            using Generator = void (FuzzScript::*)();
            static constexpr std::pair<int, Generator> kShares[] = {
                {14, &FuzzScript::addLegalPosition},
                {10, &FuzzScript::addMalformedPosition},
                {13, &FuzzScript::addGo},
                {9, &FuzzScript::addIsReady},
                {9, &FuzzScript::addMalformedOption},
                {5, &FuzzScript::addStopOrPonderhit},
                {5, &FuzzScript::addTranslate},
                {5, &FuzzScript::addHelp},
                {6, &FuzzScript::addEmptyOrControlLine},
                {2, &FuzzScript::addLongLine},
                {8, &FuzzScript::addOtherCommand},
                {14, &FuzzScript::addGarbage},
            };
            int pick = below(100);
            for (const auto& [share, generate] : kShares) {
                if (pick < share) {
                    (this->*generate)();
                    break;
                }
                pick -= share;
            }
        }
        for (int level = 0; level < 3; ++level) {
            if (!searchedAt_[level]) {
                setSkill(level);
                add("go");
            }
        }
        add("isready");
    }

    std::vector<std::string> lines;
    std::vector<ExpectedAnswer> expected;
    std::vector<std::string> buildFaults;  // moves the replay took that it should have refused

  private:
    int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }
    bool chance(int percent) { return below(100) < percent; }
    std::string pickOf(const std::vector<std::string>& items) {
        return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
    }

    // Sends a line whose effect follows from its handler alone; lines that set up a position
    // go through addPositionLine.
    void add(const std::string& line) {
        const Handler handler = handlerOf(line);
        EXPECT_NE(handler, Handler::Quit) << "the script never ends the engine";
        EXPECT_NE(handler, Handler::Position) << "position lines go through addPositionLine";
        lines.push_back(line);
        switch (handler) {
            case Handler::Uci:
                expect(ExpectedAnswer::UciOk);
                break;
            case Handler::IsReady:
                expect(ExpectedAnswer::ReadyOk);
                break;
            case Handler::UciNewGame:
                held_ = HeldPosition{};
                break;
            case Handler::Go:
                expect(ExpectedAnswer::BestMove);
                searchedAt_[skill_] = true;
                break;
            case Handler::Help: {
                // "help" plays the line's moves from the start position and keeps them; a line
                // without moves empties the move list and keeps the FEN; a line with a move
                // that cannot be played changes nothing.
                std::string received = line;
                if (!received.empty() && received.back() == '\r') {
                    received.pop_back();
                }
                const std::vector<std::string> moves = extractMoves(received);
                if (moves.empty()) {
                    held_.moves.clear();
                } else {
                    testing::UciPosition played = testing::uciPosition("startpos", moves);
                    if (played.replay.error.empty()) {
                        held_ = HeldPosition{"startpos", played.replay.replayed};
                    }
                }
                break;
            }
            default:
                break;
        }
    }

    // A random line may go through add: it neither ends the engine, nor sets up a position,
    // nor changes an option (the script keeps the searches at the levels it chose).
    bool isSafeForAdd(const std::string& line) const {
        const Handler handler = handlerOf(line);
        return handler != Handler::Quit && handler != Handler::Position &&
               handler != Handler::SetOption;
    }

    void addPositionLine(const std::string& line, const HeldPosition* newPosition) {
        EXPECT_EQ(handlerOf(line), Handler::Position) << line;
        lines.push_back(line);
        if (newPosition != nullptr) {
            held_ = *newPosition;
        }
    }

    void expect(ExpectedAnswer::Kind kind) {
        ExpectedAnswer answer;
        answer.kind = kind;
        answer.line = lines.size() - 1;
        answer.position = held_;
        expected.push_back(answer);
    }

    void setSkill(int level) {
        skill_ = level;
        add("setoption name Skill Level value " + std::to_string(level));
    }

    void addSkill3Search() {
        ++skill3Searches_;
        const int before = skill_;
        add("setoption name Skill Level value 3");
        add("setoption name Max thinking time value " + std::to_string(kSkill3ThinkingMs));
        add("go");
        // The search ran at Skill Level 3; the lines after it search at the lower levels again.
        setSkill(before);
    }

    // The legal moves in a fixed order: the engine's list follows its random direction order.
    static std::vector<std::string> sortedLegalMoves(const HeldPosition& position) {
        testing::UciPosition current = testing::uciPosition(position.fen, position.moves);
        std::vector<std::string> legal = testing::legalMovesOf(current);
        std::sort(legal.begin(), legal.end());
        return legal;
    }

    // A random walk of legal moves from a FEN, or a stretch of a real game.
    HeldPosition legalPosition() {
        HeldPosition position;
        if (chance(40)) {
            const bench::RealGame& game = bench::realGames()[static_cast<std::size_t>(
                below(static_cast<int>(bench::realGames().size())))];
            const int length = below(static_cast<int>(game.moves.size()) + 1);
            position.moves.assign(game.moves.begin(), game.moves.begin() + length);
            return position;
        }
        if (chance(70)) {
            position.fen = pickOf(kLegalFens);
        }
        const int plies = below(chance(20) ? 60 : 12);
        for (int ply = 0; ply < plies; ++ply) {
            const std::vector<std::string> legal = sortedLegalMoves(position);
            if (legal.empty()) {
                break;
            }
            position.moves.push_back(pickOf(legal));
        }
        return position;
    }

    // A move text the position cannot play: unreadable, from an empty square, or illegal for
    // the piece on its square.
    std::string refusedMove(const HeldPosition& position) {
        static const char* const kUnreadable[] = {"z9z9",
                                                  "e2e9",
                                                  "xxxx",
                                                  "e2",
                                                  "e2e4e5",
                                                  "a1a1",
                                                  "e7e8k",
                                                  "e2-e4",
                                                  "E2E4",
                                                  "e2e4\x01",
                                                  "-",
                                                  "\xc3\xa9"
                                                  "2e4"};
        const int kind = below(3);
        if (kind == 0) {
            return pickOf(kUnreadable);
        }
        testing::UciPosition current = testing::uciPosition(position.fen, position.moves);
        const std::vector<std::string> legal = testing::legalMovesOf(current);
        for (int attempt = 0; attempt < 200; ++attempt) {
            const int fromFile = below(8);
            const int fromRank = 1 + below(8);
            std::string move{static_cast<char>('a' + fromFile), static_cast<char>('0' + fromRank),
                             static_cast<char>('a' + below(8)), static_cast<char>('1' + below(8))};
            // squareCode: file * 10 + (8 - rank).
            const bool empty = current.strategy->pieceAt(fromFile * 10 + 8 - fromRank) == nullptr;
            if ((kind == 1) == empty &&
                std::find(legal.begin(), legal.end(), move) == legal.end()) {
                return move;
            }
        }
        return "h9h9";
    }

    static std::string withMoves(const std::string& head, const std::vector<std::string>& moves) {
        std::string line = head;
        if (!moves.empty()) {
            line += " moves";
            for (const std::string& move : moves) {
                line += " " + move;
            }
        }
        return line;
    }

    void addLegalPosition() {
        HeldPosition position = legalPosition();
        std::vector<std::string> sent = position.moves;
        // A line with a move that cannot be played is refused whole: the position stays.
        const bool refused = chance(30);
        if (refused) {
            sent.push_back(refusedMove(position));
            if (chance(50)) {
                sent.push_back("e2e4");  // never played: the replay stops at the refused move
            }
        }
        const std::string head =
            position.fen == "startpos" ? "position startpos" : "position fen " + position.fen;
        std::string line = withMoves(head, sent);
        if (chance(10)) {
            line += '\r';
        }
        // The engine's replay must stop exactly where the refused move stands.
        testing::UciPosition replayed = testing::uciPosition(position.fen, sent);
        if (replayed.replay.replayed != position.moves) {
            buildFaults.push_back(line);
        }
        addPositionLine(line, refused ? nullptr : &position);
    }

    // A FEN that no game can reach or that is not a FEN at all; the engine keeps its position.
    std::string malformedFen() {
        const std::string legal = pickOf(kLegalFens);
        const std::string placement = legal.substr(0, legal.find(' '));
        switch (below(9)) {
            case 0:  // truncated inside the placement
                return placement.substr(0, 1 + static_cast<std::size_t>(
                                                   below(static_cast<int>(placement.size()) - 1))) +
                       (chance(50) ? " w" : "");
            case 1: {  // garbage with at least one character no FEN holds
                static const char kAlphabet[] = "pnbrqkPNBRQK12345678/x?#90-";
                std::string text;
                const int length = 1 + below(70);
                for (int i = 0; i < length; ++i) {
                    text += kAlphabet[below(static_cast<int>(sizeof kAlphabet) - 1)];
                }
                text.insert(static_cast<std::size_t>(below(static_cast<int>(text.size()) + 1)), 1,
                            "x?#9"[below(4)]);
                return text + " w - - 0 1";
            }
            case 2:  // nine ranks
                return placement + (chance(50) ? "/8" : "/4k3") + " w - - 0 1";
            case 3: {  // three kings: an empty square becomes a third king
                std::string text = placement;
                const std::size_t digit = text.find_first_of("12345678");
                const int run = text[digit] - '0';
                const std::string king = chance(50) ? "K" : "k";
                text.replace(digit, 1, run > 1 ? king + std::to_string(run - 1) : king);
                return text + " b - - 0 1";
            }
            case 4:  // a side to move that does not exist
                return placement + " " + std::string(pickOf({"x", "W", "white", "-", "wb"}));
            case 5:  // pawns on the last ranks, a missing king, too many pieces
                return pickOf({"4k2P/8/8/8/8/8/8/4K3 w - - 0 1", "4k3/8/8/8/8/8/8/p3K3 b",
                               "8/8/8/8/8/8/8/4K3 w", "QQQQkQQQ/QQQQQQQQ/Q7/8/8/8/8/4K3 w",
                               "8/8/8/8/8/8/8/8 w - - 0 1"});
            case 6:  // the side not to move is in check
                return pickOf({"4k2R/8/8/8/8/8/8/4K3 w - - 0 1", "4k3/8/8/8/8/8/8/r3K3 b - - 0 1"});
            case 7:  // castling and en-passant fields that cannot be
                return placement + pickOf({" w KQkqK - 0 1", " w X - 0 1", " b - e9 0 1",
                                           " w - z6 0 1", " w - e4 0 1"});
            default:  // rows of the wrong length
                return pickOf({"rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w",
                               "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w",
                               "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRR w"});
        }
    }

    template <std::size_t N>
    std::string pickOf(const char* const (&items)[N]) {
        return items[static_cast<std::size_t>(below(static_cast<int>(N)))];
    }
    std::string pickOf(std::initializer_list<const char*> items) {
        return *(items.begin() + below(static_cast<int>(items.size())));
    }

    void addMalformedPosition() {
        const int kind = below(10);
        if (kind == 0) {
            addPositionLine(pickOf({"position", "position fen", "position fen moves e2e4",
                                    "position moves e2e4", "position start", "position fen  ",
                                    "position\tfen\t"}),
                            nullptr);
            return;
        }
        std::string line = "position fen " + malformedFen();
        if (chance(30)) {
            line += " moves e2e4 e7e5";
        }
        addPositionLine(line, nullptr);
    }

    void addGo() {
        if (chance(8)) {
            setSkill(below(3));
        }
        add(pickOf({"go", "go", "go", "go wtime 300000 btime 300000 winc 0 binc 0", "go infinite",
                    "go depth 5", "go movetime -1", "go nodes abc", "go ponder",
                    "go searchmoves e2e4 zzzz", "go movestogo 99999999999999999999", "go\r", " go ",
                    "go\x01\x02", "go wtime -5 btime x"}));
    }

    void addIsReady() {
        add(pickOf({"isready", "isready", "isready", "isready\r", "  isready  ", "isready\x07",
                    "isready now", "\tisready"}));
    }

    void addMalformedOption() {
        static const char* const kNames[] = {"Skill Level", "Max thinking time", "Opening type",
                                             "Hash", ""};
        static const char* const kValues[] = {"",
                                              " ",
                                              "99999999999999999999999",
                                              "2147483647",
                                              "2147483648",
                                              "-1",
                                              "-2147483649",
                                              "-7",
                                              "abc",
                                              "1e3",
                                              "0x10",
                                              "3.5",
                                              "2\x01",
                                              "\x7f",
                                              "9999999",
                                              "10000000",
                                              "999",
                                              "0"};
        const std::string name = pickOf(kNames);
        std::string line;
        switch (below(4)) {
            case 0:
                line = "setoption name " + name;  // no value at all
                break;
            case 1:
                line = "setoption name " + name + " value";
                break;
            case 2:
                line = "setoption";
                break;
            default:
                line = "setoption name " + name + " value " + pickOf(kValues);
        }
        if (chance(10)) {
            line += '\r';
        }
        add(line);
        // A bad value may have moved the Skill Level to 3 or the time to 5000 ms; the searches
        // of the script stay at the lower levels apart from the planned ones.
        if (name == "Skill Level" || name == "Max thinking time" || line == "setoption") {
            setSkill(skill_);
            add("setoption name Max thinking time value " + std::to_string(kSkill3ThinkingMs));
        }
    }

    void addStopOrPonderhit() {
        add(pickOf({"stop", "ponderhit", "stop\r", "ponderhit now", "stop stop", "ponderhit\x1b",
                    "stop 123"}));
    }

    void addTranslate() {
        add(pickOf({"translate", "translate ", "translate Qh9 e5", "translate e4 e5 Nf3 Nc6 Bb5",
                    "translate e4 e5 Nf3 Nc6 Bb5 a6 Bxc6 dxc6 O-O", "translate O-O-O-O",
                    "translate Ke2 Ke7 Kd3 Kd6", "translate \x01\x02", "translate e4 e4",
                    "translate exd5", "translate N", "translate xx", "translate Pe4",
                    "translate e8=Q", "translate 1. e4 e5 2. Nf3", "translate d4 d5 c4 dxc4 e3 b5",
                    "translatee4", "translate e4 d5 exd5 Qxd5 Nc3 Qa5 Nf3 Nf6 Bc4 Bf5"}));
    }

    void addHelp() {
        add(pickOf({"help", "help ", "help 9", "help 99 e2e4", "help -1 e2e4", "help ab e2e4",
                    "help 6", "help 67 e2e4 zzzz", "help 47 e2e4 e7e5 e1e2", "help 00", "help 1e9",
                    "help 40 e2e4 e7e5 g1f3 b8c6 f1c4 g8f6", "help 77\r",
                    "help 47 e2e4 e7e5 e1e2 e8e7 e2e3 e7e6 e3e4"}));
    }

    void addEmptyOrControlLine() {
        std::string line;
        switch (below(5)) {
            case 0:
                break;  // empty
            case 1:
                line = pickOf({" ", "\t", "\r", "  \r", "\r\r"});
                break;
            case 2: {
                const int length = 1 + below(12);
                for (int i = 0; i < length; ++i) {
                    const int byte = below(33);
                    // Control bytes other than the line end, and DEL.
                    line += static_cast<char>(byte == 10 ? 0 : (byte == 32 ? 127 : byte));
                }
                break;
            }
            case 3: {
                const int length = 1 + below(12);
                for (int i = 0; i < length; ++i) {
                    line += static_cast<char>(128 + below(128));  // no valid UTF-8
                }
                break;
            }
            default:
                line = "\x1b[2J\x1b[H";
                line += std::string(2, '\0');
                line += "\x04";
        }
        add(line);
    }

    void addLongLine() {
        std::string line;
        switch (below(8)) {
            case 0: {  // printable garbage
                static const char kAlphabet[] =
                    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 /-+=#.,;:!?";
                do {
                    line.clear();
                    while (line.size() < kLongLineLength) {
                        line += kAlphabet[below(static_cast<int>(sizeof kAlphabet) - 1)];
                    }
                } while (!isSafeForAdd(line));
                add(line);
                return;
            }
            case 1: {  // a long game of knight moves back and forth
                static const char* const kShuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
                HeldPosition position;
                line = "position startpos moves";
                for (std::size_t i = 0; line.size() < kLongLineLength; ++i) {
                    line += " ";
                    line += kShuffle[i % 4];
                    position.moves.push_back(kShuffle[i % 4]);
                }
                addPositionLine(line, &position);
                add("go");
                return;
            }
            case 2:
                line = "setoption name Opening type value " + std::string(kLongLineLength, '7');
                add(line);
                return;
            case 3:
                line = "position fen " + std::string(kLongLineLength, '8') + " w";
                addPositionLine(line, nullptr);
                return;
            case 4:
                line = "translate";
                while (line.size() < kLongLineLength) {
                    line += " Nf3 Nf6 Ng1 Ng8";
                }
                add(line);
                return;
            case 5:
                line = "help 67";
                while (line.size() < kLongLineLength) {
                    line += " e2e4";
                }
                add(line);
                return;
            case 6:
                add("isready" + std::string(kLongLineLength, ' '));
                return;
            default:
                line = "go";
                while (line.size() < kLongLineLength) {
                    line += " wtime 1000";
                }
                add(line);
                return;
        }
    }

    void addOtherCommand() {
        add(pickOf({"uci", "ucinewgame", "debug on", "debug off", "register later", "quit ",
                    " quit", "quit\t", "QUIT", "Quit", "uci\r", "ucinewgame\r",
                    "setoption name Skill Level value 1", "info string hello", "bestmovee2e4"}));
        if (lines.back() == "setoption name Skill Level value 1") {
            skill_ = 1;
        }
    }

    void addGarbage() {
        std::string line;
        do {
            line.clear();
            const int length = 1 + below(80);
            for (int i = 0; i < length; ++i) {
                char c = static_cast<char>(1 + below(255));
                if (c == '\n') {
                    c = ' ';
                }
                line += c;
            }
        } while (!isSafeForAdd(line));
        add(line);
    }

    std::mt19937 random_;
    HeldPosition held_;
    int skill_ = 3;  // the engine starts at Skill Level 3; the script lowers it first
    std::size_t skill3Searches_ = 0;
    bool searchedAt_[4] = {false, false, false, false};
};

// The sent lines around index i, for a failure message.
std::string around(const std::vector<std::string>& lines, std::size_t i) {
    std::ostringstream text;
    const std::size_t first = i < 4 ? 0 : i - 4;
    for (std::size_t k = first; k <= i && k < lines.size(); ++k) {
        std::string shown = lines[k].substr(0, 120);
        for (char& c : shown) {
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
                c = '.';
            }
        }
        text << "  [" << k << "] " << shown << (lines[k].size() > 120 ? "..." : "") << "\n";
    }
    return text.str();
}

TEST(UciFuzz, SeededMixOfGoodAndMalformedLines) {
    // QUILLMARCH_FUZZ_SEED replaces the seed, to explore other streams by hand.
    const char* seedText = std::getenv("QUILLMARCH_FUZZ_SEED");
    FuzzScript script(
        seedText != nullptr ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : kSeed);
    script.start();
    script.build();
    ASSERT_GE(script.lines.size(), 2000u);
    EXPECT_TRUE(script.buildFaults.empty())
        << "the replay played past a refused move: " << script.buildFaults.front().substr(0, 200);

    // QUILLMARCH_FUZZ_SCRIPT names a file that gets the script, one line each, to replay a
    // failure by hand.
    if (const char* dump = std::getenv("QUILLMARCH_FUZZ_SCRIPT")) {
        std::ofstream out(dump, std::ios::binary);
        for (const std::string& line : script.lines) {
            out << line << '\n';
        }
    }
    const std::string home = testing::makeTempFolder();
    std::filesystem::create_directories(home + "/Documents");
    {
        testing::EngineSession engine({}, home);
        std::size_t syncs = 0;
        std::size_t sinceSync = 0;
        for (std::size_t i = 0; i < script.lines.size(); ++i) {
            engine.send(script.lines[i]);
            ++sinceSync;
            // Waiting for the echo of a marker line keeps both pipes from filling up and shows
            // at once when the engine has died.
            if (sinceSync >= kSyncEvery || script.lines[i].size() > 1000 ||
                i + 1 == script.lines.size()) {
                const std::string marker = "fuzz-sync-" + std::to_string(++syncs) + ";";
                engine.send(marker);
                ASSERT_EQ(engine.readUntil(marker, kReplyTimeoutMs), marker)
                    << "no answer after line " << i << " (timed out: " << engine.timedOut << ")\n"
                    << around(script.lines, i) << engine.stderrText();
                sinceSync = 0;
            }
        }
        engine.closeInput();
        EXPECT_EQ(engine.waitExit(kReplyTimeoutMs), 0) << engine.stderrText();

        // The answers, in order: each kind as owed, each move legal where it was asked for.
        std::vector<std::string> answers;
        for (const std::string& line : engine.output()) {
            if (line == "readyok" || line == "uciok" || line.rfind("bestmove ", 0) == 0) {
                answers.push_back(line);
            }
        }
        ASSERT_EQ(answers.size(), script.expected.size());
        std::size_t searches = 0;
        for (std::size_t i = 0; i < answers.size(); ++i) {
            const ExpectedAnswer& owed = script.expected[i];
            const std::string& answer = answers[i];
            if (owed.kind != ExpectedAnswer::BestMove) {
                ASSERT_EQ(answer, kindName(owed.kind)) << around(script.lines, owed.line);
                continue;
            }
            ASSERT_EQ(answer.rfind("bestmove ", 0), 0u) << around(script.lines, owed.line);
            ++searches;
            const std::string move = answer.substr(9);
            testing::UciPosition position =
                testing::uciPosition(owed.position.fen, owed.position.moves);
            ASSERT_EQ(position.replay.error, "") << describe(owed.position);
            const std::vector<std::string> legal = testing::legalMovesOf(position);
            if (legal.empty()) {
                EXPECT_EQ(move, "0000") << describe(owed.position);
            } else {
                EXPECT_NE(std::find(legal.begin(), legal.end(), move), legal.end())
                    << "bestmove " << move << " in " << describe(owed.position).substr(0, 400)
                    << "\n"
                    << around(script.lines, owed.line);
            }
        }
        EXPECT_GT(searches, 100u);
    }
    std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace com::brenod::quillmarch
