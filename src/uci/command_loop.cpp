// The UCI dialogue: one command per line on the input, replies on the output, each reply
// flushed at once so that a GUI reading the pipe sees it.

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "board/log.h"
#include "board/numbers.h"
#include "board/strategy.h"
#include "board/text_utils.h"
#include "uci/fen_setup.h"
#include "uci/paths.h"
#include "uci/uci_server.h"

namespace com::brenod::quillmarch {

namespace {

constexpr const char* kIdentification = "Quillmarch Varn v.12.0 by Orvalde Marvotellian";
constexpr const char* kBuildDate = " Build date: 19/8/2025 ";

bool holds(const std::string& line, const char* keyword) {
    return line.find(keyword) != std::string::npos;
}

// The tokens of a line between runs of white space.
std::vector<std::string> whitespaceTokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::string token;
    for (const char c : line) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
            if (!token.empty()) {
                tokens.push_back(token);
                token.clear();
            }
        } else {
            token += c;
        }
    }
    if (!token.empty()) {
        tokens.push_back(token);
    }
    return tokens;
}

// The option name of a "setoption" line: the words after "name" up to "value" (or the end),
// joined by single blanks; "" when the line has no "name".
std::string optionName(const std::string& line) {
    const std::vector<std::string> tokens = whitespaceTokens(line);
    auto word = std::find(tokens.begin(), tokens.end(), "name");
    std::string name;
    if (word == tokens.end()) {
        return name;
    }
    for (++word; word != tokens.end() && *word != "value"; ++word) {
        name += (name.empty() ? "" : " ") + *word;
    }
    return name;
}

// The text with its ASCII capitals made small: option names are compared without case.
std::string lowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

}  // namespace

void UCIServer::commandLoop() { commandLoop(std::cin, std::cout); }

void UCIServer::commandLoop(std::istream& in, std::ostream& out) {
    std::string line;
    // The end of the input ends the dialogue: the GUI has gone.
    while (readLine(in, line)) {
        if (!handleLine(line, out)) {
            out.flush();
            std::cout.flush();
            std::exit(1);
        }
    }
}

bool UCIServer::handleLine(const std::string& line, std::ostream& out) {
    lineRead = true;
    // Every echo of the input, on the output and in the log, has its control bytes escaped
    // ("\x1b"), so that raw bytes from the pipe never reach a terminal or split a log line.
    writeLog("READ: " + escapeControlBytes(line), logPath);
    try {
        if (holds(line, "uci") && !holds(line, "ucinewgame")) {
            handleUci(out);
        } else if (holds(line, "setoption")) {
            handleSetOption(line, out);
        } else if (holds(line, "isready")) {
            out << "readyok" << std::endl;
            writeLog("WRITE: readyok", logPath);
            lastCommand = "isready";
        } else if (holds(line, "ucinewgame")) {
            writeLog("WRITE: ucinewgame ", logPath);
            moveList.clear();
            moveCount = 0;
            fenPlacement.clear();
            fenCastling.clear();
            fenEnPassant.clear();
            lastCommand = "ucinewgame";
        } else if (holds(line, "position")) {
            handlePosition(line, out);
        } else if (holds(line, "go")) {
            handleGo(out);
        } else if (holds(line, "translate")) {
            // The moves start after "translate" and one blank.
            const std::string moves = line.size() > 10 ? line.substr(10) : std::string();
            std::string unread;
            const std::string translated =
                translateMoves(moves, clientType, boardOrientation, &unread);
            // A line with a move that cannot be read or played gets its error line alone: a
            // reply with the moves before it would pass for the whole game translated.
            if (unread.empty()) {
                out << "translated " << translated << std::endl;
            } else {
                reportError("translate: cannot read move '" + unread + "'", out);
            }
        } else if (holds(line, "help")) {
            std::string error;
            const std::string reply = helpCommand(line, &error);
            // A refused line gets its error line alone, as a refused "position" does.
            if (error.empty()) {
                out << reply << std::endl;
            } else {
                reportError(error, out);
            }
        } else if (line == "quit") {
            return false;
        } else {
            const std::string echo = escapeControlBytes(line);
            out << echo << std::endl;
            writeLog(echo + "/not implemented", logPath);
        }
    } catch (const std::exception& error) {
        reportError(error.what(), out);
    }
    return true;
}

void UCIServer::reportError(const std::string& message, std::ostream& out) {
    // Messages quote the input (a move text, an option name), so control bytes are escaped.
    const std::string text = escapeControlBytes(message);
    out << "info string error: " << text << std::endl;
    writeLog("ERROR: " + text, logPath);
}

