// The promotion pattern: the most advanced pawn with an open way plays its first capture or its
// first step forward; a blocked pawn whose way an own piece can open ends the search.

#include "heuristics/promotion_pattern.h"

#include <algorithm>
#include <vector>

#include "board/chess_pawn.h"
#include "board/chess_piece.h"
#include "board/piece_steps.h"
#include "board/square.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_analysis.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/exchange.h"
#include "heuristics/file_scan.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/piece_lists.h"

namespace com::brenod::quillmarch {

namespace {

constexpr double kPromotionWeight = 8.0;      // a move onto the last row
constexpr double kStepWeight = 1.08;          // any other pawn move
constexpr double kTopLevelStepWeight = 0.95;  // the same at Skill Level 3
constexpr double kMateThreatWeight = 5.0;     // an opponent's mate plan from this weight on
constexpr int kTopSkillLevel = 3;
constexpr int kOpenWayBlockers = 2;    // blockers that cut the first file scan
constexpr int kOpenedWayBlockers = 1;  // the same for the scan after an opening move

bool isEdgeRow(int square) { return square >= 0 && (square % 10 == 0 || square % 10 == 7); }

// What one call works with; built once per call.
struct PromotionSearch {
    WowChessStrategy& strategy;
    const PieceList& ownPieces;
    const PieceList& ownPiecesAscending;
    const PieceList& enemyPieces;
    const PieceList& enemyPiecesAscending;
    const std::string& gameName;
    bool side = false;
    bool inLookahead = false;
    ChessPiece* ownKing = nullptr;
    ChessPiece* enemyKing = nullptr;
    double stepWeight = kStepWeight;
    int currentThreat = 0;

    // The opponent's best capture gain in the position as it stands (0 when none).
    int threat() const {
        return bestGainOf(findCapturablePieces(strategy, ownPiecesAscending, enemyPieces,
                                               enemyPiecesAscending, false, false, true, gameName,
                                               true, -1));
    }

    // The capture analysis after a move names a victim worth at least the current threat.
    // threatAfter receives the first victim's gain (0 when none).
    bool givesAsMuchAsNow(int& threatAfter) const {
        const PieceList pairs =
            findCapturablePieces(strategy, ownPiecesAscending, enemyPieces, enemyPiecesAscending,
                                 false, false, true, gameName, true, -1);
        threatAfter = bestGainOf(pairs);
        return hasVictim(pairs) && threatAfter >= currentThreat;
    }

    bool ownKingSafeAndOpponentMoves() const {
        return firstAttacker(ownKing, enemyPieces) == nullptr &&
               !hasNoLegalMove(enemyPieces, ownPieces);
    }

    // On the last row: no attacker wins the pawn, or the attacker found is not the checked
    // enemy king. Then the move goes straight to the mate test. attacker receives the piece
    // exchangeOnSquare credited.
    bool promotesUnanswered(ChessPiece* pawn, ChessPiece*& attacker) const {
        attacker = exchangeOnSquare(pawn, ownPieces, ownPiecesAscending, enemyPieces,
                                    enemyPiecesAscending, true);
        return attacker == nullptr ||
               (firstAttacker(enemyKing, ownPieces) != nullptr && attacker != enemyKing);
    }

    // The opponent has no mate after the move (a preparing move does not count).
    bool passesMateTest() const {
        const MoveProposal* mate =
            prepareOrPerformMate(strategy, enemyPieces, enemyPiecesAscending, ownPieces,
                                 ownPiecesAscending, gameName, side, true, inLookahead);
        return !mate->hasMove() || mate->weight < kMateThreatWeight;
    }

    double baseWeight(int from, int to) const {
        const int lastRow = to % 10 > from % 10 ? 7 : 0;
        return currentThreat + (to % 10 == lastRow ? kPromotionWeight : stepWeight);
    }

