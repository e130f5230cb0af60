#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/strategy.h"
#include "uci/fen_setup.h"
#include "uci/move_replay.h"

namespace com::brenod::quillmarch::testing {

// A strategy holding the position of a full or short FEN ("startpos" for the start position),
// set up as the front end sets it up, with the moves replayed on it.
struct UciPosition {
    std::unique_ptr<WowChessStrategy> strategy = std::make_unique<WowChessStrategy>();
    ReplayResult replay;
};

UciPosition uciPosition(const std::string& fen, const std::vector<std::string>& moves = {});

// The legal moves of the side to move of the position, as protocol texts.
std::vector<std::string> legalMovesOf(UciPosition& position);

// True when the move (a protocol text) is legal for the side to move after the moves.
bool isLegalMoveIn(const std::string& fen, const std::vector<std::string>& moves,
                   const std::string& move);

// The FEN fields of a FEN text ("startpos" gives empty fields).
FenFields fenFieldsOf(const std::string& fen);

// Splits on blanks.
std::vector<std::string> words(const std::string& text);

}  // namespace com::brenod::quillmarch::testing
