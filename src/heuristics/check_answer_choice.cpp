// The answer to a check that keeps a won game going: the check answer, passed over when it
// stalemates the opponent while the own side is ahead.

#include <string>
#include <vector>

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/legal_moves.h"
#include "heuristics/check_and_mate.h"

namespace com::brenod::quillmarch {

bool answerCheckWithoutStalemate(WowChessStrategy& strategy, std::vector<MoveProposal>& out,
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
        !stalematesWhileAhead(strategy, king->color, out.front().move)) {
        return true;
    }
    std::vector<MoveProposal> every;
    isComputerCheckedMate(strategy, every, kingSide, kingSideAscending, checkingSide,
                          checkingSideAscending, false, side, gameName, sliderCoverOrder, true,
                          inLookahead, deepAnswer);
    // The list holds the answer found last first.
    for (auto answer = every.rbegin(); answer != every.rend(); ++answer) {
        if (!stalematesWhileAhead(strategy, king->color, answer->move)) {
            out.front().move = answer->move;
            return true;
        }
    }
    return false;
}

}  // namespace com::brenod::quillmarch
