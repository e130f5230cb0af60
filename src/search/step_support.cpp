#include "search/step_support.h"

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/notation.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_line_weighing.h"

namespace com::brenod::quillmarch {

bool bothKingsPresent(const StepContext& ctx) {
    return firstKingOf(ctx.ownPieces) != nullptr && firstKingOf(ctx.enemyPieces) != nullptr;
}

bool leavesOwnKingAttacked(StepContext& ctx, const std::string& moveText) {
    if (moveText.empty() || isCastlingText(moveText) || moveText.find(',') != std::string::npos) {
        return false;
    }
    const int from = squareFromMoveText(moveText, true);
    const int to = squareFromMoveText(moveText, false);
    ChessPiece* king = firstKingOf(ctx.ownPieces);
    ChessPiece* mover = from >= 0 ? ctx.strategy.pieceAt(from) : nullptr;
    if (to < 0 || king == nullptr || mover == nullptr || mover->color != king->color) {
        return false;
    }
    TrialMoveGuard trial;
    ChessPiece* victim = ctx.strategy.pieceAt(to);
    if (victim != nullptr && victim != mover) {
        if (victim->color == mover->color) {
            return false;
        }
        trial.move(victim, -1);
    }
    trial.move(mover, to);
    return anyReaches(ctx.enemyPieces, king->square);
}

void dropMoveLeavingKingAttacked(StepContext& ctx, MoveProposal& proposal) {
    if (proposal.hasMove() && leavesOwnKingAttacked(ctx, proposal.move)) {
        proposal.move.clear();
    }
}

}  // namespace com::brenod::quillmarch
