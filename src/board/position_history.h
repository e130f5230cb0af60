#pragma once

#include <string>

// The game's position history: how often each position of the game has stood on the board, for
// the repetition part of the draw test (board/draw_rules.h). The counts live in the game record
// (GameRecord::positionCounts), so that a worker clone carries them with the rest of the record.

namespace com::brenod::quillmarch {

class WowChessStrategy;

// The key of the current board with the side of sideToMove (0 white, 1 black) to move, reached
// by lastMoveText (the previous move as a coordinate text, "" for none). Two positions are the
// same position of the game when their keys are equal, which takes the same placement, the same
// side to move, the same castling rights and the same en-passant capture. The key holds:
// - the placement: one character per square (the piece's kind, upper case for white and lower
//   case for black, '.' for an empty square), in square-code order. Only pieces on a square
//   count, and where a trial has put two pieces on one square the first of allPieces names it,
//   as pieceAt does;
// - 'w' or 'b' for the side to move;
// - the castling rights, four characters: for White then Black, the rook on file a and the rook
//   on file h ('A', 'H', 'a', 'h' when the king may still castle with it, '-' when not). A
//   right is what the legal-move list needs of the pieces themselves (legal_moves.h): the side
//   has not castled, its king and that rook both are unmoved castling pieces
//   (isUnmovedCastlingPiece: never moved in the game, nor by a trial still on the board) and
//   the king's castling geometry reaches the rook. What only stands in the way for now (a check,
//   an attacked or occupied square between them) keeps the right. The moves the decision steps
//   record during a search are not played and take no right away;
// - the square an en-passant capture lands on, only when the side to move has a legal one after
//   lastMoveText (a capture that would leave its own king attacked does not count), else '-'.
// The key holds what the pieces are and where they stand, so it does not depend on the board's
// orientation or on which piece object stands where. An empty key when there is no current
// board.
std::string positionKey(WowChessStrategy& strategy, int sideToMove,
                        const std::string& lastMoveText);

// Counts the current position, with sideToMove to move after lastMoveText, once more.
void recordPosition(WowChessStrategy& strategy, int sideToMove, const std::string& lastMoveText);

// How often the position of the key has occurred in the game; 0 for one never recorded.
int positionOccurrences(const WowChessStrategy& strategy, const std::string& key);

// True when some position of the game has occurred twice or more: the only case in which a
// move can lead to a threefold repetition.
bool anyPositionRepeated(const WowChessStrategy& strategy);

}  // namespace com::brenod::quillmarch