    // The way of the pawn is open after an opening move; the threat and the opponent's moves
    // are judged after the scan.
    bool opensTheWay(ChessPiece* pawn) const {
        const FileScanResult scan =
            slideAlongFile(strategy, pawn, ownPiecesAscending, enemyPieces, enemyPiecesAscending,
                           gameName, kOpenedWayBlockers, false);
        return scan.edgeDistance >= 0 && threat() <= 0 && !hasNoLegalMove(enemyPieces, ownPieces);
    }
};

// The pawn's first capture. True when it is accepted (the record is filled).
bool tryCapture(const PromotionSearch& s, ChessPiece* pawn, MoveProposal& record) {
    const SquareList captures = pawn->targetsWithGain(1);
    if (captures.empty() || captures.front() < 0) return false;
    const int from = pawn->square;
    const int target = captures.front();
    ChessPiece* victim = s.strategy.pieceAt(target);
    if (victim == nullptr || victim == pawn) return false;

    int threatAfter = 0;
    {
        TrialMoveGuard trial;
        trial.move(victim, -1);
        trial.move(pawn, target);
        if (!s.ownKingSafeAndOpponentMoves()) return false;
        ChessPiece* attacker = nullptr;
        const bool straightToMateTest = isEdgeRow(target) && s.promotesUnanswered(pawn, attacker);
        if (!straightToMateTest && s.givesAsMuchAsNow(threatAfter)) return false;
        if (!s.passesMateTest()) return false;
    }
    record.move = moveTextOf(from, target, true);
    record.weight = s.baseWeight(from, target) + victim->value - threatAfter;
    return true;
}

// The pawn's first step forward, and the promotion that the opponent can take only at a loss.
// True when a move is accepted (the record is filled).
bool tryStepForward(const PromotionSearch& s, ChessPiece* pawn, MoveProposal& record) {
    const SquareList free = pawn->freeTargets();
    if (free.empty() || free.front() < 0) return false;
    const int from = pawn->square;
    const int target = free.front();

    TrialMoveGuard trial;
    trial.move(pawn, target);
    if (!s.ownKingSafeAndOpponentMoves()) return false;
    ChessPiece* attacker = nullptr;
    int threatAfter = 0;
    const bool onEdge = isEdgeRow(target);
    const bool straightToMateTest = onEdge && s.promotesUnanswered(pawn, attacker);
    if ((straightToMateTest || !s.givesAsMuchAsNow(threatAfter)) && s.passesMateTest()) {
        record.move = moveTextOf(from, target, false);
        record.weight = s.baseWeight(from, target) - threatAfter;
        return true;
    }
    // The opponent takes the new piece, and the own side wins at least the pawn back.
    if (onEdge && attacker != nullptr) {
        const int pawnValue = pawn->value;
        trial.move(pawn, -1);
        trial.move(attacker, target);
        const PieceList pairs =
            findCapturablePieces(s.strategy, s.enemyPiecesAscending, s.ownPieces,
                                 s.ownPiecesAscending, false, false, false, s.gameName, false, -1);
        if (hasVictim(pairs) && pairs.front()->exchangeGain >= pawnValue) {
            trial.restore();
            record.move = moveTextOf(from, target, false);
            record.weight = s.baseWeight(from, target);
            return true;
        }
    }
    return false;
}

// A blocked pawn: true when an own piece has a move that opens its way (the search then ends
// without a proposal).
bool wayCanBeOpened(const PromotionSearch& s, ChessPiece* pawn) {
    const int row = pawn->square % 10;
    const int ahead = offsetSquare(pawn->square, 0, s.side ? -1 : 1);
    ChessPiece* blocker = ahead >= 0 ? s.strategy.pieceAt(ahead) : nullptr;
    if (blocker != nullptr && blocker->color == pawn->color) {
        for (int square : blocker->freeTargets()) {
            if (square < 0) continue;
            TrialMoveGuard trial;
            trial.move(blocker, square);
            if (firstAttacker(s.ownKing, s.enemyPieces) != nullptr) continue;
            if (s.opensTheWay(pawn)) return true;
        }
    }
    if (!s.side && ((row >= 5 && pawn->topSide) || row <= 2)) {
        for (ChessPiece* piece : s.ownPieces) {
            if (piece == nullptr) continue;
            for (int square : piece->freeTargets()) {
                if (square < 0) continue;
                TrialMoveGuard trial;
                trial.move(piece, square);
                if (firstAttacker(s.ownKing, s.enemyPieces) != nullptr) continue;
                if (s.opensTheWay(pawn)) return true;
            }
        }
    }
    return false;
}

bool isOneStepFromPromotion(const ChessPiece* pawn) {
    const int row = pawn->square % 10;
    const int startRow = pawn->startSquare >= 0 ? pawn->startSquare % 10 : -1;
    return (row == 6 && startRow == 1) || (row == 1 && startRow == 6);
}

}  // namespace

// promotionPattern
// Pushes the most advanced pawn whose way to the last row is open.
MoveProposal* promotionPattern(WowChessStrategy& strategy, const PieceList& ownPieces,
                               const PieceList& ownPiecesAscending, const PieceList& enemyPieces,
                               const PieceList& enemyPiecesAscending, const std::string& gameName,
                               bool side, bool inLookahead, bool oneStepOnly) {
    thread_local MoveProposal record("promotionPattern");
    resetProposal(record);

    PromotionSearch s{strategy, ownPieces, ownPiecesAscending, enemyPieces, enemyPiecesAscending,
                      gameName, side,      inLookahead};
    s.ownKing = firstKingOf(ownPieces);
    s.enemyKing = firstKingOf(enemyPieces);
    if (s.ownKing == nullptr || s.enemyKing == nullptr) return &record;
    s.stepWeight =
        strategy.gameRecord.searchSkillLevel == kTopSkillLevel ? kTopLevelStepWeight : kStepWeight;
    s.currentThreat = s.threat();

    // Pawns parked off the board (taken in a look-ahead line) are no candidates.
    PieceList pawns;
    for (ChessPiece* piece : ownPieces) {
        if (dynamic_cast<ChessPawn*>(piece) == nullptr || piece->captured || piece->square < 0) {
            continue;
        }
        if (oneStepOnly && !isOneStepFromPromotion(piece)) continue;
        pawns.push_back(piece);
    }
    std::stable_sort(pawns.begin(), pawns.end(), [side](const ChessPiece* a, const ChessPiece* b) {
        return side ? a->square % 10 < b->square % 10 : a->square % 10 > b->square % 10;
    });

    for (ChessPiece* pawn : pawns) {
        const FileScanResult scan =
            slideAlongFile(strategy, pawn, ownPiecesAscending, enemyPieces, enemyPiecesAscending,
                           gameName, kOpenWayBlockers, true);
        if (scan.edgeDistance >= 0) {
            if (tryCapture(s, pawn, record) || tryStepForward(s, pawn, record)) return &record;
        } else if (wayCanBeOpened(s, pawn)) {
            return &record;
        }
    }
    return &record;
}

}  // namespace com::brenod::quillmarch
