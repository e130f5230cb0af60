// The answer to a check that keeps a won game going: the check answer, passed over when it ends
// the game in a draw while the own side is ahead and another answer keeps the lead.

#include <string>
#include <vector>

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
    DrawRefusal refusal(strategy, kingSide, kingSideAscending, checkingSide, checkingSideAscending);
    if (out.empty() || !refusal.refuses(out.front())) {
        return true;
    }
    std::vector<MoveProposal> every;
    isComputerCheckedMate(strategy, every, kingSide, kingSideAscending, checkingSide,
                          checkingSideAscending, false, side, gameName, sliderCoverOrder, true,
                          inLookahead, deepAnswer);
    // The list holds the answer found last first: the answers are tried in the order found. The
    // list leaves out some legal king steps, and every legal move answers the check, so the
    // refusal's legal-move walk comes after them.
    const std::vector<MoveProposal> answers(every.rbegin(), every.rend());
    const MoveProposal chosen =
        refusal.choose(out.front(), answers, lastPlayedMove(strategy, inLookahead));
    if (chosen.move == refusal.draw().move) {
        return false;
    }
    out.front().move = chosen.move;
    if (chosen.name == kAvoidDrawWhileAhead) {
        out.front().name = kAvoidDrawWhileAhead;
    }
    return true;
}

}  // namespace com::brenod::quillmarch
