// What the move choosers share to refuse a draw while ahead only for a move that keeps the lead.

#include "heuristics/draw_refusal.h"

#include <vector>

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/draw_rules.h"
#include "board/legal_moves.h"
#include "board/move_text_trial.h"
#include "board/strategy.h"
#include "heuristics/capture_analysis.h"

namespace com::brenod::quillmarch {

bool keepsLead(WowChessStrategy& strategy, const std::string& moveText, const PieceList& own,
               const PieceList& ownAscending, const PieceList& enemy,
               const PieceList& enemyAscending) {
    const ChessPiece* king = firstKingOf(own);
    if (king == nullptr || moveText.empty()) {
        return false;
    }
    const int colour = king->color;
    const int levelBefore = sideMaterial(strategy, colour) - sideMaterial(strategy, 1 - colour);
    const MoveTextTrial trial(strategy, colour, moveText);
    if (!trial.played()) {
        return false;
    }
    const int lead = sideMaterial(strategy, colour) - sideMaterial(strategy, 1 - colour);
    // The opponent moves next: its captures of the side's pieces, each exchange played out.
    const PieceList pairs = findCapturablePieces(strategy, ownAscending, enemy, enemyAscending,
                                                 true, false, true, "", true, -1);
    const ChessPiece* victim = pairs.empty() ? nullptr : pairs.front();
    const int left = lead - (victim != nullptr ? victim->exchangeGain : 0);
    // Level before the move, a move that gives nothing away keeps what there is to play for:
    // only the drawing capture would have put the side ahead.
    return left > 0 || (levelBefore == 0 && left == 0);
}

bool playsOnKeepingTheLead(WowChessStrategy& strategy, const std::string& moveText,
                           const PieceList& own, const PieceList& ownAscending,
                           const PieceList& enemy, const PieceList& enemyAscending) {
    const ChessPiece* king = firstKingOf(own);
    return king != nullptr && !drawsWhileAhead(strategy, king->color, moveText) &&
           keepsLead(strategy, moveText, own, ownAscending, enemy, enemyAscending);
}

std::string lastPlayedMove(const WowChessStrategy& strategy, bool inLookahead) {
    if (!inLookahead) {
        return strategy.lastMove();
    }
    const std::vector<std::string>& line = strategy.gameRecord.lookaheadMoves;
    return line.empty() ? std::string() : line.back();
}

std::string firstLegalMoveKeepingTheLead(WowChessStrategy& strategy, const PieceList& own,
                                         const PieceList& ownAscending, const PieceList& enemy,
                                         const PieceList& enemyAscending,
                                         const std::string& lastMove) {
    const ChessPiece* king = firstKingOf(own);
    if (king == nullptr) {
        return {};
    }
    for (const LegalMove& move : legalMoves(strategy, king->color, lastMove)) {
        if (move.isCastling) {
            continue;
        }
        const std::string text = legalMoveText(move);
        if (playsOnKeepingTheLead(strategy, text, own, ownAscending, enemy, enemyAscending)) {
            return text;
        }
    }
    return {};
}

MoveProposal replacementForRefusedDraw(WowChessStrategy& strategy, const MoveProposal& draw,
                                       const PieceList& own, const PieceList& ownAscending,
                                       const PieceList& enemy, const PieceList& enemyAscending,
                                       const std::string& lastMove) {
    MoveProposal replacement = draw;
    const std::string keeping =
        firstLegalMoveKeepingTheLead(strategy, own, ownAscending, enemy, enemyAscending, lastMove);
    if (!keeping.empty()) {
        replacement.move = keeping;
        replacement.name = kAvoidDrawWhileAhead;
    }
    return replacement;
}

}  // namespace com::brenod::quillmarch
