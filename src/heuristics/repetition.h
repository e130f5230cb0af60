#pragma once

#include <string>

namespace com::brenod::quillmarch {

class WowChessStrategy;

// Repetition guard: true when the move text, played now, would continue a pattern of moves
// coming back every four plies in the game record's moveHistory. A pure query of the history;
// false while it holds fewer than 13 entries. Mode 3 compares the side's own moves only (the
// move equals the one 4 plies back and the one 8 or 12 plies back); every other mode behaves as
// mode 2. An empty move text judges the history alone ("does it already repeat?").
// The heuristics pass mode 2 and a from-to text without capture mark.
bool isRepeatingMove(WowChessStrategy& strategy, const std::string& move, int mode);

}  // namespace com::brenod::quillmarch
