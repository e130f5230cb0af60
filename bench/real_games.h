#pragma once

#include <string>
#include <vector>

namespace com::brenod::quillmarch::bench {

// A game played by people, move by move in the protocol's coordinate form (castling as the
// king's move), from the start position.
struct RealGame {
    const char* name;
    std::vector<std::string> moves;
};

// A handful of well-known master games: open and closed openings, sacrificial middlegames and
// a long late middlegame, each played to its mate.
const std::vector<RealGame>& realGames();

// The positions of the games as "position startpos moves ..." lines: one before every move of
// every game, in game order ("position startpos" for the first).
std::vector<std::string> realGamePositionLines();

}  // namespace com::brenod::quillmarch::bench
