#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace com::brenod::quillmarch {

// Globals the front end owns and the heuristics consult. The three exclusion lists are filled by
// nothing: they stay empty for the whole run, so worker threads only ever read them.
extern std::vector<std::int16_t> excludedSquares;     // pieceMove leaves a king listed here
extern std::vector<std::int32_t> excludedPieceSquares;  // step 28 refuses these target squares
extern std::vector<std::string> excludedMoves;        // pieceMove skips these move texts

// Row (0 = rank 8, 7 = rank 1) of each king of the last FEN placement set up, -1 before any.
// Written by the FEN set-up on the search thread while the starting thread waits in join; atomic
// (read and written relaxed) so that a reader on any thread never races with that write.
extern std::atomic<int> whiteKingRow;
extern std::atomic<int> blackKingRow;

// The UCI mode's copy of the run routine's first text argument; read by nothing.
extern std::string uciModeArgument;

}  // namespace com::brenod::quillmarch
