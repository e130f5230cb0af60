#pragma once

#include <string>

// The game's position history: how often each position of the game has stood on the board, for
// the repetition part of the draw test (board/draw_rules.h). The counts live in the game record
// (GameRecord::positionCounts), so that a worker clone carries them with the rest of the record.

namespace com::brenod::quillmarch {

class WowChessStrategy;

// The key of the current board with the side of sideToMove (0 white, 1 black) to move: one
// character per square (the piece's kind, upper case for white and lower case for black, '.' for
// an empty square), in square-code order, then 'w' or 'b'. Only pieces on a square count, and
// where a trial has put two pieces on one square the first of allPieces names it, as pieceAt
// does. The key holds what the pieces are and where they stand, so it does not depend on the
// board's orientation or on which piece object stands where; castling and en-passant rights are
// not part of it. An empty key when there is no current board.
std::string positionKey(WowChessStrategy& strategy, int sideToMove);

// Counts the current position, with sideToMove to move, once more.
void recordPosition(WowChessStrategy& strategy, int sideToMove);

// How often the position of the key has occurred in the game; 0 for one never recorded.
int positionOccurrences(const WowChessStrategy& strategy, const std::string& key);

// True when some position of the game has occurred twice or more: the only case in which a
// move can lead to a threefold repetition.
bool anyPositionRepeated(const WowChessStrategy& strategy);

}  // namespace com::brenod::quillmarch
