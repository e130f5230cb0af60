// Move safety tests: is a threatened piece lost, and can the other side win one by a quiet move?

#include "heuristics/move_safety.h"

#include "board/chess_piece.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_analysis.h"
#include "heuristics/exchange.h"
#include "heuristics/mate_search_support.h"

namespace com::brenod::quillmarch {

namespace {

// The exchange on the victim's square, the victim's side first.
const ChessPiece* exchangeAgainst(ChessPiece* victim, const PieceList& victimSide,
                                  const PieceList& defenders, const PieceList& otherSide,
                                  const PieceList& attackers) {
    return exchangeOnSquare(victim, victimSide, defenders, otherSide, attackers, true);
}

// A gain of exactly 0 counts as unsafe here, while the profit test in isPieceSafeAfterReplies
// treats 0 as not attacked with profit.
bool safeWhereItStands(ChessPiece* victim, const PieceList& victimSide,
                       const PieceList& defenders, const PieceList& otherSide,
                       const PieceList& attackers) {
    const ChessPiece* taker = exchangeAgainst(victim, victimSide, defenders, otherSide, attackers);
    return taker == nullptr || taker->exchangeGain < 0;
}

}  // namespace

bool isPieceSafeAfterReplies(ChessPiece* piece, const PieceList& pieceSide,
                             const PieceList& defenders, const PieceList& otherSide,
                             const PieceList& attackers, bool checkNow) {
    // A piece off the board has nothing to save, so it is never reported lost.
    if (piece == nullptr || piece->square < 0) {
        return false;
    }
    // Saved once so that the helper loop can skip the piece by this square.
    const int home = piece->square;
    // Without checkNow the piece is assumed attacked, and only the escape and help searches
    // decide.
    if (checkNow) {
        const ChessPiece* taker = exchangeAgainst(piece, pieceSide, defenders, otherSide,
                                                  attackers);
        if (taker == nullptr || taker->exchangeGain <= 0) {
            return false;  // not attacked with profit
        }
    }
    // An escape square of its own.
    for (const int square : piece->freeTargets()) {
        if (square < 0) {
            continue;
        }
        // Each trial lives for one loop pass, so the piece is back home before the next square is
        // tried and before any return.
        TrialMoveGuard trial;
        trial.move(piece, square);
        if (safeWhereItStands(piece, pieceSide, defenders, otherSide, attackers)) {
            return false;
        }
    }
    // A move of another piece of its side that covers it or blocks the attack.
    for (ChessPiece* helper : pieceSide) {
        if (helper == nullptr || helper->square < 0 || helper->square == home) {
            continue;
        }
        for (const int square : helper->freeTargets()) {
            if (square < 0) {
                continue;
            }
            TrialMoveGuard trial;
            trial.move(helper, square);
            // Both the threatened piece and the moved helper must come out safe; a block that
            // leaves the helper hanging does not count.
            if (safeWhereItStands(piece, pieceSide, defenders, otherSide, attackers) &&
                safeWhereItStands(helper, pieceSide, defenders, otherSide, attackers)) {
                return false;
            }
        }
    }
    // Reached only when no escape square and no helper move works.
    return true;
}

bool findQuietSafeMove(WowChessStrategy& strategy, ChessPiece* target, const PieceList& ownPieces,
                       const PieceList& ownPiecesAscending, const PieceList& otherPieces,
                       const PieceList& otherPiecesAscending, const std::string& gameName) {
    if (target == nullptr || target->square < 0) {
        return false;
    }
    // Pieces are tried in ownPieces order, and each piece's free squares in their listed order.
    for (ChessPiece* mover : ownPieces) {
        if (mover == nullptr || mover->square < 0) {
            continue;
        }
        for (const int square : mover->freeTargets()) {
            if (square < 0) {
                continue;
            }
            // This guard holds the quiet move in place through every test and reply of this pass.
            TrialMoveGuard trial;
            trial.move(mover, square);
            // The quiet move must not let the other side win anything.
            const PieceList caps =
                findCapturablePieces(strategy, ownPiecesAscending, otherPieces,
                                     otherPiecesAscending, false, false, true, gameName, true, -1);
            // With ownPiecesAscending first, the result names own pieces the other side could win
            // after the quiet move, and any such victim rejects it.
            if (hasVictim(caps)) {
                continue;
            }
            // The lists are swapped because the target belongs to the other side; true here means
            // the target cannot be saved.
            if (!isPieceSafeAfterReplies(target, otherPieces, otherPiecesAscending, ownPieces,
                                         ownPiecesAscending, true)) {
                continue;
            }
            // A target that can strike back is not counted as won.
            if (!target->targetsWithGain(1).empty()) {
                continue;
            }
            // Example: a credited gain of 0 is an even trade and is skipped, because the exchange
            // must win at least 1.
            const ChessPiece* taker = exchangeAgainst(target, otherPieces, otherPiecesAscending,
                                                      ownPieces, ownPiecesAscending);
            if (taker == nullptr || taker->exchangeGain < 1) {
                continue;
            }
            // Every reply of the target's side, standing still included.
            bool saved = false;
            for (ChessPiece* reply : otherPieces) {
                if (saved) {
                    break;
                }
                if (reply == nullptr || reply->square < 0) {
                    continue;
                }
                SquareList candidates = reply->freeTargets();
                // Moving the reply onto its own square stands for passing, so the unchanged
                // position is tested too.
                candidates.push_back(reply->square);
                for (const int replySquare : candidates) {
                    if (replySquare < 0) {
                        continue;
                    }
                    TrialMoveGuard replyTrial;
                    replyTrial.move(reply, replySquare);
                    const ChessPiece* again =
                        exchangeAgainst(target, otherPieces, otherPiecesAscending, ownPieces,
                                        ownPiecesAscending);
                    // A zero gain counts as saved, the same boundary the profit test uses.
                    if (again == nullptr || again->exchangeGain <= 0) {
                        saved = true;
                        break;
                    }
                }
            }
            // The first quiet move that passes every test ends the search.
            if (!saved) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace com::brenod::quillmarch
