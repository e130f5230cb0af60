#pragma once

#include <string>

namespace com::brenod::quillmarch {

class WowChessStrategy;

// Does the move end the game in a draw while the mover's side is ahead in material?
//
// The move is played on trial (MoveTextTrial, the text forms of stalematesWhileAhead) and taken
// back. When the side of `moverColor` then has more material than the opponent (sideMaterial),
// the answer is true for any of:
// - the opponent is stalemated (as stalematesWhileAhead);
// - the position the move produces, opponent to move, has already occurred twice in the game
//   (the game's position history, board/position_history.h: the same placement, side to move,
//   castling rights and legal en-passant capture): this is its third time;
// - some legal reply of the opponent produces a position, mover to move, that has already
//   occurred twice: the opponent could claim the draw with it.
// A position that occurred only once before does not count, a mate is never a draw, and a text
// that names no move of a piece of `moverColor` answers false.
//
// The test runs for every proposal of the look-ahead, so the repetition part costs nothing in the
// usual game: it is skipped when no position of the history has occurred twice yet
// (anyPositionRepeated), and everything but the trial move is skipped when the mover is not
// ahead.
bool drawsWhileAhead(WowChessStrategy& strategy, int moverColor, const std::string& moveText);

// Which draw the move ends the game in while the mover's side is ahead, as drawsWhileAhead
// decides it: none, a stalemate (asked first), or a threefold repetition.
enum class DrawWhileAhead { None, Stalemate, Repetition };
DrawWhileAhead drawWhileAhead(WowChessStrategy& strategy, int moverColor,
                              const std::string& moveText);

// Does the move stalemate while ahead? It does when, after it, the opponent of the side of
// `moverColor` has no legal move and its king is not attacked (sideEnd), and the mover's side has
// more material than the opponent's (drawWhileAhead gives Stalemate). A mate, and a stalemate
// while level or behind, answer false: a draw can save a worse game. The text forms are
// MoveTextTrial's; a text that names no move of a piece of `moverColor` answers false.
bool stalematesWhileAhead(WowChessStrategy& strategy, int moverColor, const std::string& moveText);

}  // namespace com::brenod::quillmarch
