#pragma once

#include <string>
#include <vector>

#include "board/board_record.h"
#include "board/move_proposal.h"

namespace com::brenod::quillmarch {

class WowChessStrategy;

// What every move chooser uses to refuse a draw while ahead (drawsWhileAhead, board/draw_rules.h:
// a stalemate, or a threefold repetition the move completes or lets the opponent complete) only
// in favour of a move that plays on keeping the lead. When no move does, the draw is played: a
// draw is better than a lost game.

// The name a move gets when a chooser finds it in the legal moves in place of a refused draw.
inline constexpr const char* kAvoidDrawWhileAhead = "avoidDrawWhileAhead";

// The material half of the test: does the side of `own` (its king's colour) keep its lead with
// the move? After the move, played on trial and taken back, the side's material (pawn 1,
// knight 3, bishop 3, rook 5, queen 9, kings left out; a promoting pawn counts as the piece it
// becomes) less the opponent's, less what the opponent's best capture wins (findCapturablePieces
// over the side's pieces and the promoted one, every exchange played to its end, with its king
// tests), must stay above zero: the capture does not win back the whole lead. A side that is
// level before the move keeps what it has with a move that stays level that way: a draw is no
// gain where only the drawing capture would have put it ahead. A text that names no move of the
// side answers false.
bool keepsLead(WowChessStrategy& strategy, const std::string& moveText, const PieceList& own,
               const PieceList& ownAscending, const PieceList& enemy,
               const PieceList& enemyAscending);

// Does the move play on with the lead? This is the one test a move must pass to be played in
// place of a draw while ahead, whoever chooses it. The move must not draw while ahead
// (drawsWhileAhead); a move that mates at once then passes; any other move passes when the
// opponent has no legal reply that mates at once and the side keeps its lead (keepsLead). A
// text that names no move of the side fails. The board is as it was afterwards.
bool playsOnKeepingTheLead(WowChessStrategy& strategy, const std::string& moveText,
                           const PieceList& own, const PieceList& ownAscending,
                           const PieceList& enemy, const PieceList& enemyAscending);

// The move played last on the board the choosers look at: the look-ahead line's last move inside
// the look-ahead, otherwise the game's last move or, before the game's first move, the FEN's
// double step (WowChessStrategy::enPassantMove, never a decision step's record of the search);
// empty when there is none. An en-passant capture is legal only right after the double step it
// names.
std::string lastPlayedMove(const WowChessStrategy& strategy, bool inLookahead);

// The first legal move of the side of `own`, in the order the legal-move walk finds them
// (castlings included, as the king's move "e1g1"), that plays on with the lead
// (playsOnKeepingTheLead); empty when there is none. A promotion is tried as the queen's
// ("b7b8"); when that draws while ahead, the rook's, the bishop's and the knight's follow in
// this order, each written with its letter ("b7b8r"). lastMove as for lastPlayedMove.
std::string firstLegalMoveKeepingTheLead(WowChessStrategy& strategy, const PieceList& own,
                                         const PieceList& ownAscending, const PieceList& enemy,
                                         const PieceList& enemyAscending,
                                         const std::string& lastMove);

// The refusal of a draw while ahead, one per choice. A chooser shows it every proposal that
// would end its choice (refuses); a drawing one is refused, and the first of them is kept as the
// draw. Once the chooser has its move, choose says what is played:
// - the chosen move, when no draw was refused or when it plays on keeping the lead;
// - else the first of the alternatives (best first) that plays on keeping the lead;
// - else the first legal move that does, as a copy of the draw's proposal with that move and
//   the name "avoidDrawWhileAhead";
// - else the draw: no move keeps the lead, and the draw is as good as any of them.
// The four lists are the choosing side's and the opponent's, as for playsOnKeepingTheLead; they
// must outlive the refusal.
class DrawRefusal {
  public:
    DrawRefusal(WowChessStrategy& strategy, const PieceList& own, const PieceList& ownAscending,
                const PieceList& enemy, const PieceList& enemyAscending)
        : strategy_(strategy),
          own_(own),
          ownAscending_(ownAscending),
          enemy_(enemy),
          enemyAscending_(enemyAscending) {}

    // True when the proposal's move draws while the choosing side is ahead: the chooser passes
    // it over. The first proposal refused is kept as the draw.
    bool refuses(const MoveProposal& proposal);

    // Was a draw refused?
    bool refusedDraw() const { return draw_.hasMove(); }
    const MoveProposal& draw() const { return draw_; }

    // Does the move play on keeping the lead (playsOnKeepingTheLead for the choosing side)?
    bool keepsTheLead(const std::string& moveText);

    // What is played in place of the chosen proposal, as above. lastMove as for lastPlayedMove.
    MoveProposal choose(const MoveProposal& chosen, const std::vector<MoveProposal>& alternatives,
                        const std::string& lastMove);

  private:
    WowChessStrategy& strategy_;
    const PieceList& own_;
    const PieceList& ownAscending_;
    const PieceList& enemy_;
    const PieceList& enemyAscending_;
    MoveProposal draw_;  // the first proposal refused, or one without a move
};

}  // namespace com::brenod::quillmarch
