/*
 * Builds test positions the way the front end does and answers legality questions about them.
 * uciPosition starts a "UCI" game, sets up either the start position or the FEN's placement and
 * rights, attaches the board, then replays the moves. legalMovesOf takes the side to move and last
 * move from that replay, and isLegalMoveIn chains both and searches the list.
 */
#include "uci/uci_test_support.h"

#include <algorithm>
#include <sstream>

namespace com::brenod::quillmarch::testing {

std::vector<std::string> words(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> out;
    std::string word;
    while (stream >> word) {
        out.push_back(word);
    }
    return out;
}

FenFields fenFieldsOf(const std::string& fen) {
    FenFields fields;
    // "startpos" leaves every field empty, which uciPosition reads as the start position; a FEN
    // with no words does the same.
    if (fen == "startpos") {
        return fields;
    }
    const std::vector<std::string> parts = words(fen);
    // Missing fields stay empty, so "8/8/8 w" gives empty castling and en passant.
    fields.placement = parts.size() > 0 ? parts[0] : "";
    fields.side = parts.size() > 1 ? parts[1] : "";
    fields.castling = parts.size() > 2 ? parts[2] : "";
    fields.enPassant = parts.size() > 3 ? parts[3] : "";
    return fields;
}

UciPosition uciPosition(const std::string& fen, const std::vector<std::string>& moves) {
    UciPosition position;
    WowChessStrategy& strategy = *position.strategy;
    strategy.newGame("UCI");
    strategy.setGameMode("UCI", 1);
    const FenFields fields = fenFieldsOf(fen);
    if (fields.placement.empty()) {
        strategy.setupStartPosition("UCI", true, true);
        strategy.attachBoard("UCI");
    } else {
        placeFenPieces(strategy, fields.placement, "UCI", true);
        strategy.attachBoard("UCI");
        applyFenRights(strategy, fields);
    }
    // Any side other than "b", empty included, starts the replay with white to move.
    position.replay = replayMoves(strategy, moves, fields.side != "b", "UCI", true);
    return position;
}

std::vector<std::string> legalMovesOf(UciPosition& position) {
    return legalUciMoves(*position.strategy, position.replay.whiteToMove ? 0 : 1,
                         position.replay.lastMoveText);
}

bool isLegalMoveIn(const std::string& fen, const std::vector<std::string>& moves,
                   const std::string& move) {
    UciPosition position = uciPosition(fen, moves);
    const std::vector<std::string> legal = legalMovesOf(position);
    return std::find(legal.begin(), legal.end(), move) != legal.end();
}

}  // namespace com::brenod::quillmarch::testing
