#include "board/draw_rules.h"

#include <vector>

#include "board/chess_piece.h"
#include "board/legal_moves.h"
#include "board/move_text_trial.h"
#include "board/position_history.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"

namespace com::brenod::quillmarch {

namespace {

// A position that has occurred twice before occurs for the third time.
constexpr int kEarlierOccurrencesForDraw = 2;

// Has the position on the board, sideToMove to move after lastMoveText, occurred twice? The key
// is the game's full one: castling rights (a king or rook moved on trial is off its start
// square and has lost them) and the en-passant capture lastMoveText allows.
bool occurredTwice(WowChessStrategy& strategy, int sideToMove, const std::string& lastMoveText) {
    return positionOccurrences(strategy, positionKey(strategy, sideToMove, lastMoveText)) >=
           kEarlierOccurrencesForDraw;
}

// Does some legal reply of the opponent, played on the board as it stands, produce a position
// with the mover to move that has already occurred twice? The reply is the last move of that
// position, so a double step may allow the mover an en-passant capture. One guard serves every
// reply and is emptied after each.
bool replyRepeats(WowChessStrategy& strategy, int moverColor, const std::string& lastMoveText) {
    const int opponent = 1 - moverColor;
    const std::vector<LegalMove> replies = legalMoves(strategy, opponent, lastMoveText);
    TrialMoveGuard trial;
    for (const LegalMove& reply : replies) {
        // A promotion brings a new piece and takes a pawn away for good: no earlier position of
        // the game can match what it produces.
        if (reply.isPromotion) {
            continue;
        }
        // Every piece is looked up before any of them moves: a moved piece may answer for the
        // square it lands on.
        ChessPiece* piece = strategy.pieceAt(reply.from);
        ChessPiece* taken =
            reply.capturedSquare >= 0 ? strategy.pieceAt(reply.capturedSquare) : nullptr;
        ChessPiece* rook =
            reply.isCastling && reply.rookFrom >= 0 ? strategy.pieceAt(reply.rookFrom) : nullptr;
        if (piece == nullptr) {
            continue;
        }
        trial.move(taken, -1);
        trial.move(piece, reply.to);
        if (rook != nullptr && rook != piece) {
            trial.move(rook, reply.rookTo);
        }
        const bool repeats = occurredTwice(strategy, moverColor, legalMoveText(reply));
        trial.restore();
        if (repeats) {
            return true;
        }
    }
    return false;
}

}  // namespace

DrawWhileAhead drawWhileAhead(WowChessStrategy& strategy, int moverColor,
                              const std::string& moveText) {
    const MoveTextTrial trial(strategy, moverColor, moveText);
    if (!trial.played()) {
        return DrawWhileAhead::None;
    }
    const int opponent = 1 - moverColor;
    if (sideMaterial(strategy, moverColor) <= sideMaterial(strategy, opponent)) {
        return DrawWhileAhead::None;
    }
    const std::string played = trial.plainMove();
    switch (sideEnd(strategy, opponent, played)) {
        case SideEnd::Stalemated:
            return DrawWhileAhead::Stalemate;
        case SideEnd::Mated:
            return DrawWhileAhead::None;
        case SideEnd::PlaysOn:
            break;
    }
    if (!anyPositionRepeated(strategy)) {
        return DrawWhileAhead::None;
    }
    return occurredTwice(strategy, opponent, played) || replyRepeats(strategy, moverColor, played)
               ? DrawWhileAhead::Repetition
               : DrawWhileAhead::None;
}

bool drawsWhileAhead(WowChessStrategy& strategy, int moverColor, const std::string& moveText) {
    return drawWhileAhead(strategy, moverColor, moveText) != DrawWhileAhead::None;
}

bool stalematesWhileAhead(WowChessStrategy& strategy, int moverColor, const std::string& moveText) {
    return drawWhileAhead(strategy, moverColor, moveText) == DrawWhileAhead::Stalemate;
}

}  // namespace com::brenod::quillmarch
