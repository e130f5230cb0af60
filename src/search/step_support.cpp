/*
 * Answers the questions the decision steps share about a StepContext's position: whether both
 * kings are present, whether a coordinate move exposes the own king, and the capture lists of
 * either side. The capture helpers differ only in which lists they hand findCapturablePieces as
 * victims, side and attackers, and in its flags. The move filters empty a proposal's move rather
 * than discard the proposal, so the step epilogue treats the step as one without a move.
 */
#include "search/step_support.h"

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/notation.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_analysis.h"
#include "heuristics/capture_line_weighing.h"
#include "heuristics/draw_refusal.h"
#include "search/search_globals.h"

namespace com::brenod::quillmarch {

bool bothKingsPresent(const StepContext& ctx) {
    return firstKingOf(ctx.ownPieces) != nullptr && firstKingOf(ctx.enemyPieces) != nullptr;
}

bool leavesOwnKingAttacked(StepContext& ctx, const std::string& moveText) {
    // Castling texts and comma-joined texts are not read here and answer false, as does an empty
    // text.
    if (moveText.empty() || isCastlingText(moveText) || moveText.find(',') != std::string::npos) {
        return false;
    }
    const int from = squareFromMoveText(moveText, true);
    const int to = squareFromMoveText(moveText, false);
    ChessPiece* king = firstKingOf(ctx.ownPieces);
    ChessPiece* mover = from >= 0 ? ctx.strategy.pieceAt(from) : nullptr;
    // An unreadable square, a missing own king, an empty from square or a mover of another colour
    // than the own king all answer false.
    if (to < 0 || king == nullptr || mover == nullptr || mover->color != king->color) {
        return false;
    }
    TrialMoveGuard trial;
    ChessPiece* victim = ctx.strategy.pieceAt(to);
    // For a capture, the victim is first lifted off the board to square -1 so the enemy list no
    // longer counts it as an attacker. A piece of the mover's own colour on the target answers
    // false.
    if (victim != nullptr && victim != mover) {
        if (victim->color == mover->color) {
            return false;
        }
        trial.move(victim, -1);
    }
    trial.move(mover, to);
    // The trial guard takes both trial moves back when it leaves scope, after this test has read
    // the board.
    return anyReaches(ctx.enemyPieces, king->square);
}

void refuseDrawWhileAhead(StepContext& ctx, MoveProposal& proposal) {
    if (ctx.drawRefusal.refuses(proposal)) {
        proposal.move.clear();
    }
}

void restoreRefusedDraw(StepContext& ctx) {
    // No scored lines are passed here. The last move comes from lastPlayedMove, whose answer
    // depends on whether the look-ahead is running.
    bestProposal =
        ctx.drawRefusal.choose(bestProposal, {}, lastPlayedMove(ctx.strategy, ctx.inLookahead));
}

void dropMoveLeavingKingAttacked(StepContext& ctx, MoveProposal& proposal) {
    if (proposal.hasMove() && leavesOwnKingAttacked(ctx, proposal.move)) {
        proposal.move.clear();
    }
}

PieceList winningCaptures(const StepContext& ctx, const PieceList& victims,
                          const PieceList& attackerSide, const PieceList& attackers,
                          bool clearResult) {
    return findCapturablePieces(ctx.strategy, victims, attackerSide, attackers, false, false, true,
                                ctx.gameName, clearResult, -1);
}

PieceList ownWinningCaptures(const StepContext& ctx, bool clearResult) {
    return winningCaptures(ctx, ctx.enemyPiecesAscending, ctx.ownPieces, ctx.ownPiecesAscending,
                           clearResult);
}

PieceList enemyWinningCaptures(const StepContext& ctx, bool clearResult) {
    return enemyWinningCaptures(ctx, ctx.ownPiecesAscending, clearResult);
}

PieceList enemyWinningCaptures(const StepContext& ctx, const PieceList& victims, bool clearResult) {
    return winningCaptures(ctx, victims, ctx.enemyPieces, ctx.enemyPiecesAscending, clearResult);
}

PieceList ownEvenTradeCaptures(const StepContext& ctx, bool clearResult) {
    return findCapturablePieces(ctx.strategy, ctx.enemyPiecesAscending, ctx.ownPieces,
                                ctx.ownPiecesAscending, false, true, false, ctx.gameName,
                                clearResult, -1);
}

PieceList enemyEvenTradeCaptures(const StepContext& ctx, bool clearResult) {
    return findCapturablePieces(ctx.strategy, ctx.ownPiecesAscending, ctx.enemyPieces,
                                ctx.enemyPiecesAscending, false, true, false, ctx.gameName,
                                clearResult, -1);
}

ChessPiece* firstVictim(const PieceList& capturePairs) {
    return capturePairs.empty() ? nullptr : capturePairs.front();
}

}  // namespace com::brenod::quillmarch
