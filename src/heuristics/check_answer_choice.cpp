// The answer to a check that keeps a won game going: the check answer, passed over when it ends
// the game in a draw while the own side is ahead and another answer keeps the lead.

#include <string>
#include <vector>

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/draw_rules.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/draw_refusal.h"

namespace com::brenod::quillmarch {

bool answerCheckWithoutDrawWhileAhead(WowChessStrategy& strategy, std::vector<MoveProposal>& out,
                                      const PieceList& kingSide, const PieceList& kingSideAscending,
                                      const PieceList& checkingSide,
                                      const PieceList& checkingSideAscending, bool side,
                                      const std::string& gameName, bool sliderCoverOrder,
                                      bool inLookahead, bool deepAnswer) {
    isComputerCheckedMate(strategy, out, kingSide, kingSideAscending, checkingSide,
                          checkingSideAscending, false, side, gameName, sliderCoverOrder, false,
                          inLookahead, deepAnswer);
    const ChessPiece* king = firstKingOf(kingSide);
    if (out.empty() || king == nullptr ||
        !drawsWhileAhead(strategy, king->color, out.front().move)) {
        return true;
    }
    std::vector<MoveProposal> every;
    isComputerCheckedMate(strategy, every, kingSide, kingSideAscending, checkingSide,
                          checkingSideAscending, false, side, gameName, sliderCoverOrder, true,
                          inLookahead, deepAnswer);
    // The list holds the answer found last first.
    for (auto answer = every.rbegin(); answer != every.rend(); ++answer) {
        if (playsOnKeepingTheLead(strategy, answer->move, kingSide, kingSideAscending, checkingSide,
                                  checkingSideAscending)) {
            out.front().move = answer->move;
            return true;
        }
    }
    // The list leaves out some legal king steps; every legal move answers the check.
    const std::string legal =
        firstLegalMoveKeepingTheLead(strategy, kingSide, kingSideAscending, checkingSide,
                                     checkingSideAscending, lastPlayedMove(strategy, inLookahead));
    if (!legal.empty()) {
        out.front().move = legal;
        out.front().name = kAvoidDrawWhileAhead;
        return true;
    }
    return false;
}

}  // namespace com::brenod::quillmarch
