/*
 * Defines the storage for the front end's globals: the lists and text start empty, and both king
 * rows start at -1.
 */
#include "search/engine_globals.h"

namespace com::brenod::quillmarch {

std::vector<std::int16_t> excludedSquares;
std::vector<std::int32_t> excludedPieceSquares;
std::vector<std::string> excludedMoves;
std::atomic<int> whiteKingRow{-1};
std::atomic<int> blackKingRow{-1};
std::string uciModeArgument;

}  // namespace com::brenod::quillmarch
