#pragma once

#include <string>

#include "board/board_record.h"
#include "board/move_proposal.h"

namespace com::brenod::quillmarch {

class WowChessStrategy;

// What the move choosers share to refuse a draw while ahead (drawsWhileAhead, board/draw_rules.h:
// a stalemate, or a threefold repetition the move completes or lets the opponent complete) only
// in favour of a move that keeps the side ahead. When every other move loses the lead, the draw
// is played: a draw is better than a lost game.

// The name a move gets when a chooser finds it in the legal moves in place of a refused draw.
inline constexpr const char* kAvoidDrawWhileAhead = "avoidDrawWhileAhead";

// Does the side of `own` (its king's colour) keep its lead with the move? After the move, played
// on trial and taken back, the side's material (pawn 1, knight 3, bishop 3, rook 5, queen 9,
// kings left out; a promoting pawn counts as its queen) less the opponent's, less what the
// opponent's best capture wins (findCapturablePieces, every exchange played to its end, with its
// king tests), must stay above zero: the capture does not win back the whole lead. A side that
// is level before the move keeps what it has with a move that stays level that way: a draw is no
// gain where only the drawing capture would have put it ahead. A text that names no move of the
// side answers false.
bool keepsLead(WowChessStrategy& strategy, const std::string& moveText, const PieceList& own,
               const PieceList& ownAscending, const PieceList& enemy,
               const PieceList& enemyAscending);

// Does the move play on with the lead? It neither draws while ahead (drawsWhileAhead) nor loses
// the lead (keepsLead): the test a move must pass to be played in place of a refused draw.
bool playsOnKeepingTheLead(WowChessStrategy& strategy, const std::string& moveText,
                           const PieceList& own, const PieceList& ownAscending,
                           const PieceList& enemy, const PieceList& enemyAscending);

// The move played last on the board the choosers look at: the look-ahead line's last move inside
// the look-ahead, the game's last move otherwise; empty when there is none. An en-passant capture
// is legal only right after the double step it names.
std::string lastPlayedMove(const WowChessStrategy& strategy, bool inLookahead);

// The first legal move of the side of `own`, in the order the legal-move walk finds them and
// castlings left out, that plays on with the lead (playsOnKeepingTheLead); empty when there is
// none. lastMove as for lastPlayedMove.
std::string firstLegalMoveKeepingTheLead(WowChessStrategy& strategy, const PieceList& own,
                                         const PieceList& ownAscending, const PieceList& enemy,
                                         const PieceList& enemyAscending,
                                         const std::string& lastMove);

// What is played in place of a refused draw when no move the chooser found keeps the lead: the
// first legal move that keeps it (firstLegalMoveKeepingTheLead), as a copy of the draw's proposal
// with that move and the name "avoidDrawWhileAhead"; the draw's proposal itself when there is
// none. A won position is not drawn just because the first alternative found was poor.
MoveProposal replacementForRefusedDraw(WowChessStrategy& strategy, const MoveProposal& draw,
                                       const PieceList& own, const PieceList& ownAscending,
                                       const PieceList& enemy, const PieceList& enemyAscending,
                                       const std::string& lastMove);

}  // namespace com::brenod::quillmarch
