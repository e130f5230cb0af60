#pragma once

#include <string>

#include "board/board_record.h"
#include "board/move_proposal.h"

namespace com::brenod::quillmarch {

class WowChessStrategy;

// Castling heuristic: can the given castling (king side or queen side, for one side) be played
// now? Returns the thread's own record named "castling" (reset on every call): move = king's
// square, king's target, rook's square, rook's target without separators ("e1g1h1f1"), weight
// 2.95 (0.1 inLookahead), or an empty move.
//
//   fromOwnSide     true: castle with the side list chosen for the side to move; false: the other
//   kingSideCastle  true: the rook on file h; false: the rook on file a
//   propose         true: heuristic mode (all tests); false: candidate mode (fewer tests)
//   side            chooses the rook's row (true: row 7, rank 1) and, in game mode 1, the list
//   castlingSideAscending  pieces that must not become capturable after the castling
//   opponentSide / opponentSideAscending  the opponent's pieces, descending / ascending
//
// In both modes a castling is refused when the king is in check now, when a square the king
// passes or lands on is attacked, or when king or rook has moved: as in the legal-move list,
// each must be an unmoved castling piece (isUnmovedCastlingPiece: its castling right kept, on
// the square it started on, not moved in the game nor by a trial still on the board; so a rook
// that came to a corner from elsewhere does not castle). The moves the decision steps record
// during a search are not played and take no right away.
MoveProposal* castling(WowChessStrategy& strategy, bool fromOwnSide, bool kingSideCastle,
                       bool propose, const std::string& gameName, bool side,
                       const PieceList& castlingSideAscending, const PieceList& opponentSide,
                       const PieceList& opponentSideAscending, bool inLookahead);

}  // namespace com::brenod::quillmarch