void UCIServer::handleUci(std::ostream& out) {
    writeLog(std::string("WRITE: uciok ") + kIdentification, logPath);
    out << kIdentification << kBuildDate << '\n'
        << "option name Skill Level type spin default 3 min 0 max 3\n"
        << "option name Max thinking time type spin default 5000 min 1000 max 9999999\n"
        << "option name Opening type type spin default 5 min 1 max 5\n"
        << "uciok" << std::endl;
    writeLog("WRITE: uciok", logPath);
    lastCommand = "initialize";
}

void UCIServer::handleSetOption(const std::string& line, std::ostream& out) {
    // Names are compared word by word without case, as the protocol asks: optionName has
    // already joined the words with single blanks.
    const std::string name = optionName(line);
    const std::string key = lowerCase(name);
    const bool skill = key == "skill level";
    // "Max thinking" has always been taken for "Max thinking time" as well.
    const bool thinking = key == "max thinking time" || key == "max thinking";
    // "type" is a keyword of the protocol's option lines, so GUIs read the option "Opening
    // type" as "Opening" and send that name; both select it.
    const bool opening = key == "opening type" || key == "opening";
    lastCommand = "setoption";
    if (!skill && !thinking && !opening) {
        reportError("setoption: unknown option '" + name + "'", out);
        return;
    }
    // The value is the line's last blank-separated token. A value that is missing or no int
    // leaves every option as it was.
    const std::vector<std::string> tokens = splitText(line, " ");
    int value = 0;
    try {
        value = textToInt(tokens.empty() ? std::string() : tokens.back());
    } catch (const std::runtime_error& error) {
        reportError(std::string("setoption: ") + error.what(), out);
        return;
    }
    if (skill) {
        // Taken as unsigned: a negative value selects 3 as well.
        skillLevel = static_cast<unsigned>(value) < 3 ? value : 3;
    }
    if (thinking) {
        maxThinkingTime = (value >= 1000 && value <= 9999999) ? value : 5000;
    }
    if (opening) {
        openingType = value;
    }
}

void UCIServer::handlePosition(const std::string& line, std::ostream& out) {
    const std::vector<std::string> tokens = whitespaceTokens(line);
    // The new position is built and checked in full before it replaces the held one: a line
    // with a bad FEN or a move that cannot be played changes nothing.
    FenFields fen;
    std::vector<std::string> moves;
    const bool startpos = holds(line, "startpos");
    if (startpos) {
        // The moves follow "moves"; without that word every token after "startpos" is one.
        auto first = std::find(tokens.begin(), tokens.end(), "moves");
        if (first == tokens.end()) {
            first = std::find(tokens.begin(), tokens.end(), "startpos");
        }
        moves.assign(first == tokens.end() ? tokens.end() : first + 1, tokens.end());
    } else {
        const auto fenToken = std::find(tokens.begin(), tokens.end(), "fen");
        if (!holds(line, "fen") || fenToken == tokens.end()) {
            reportError("position needs startpos or fen", out);
            return;
        }
        std::string error =
            parseFenTokens(tokens, static_cast<std::size_t>(fenToken - tokens.begin()), fen, moves);
        if (error.empty()) {
            error = fenCheckError(fen, clientType);
        }
        if (!error.empty()) {
            reportError(error, out);
            return;
        }
    }
    WowChessStrategy check;
    const ReplayResult replay = buildPosition(check, moves, fen, false);
    if (!replay.error.empty()) {
        reportError(replay.error, out);
        return;
    }
    moveList = replay.replayed;
    fenPlacement = fen.placement;
    fenCastling = fen.castling;
    fenEnPassant = fen.enPassant;
    if (startpos) {
        // The side letter stays: it is read only together with a FEN placement.
        moveCount = static_cast<int>(moveList.size());
        fenPosition = false;
        lastCommand = "startpos";
    } else {
        sideToMove = fen.side;
    }
}

void UCIServer::handleGo(std::ostream& out) {
    runSearch(moveList, fenPlacement, sideToMove);
    if (!searchError.empty()) {
        reportError(searchError, out);
    }
    out << "bestmove " << bestMove << std::endl;
    if (lastCommand == "startpos" || lastCommand == "fen" || lastCommand == "go") {
        ++moveCount;
    }
    lastCommand = "go";
}

}  // namespace com::brenod::quillmarch
