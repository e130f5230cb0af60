#pragma once

#include <string>

#include "board/board_record.h"
#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/move_proposal.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_line_weighing.h"
#include "search/step_context.h"

namespace com::brenod::quillmarch {

// Small questions the decision steps share about the position of their StepContext.

// Both side lists hold their king. Every step rests on both kings; without one a step finds
// nothing.
bool bothKingsPresent(const StepContext& ctx);

// True when playing the coordinate move text ("e2e4", "e4xd5") for the side to move leaves its
// own king attacked. The move is tried through a trial guard and taken back. A text the test
// cannot read (a castling, an empty text, no own piece on its from square) answers false.
bool leavesOwnKingAttacked(StepContext& ctx, const std::string& moveText);

// Empties the proposal's move when that move would leave the own king attacked, so that the
// step passes over it as over any candidate that fails its tests.
void dropMoveLeavingKingAttacked(StepContext& ctx, MoveProposal& proposal);

// Empties the proposal's move when that move draws while the side to move is ahead
// (ctx.drawRefusal refuses it): a step with such a proposal counts as a step without one, and
// the pipeline goes on. The refusal keeps the first proposal refused.
void refuseDrawWhileAhead(StepContext& ctx, MoveProposal& proposal);

// Once the pipeline has its move: when a step's draw while ahead was refused, bestProposal stands
// only when it plays on keeping the lead; otherwise the first legal move that does takes its
// place, and the draw comes back when there is none (DrawRefusal::choose).
void restoreRefusedDraw(StepContext& ctx);

// The captures of the victims by the attacking side that win material: findCapturablePieces with
// its king tests on and without the even-trade rule. [victim, capturer] pairs, best first;
// {nullptr, nullptr} when nothing wins.
PieceList winningCaptures(const StepContext& ctx, const PieceList& victims,
                          const PieceList& attackerSide, const PieceList& attackers,
                          bool clearResult);

// winningCaptures of the enemy pieces (cheapest first) by the side to move.
PieceList ownWinningCaptures(const StepContext& ctx, bool clearResult);

// winningCaptures of the own pieces (cheapest first, or the given list of them) by the opponent.
PieceList enemyWinningCaptures(const StepContext& ctx, bool clearResult);
PieceList enemyWinningCaptures(const StepContext& ctx, const PieceList& victims, bool clearResult);

// The captures as findCapturablePieces weighs them with the even-trade rule and without its
// king tests; the lists as in ownWinningCaptures and enemyWinningCaptures.
PieceList ownEvenTradeCaptures(const StepContext& ctx, bool clearResult);
PieceList enemyEvenTradeCaptures(const StepContext& ctx, bool clearResult);

// The first victim of a capture list, or null when it names none.
ChessPiece* firstVictim(const PieceList& capturePairs);

// Which pieces a quiet-move walk moves.
enum class QuietMovers {
    All,        // every piece of the list
    AllButKing  // every piece but the king
};

// What a quiet-move walk does after one move.
enum class QuietWalk {
    Next,       // try the piece's next square
    NextPiece,  // leave this piece's squares, go on with the next piece
    Stop        // end the walk
};

// The quiet moves most decision steps search: each piece of the list that stands on the board
// (the king too, unless `movers` leaves it out), in list order, to each of its free squares in
// their order (negative entries passed over). Every move is made under a trial guard; a move after
// which a piece of `enemy` reaches the own king's square is passed over, and visit(piece, from,
// target, trial) is called with the others while the move stands on the board. The guard takes the
// move back after the visit, whatever the visit answers. The king must be on the board.
template <typename Visit>
void walkSafeQuietMoves(const PieceList& pieces, const PieceList& enemy, const ChessPiece& king,
                        QuietMovers movers, Visit&& visit) {
    for (ChessPiece* piece : pieces) {
        if (!onBoard(piece) || (movers == QuietMovers::AllButKing && isKing(piece))) {
            continue;
        }
        const int from = piece->square;
        for (const int target : piece->freeTargets()) {
            if (target < 0) {
                continue;
            }
            TrialMoveGuard trial;
            trial.move(piece, target);
            if (anyReaches(enemy, king.square)) {
                continue;
            }
            const QuietWalk next = visit(piece, from, target, trial);
            if (next == QuietWalk::Stop) {
                return;
            }
            if (next == QuietWalk::NextPiece) {
                break;
            }
        }
    }
}

}  // namespace com::brenod::quillmarch
