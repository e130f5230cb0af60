// What every move chooser uses to refuse a draw while ahead only for a move that plays on
// keeping the lead.

#include "heuristics/draw_refusal.h"

#include <algorithm>
#include <vector>

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/draw_rules.h"
#include "board/legal_moves.h"
#include "board/move_text_trial.h"
#include "board/strategy.h"
#include "heuristics/capture_analysis.h"

namespace com::brenod::quillmarch {

namespace {

// The promotions tried after a queen's that draws while ahead, in this order.
constexpr char kUnderpromotionLetters[] = {'r', 'b', 'n'};

// Has the opponent a legal reply, on the board as it stands, that mates the king's side at once?
// lastMove is the move just played, for an en-passant reply. Only a reply that leaves the king
// attacked can mate, so the legal-move walk of the king's side runs for those alone.
bool opponentMatesAtOnce(WowChessStrategy& strategy, const ChessPiece& king,
                         const std::string& lastMove) {
    const int opponent = 1 - king.color;
    for (const LegalMove& reply : legalMoves(strategy, opponent, lastMove)) {
        const MoveTextTrial trial(strategy, opponent, legalMoveText(reply));
        if (trial.played() && isSquareAttacked(strategy, king.square, opponent) &&
            sideEnd(strategy, king.color, trial.plainMove()) == SideEnd::Mated) {
            return true;
        }
    }
    return false;
}

}  // namespace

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
    // The opponent moves next: its captures of the side's pieces, each exchange played out. A
    // piece the move promoted is one of them, as victim and as defender, in its place by value.
    const PieceList* victims = &ownAscending;
    PieceList withPromoted;
    if (ChessPiece* promoted = trial.promotedPiece()) {
        withPromoted = ownAscending;
        const auto place = std::find_if(
            withPromoted.begin(), withPromoted.end(),
            [&](const ChessPiece* p) { return p != nullptr && p->value > promoted->value; });
        withPromoted.insert(place, promoted);
        victims = &withPromoted;
    }
    const PieceList pairs = findCapturablePieces(strategy, *victims, enemy, enemyAscending, true,
                                                 false, true, "", true, -1);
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
    if (king == nullptr || moveText.empty()) {
        return false;
    }
    const int colour = king->color;
    if (drawsWhileAhead(strategy, colour, moveText)) {
        return false;
    }
    {
        const MoveTextTrial trial(strategy, colour, moveText);
        if (!trial.played()) {
            return false;
        }
        switch (sideEnd(strategy, 1 - colour, trial.plainMove())) {
            case SideEnd::Mated:
                return true;
            case SideEnd::Stalemated:
                // Only a stalemate while level or behind gets here: it keeps no lead.
                return false;
            case SideEnd::PlaysOn:
                break;
        }
        if (opponentMatesAtOnce(strategy, *king, trial.plainMove())) {
            return false;
        }
    }
    return keepsLead(strategy, moveText, own, ownAscending, enemy, enemyAscending);
}

std::string lastPlayedMove(const WowChessStrategy& strategy, bool inLookahead) {
    if (!inLookahead) {
        return strategy.enPassantMove();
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
        const std::string text = legalMoveText(move);
        // A queen that stalemates or repeats fails the test; a rook, bishop or knight may win.
        const bool queenDraws = move.isPromotion && drawsWhileAhead(strategy, king->color, text);
        if (!queenDraws) {
            if (playsOnKeepingTheLead(strategy, text, own, ownAscending, enemy, enemyAscending)) {
                return text;
            }
            continue;
        }
        for (const char letter : kUnderpromotionLetters) {
            const std::string under = text + letter;
            if (playsOnKeepingTheLead(strategy, under, own, ownAscending, enemy, enemyAscending)) {
                return under;
            }
        }
    }
    return {};
}

bool DrawRefusal::refuses(const MoveProposal& proposal) {
    const ChessPiece* king = firstKingOf(own_);
    if (!proposal.hasMove() || king == nullptr ||
        !drawsWhileAhead(strategy_, king->color, proposal.move)) {
        return false;
    }
    if (!draw_.hasMove()) {
        draw_ = proposal;
    }
    return true;
}

bool DrawRefusal::keepsTheLead(const std::string& moveText) {
    return playsOnKeepingTheLead(strategy_, moveText, own_, ownAscending_, enemy_, enemyAscending_);
}

MoveProposal DrawRefusal::choose(const MoveProposal& chosen,
                                 const std::vector<MoveProposal>& alternatives,
                                 const std::string& lastMove) {
    // The draw itself never keeps the lead: it is not tried again.
    if (!draw_.hasMove() ||
        (chosen.hasMove() && chosen.move != draw_.move && keepsTheLead(chosen.move))) {
        return chosen;
    }
    for (const MoveProposal& alternative : alternatives) {
        if (alternative.hasMove() && alternative.move != chosen.move &&
            alternative.move != draw_.move && keepsTheLead(alternative.move)) {
            return alternative;
        }
    }
    MoveProposal replacement = draw_;
    const std::string legal = firstLegalMoveKeepingTheLead(strategy_, own_, ownAscending_, enemy_,
                                                           enemyAscending_, lastMove);
    if (!legal.empty()) {
        replacement.move = legal;
        replacement.name = kAvoidDrawWhileAhead;
    }
    return replacement;
}

}  // namespace com::brenod::quillmarch
