#include "heuristics/free_way_block.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "board/chess_king.h"
#include "board/chess_pawn.h"
#include "board/chess_piece.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"
#include "board/square.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_analysis.h"
#include "heuristics/exchange.h"
#include "heuristics/file_scan.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/piece_lists.h"
#include "heuristics/repetition.h"

namespace com::brenod::quillmarch {

namespace {

constexpr double kBlockWeight = 1.05;
constexpr double kLookaheadBlockWeight = 0.9;
constexpr double kUrgentBlockWeight = 2.5;  // a pawn near promotion, or a king step
// A pawn closer than this many rows to its promotion row makes the block urgent.
constexpr int kNearPromotionRows = 3;
// The heavy pieces only block a pawn whose first step leaves it this close to the edge.
constexpr int kLongestBlockedRun = 2;
// The king only walks back when the pawn is this close, or when little material is left.
constexpr int kKingStepPawnRows = 2;
constexpr int kKingChaseMaterial = 19;

bool isHeavyPiece(const ChessPiece* piece) {
    return dynamic_cast<const ChessQueen*>(piece) != nullptr ||
           dynamic_cast<const ChessRook*>(piece) != nullptr;
}

// The whole-number distance of two squares, halves rounded away from zero.
int roundedDistance(int fileA, int rowA, int fileB, int rowB) {
    const double df = fileA - fileB;
    const double dr = rowA - rowB;
    return static_cast<int>(std::lround(std::sqrt(df * df + dr * dr)));
}

class FreeWayBlock {
  public:
    FreeWayBlock(WowChessStrategy& strategy, MoveProposal& record,
                 const PieceList& ownPiecesAscending, const PieceList& ownPieces,
                 const PieceList& enemyPieces, const PieceList& enemyPiecesAscending, bool side,
                 const std::string& gameName, bool inLookahead)
        : strategy_(strategy),
          record_(record),
          ownAscending_(ownPiecesAscending),
          own_(ownPieces),
          enemy_(enemyPieces),
          enemyAscending_(enemyPiecesAscending),
          gameName_(gameName),
          baseWeight_(inLookahead ? kLookaheadBlockWeight : kBlockWeight),
          promotionRow_(side ? 7 : 0),
          step_(side ? 1 : -1) {}

    void run();

  private:
    // The own side wins the pawn where it stands (an exchange gain of 0 or more).
    bool winnable(ChessPiece* pawn, const PieceList& victimSide) const {
        const ChessPiece* credited =
            exchangeOnSquare(pawn, victimSide, enemyAscending_, own_, ownAscending_, true);
        return credited != nullptr && credited->exchangeGain >= 0;
    }

    // The pawn one step ahead (the square is not tested for occupancy) is winnable there.
    bool winnableAfterStep(ChessPiece* pawn) const {
        const int ahead = makeSquare(pawn->square / 10, pawn->square % 10 + step_);
        if (ahead < 0) return false;
        TrialMoveGuard trial;
        trial.move(pawn, ahead);
        return winnable(pawn, strategy_.enemyPieces);
    }

    bool runsFree(ChessPiece* pawn, FileScanResult& scan) const {
        slideAlongFile(strategy_, scan, pawn, enemyAscending_, ownAscending_, ownAscending_,
                       gameName_, 1, false);
        return scan.edgeDistance >= 0;
    }

    // The opponent's best capture after a trial move.
    PieceList opponentCaptures() const {
        return findCapturablePieces(strategy_, ownAscending_, enemy_, enemyAscending_, false, false,
                                    true, gameName_, false, -1);
    }

    void answer(int from, int to, double weight) {
        record_.move = moveTextOf(from, to, false);
        record_.weight = weight;
        // The copies are the board's current side lists; reinstalling them selects the board
        // again and keeps every piece the game still has.
        BoardRecord* board = strategy_.currentBoard();
        if (board != nullptr) {
            std::vector<PieceList> unused;
            strategy_.sortedPieceLists(unused, gameName_, board->firstSideCopy,
                                       board->secondSideCopy);
        }
    }

    enum class HeavyResult { NextPawn, Stop, Answered };
    HeavyResult heavyPieceSearch(ChessPiece* pawn);
    bool kingSearch(ChessPiece* pawn);

    WowChessStrategy& strategy_;
    MoveProposal& record_;
    const PieceList& ownAscending_;
    const PieceList& own_;
    const PieceList& enemy_;
    const PieceList& enemyAscending_;
    const std::string& gameName_;
    const double baseWeight_;
    const int promotionRow_;  // where the enemy pawns promote
    const int step_;          // one enemy pawn step, in rows
    PieceList heavyPieces_;
    ChessPiece* king_ = nullptr;
    bool nearPromotion_ = false;  // once set, kept for the rest of the call
};

void FreeWayBlock::run() {
    for (ChessPiece* piece : own_) {
        if (piece == nullptr) continue;
        if (isHeavyPiece(piece)) heavyPieces_.push_back(piece);
        if (dynamic_cast<ChessKing*>(piece) != nullptr) king_ = piece;
    }
    PieceList pawns;
    for (ChessPiece* piece : enemy_) {
        if (piece != nullptr && piece->square >= 0 && !piece->captured &&
            dynamic_cast<ChessPawn*>(piece) != nullptr) {
            pawns.push_back(piece);
        }
    }
    if (pawns.empty()) return;
    // The pawn nearest its promotion row first; one row keeps the list order.
    std::stable_sort(pawns.begin(), pawns.end(), [this](const ChessPiece* a, const ChessPiece* b) {
        return step_ < 0 ? a->square % 10 < b->square % 10 : a->square % 10 > b->square % 10;
    });

    for (ChessPiece* pawn : pawns) {
        const HeavyResult result = heavyPieceSearch(pawn);
        if (result != HeavyResult::NextPawn) return;
    }
    if (king_ == nullptr || king_->square < 0) return;
    for (ChessPiece* pawn : pawns) {
        if (kingSearch(pawn)) return;
    }
}

FreeWayBlock::HeavyResult FreeWayBlock::heavyPieceSearch(ChessPiece* pawn) {
    if (winnable(pawn, enemy_)) return HeavyResult::NextPawn;
    FileScanResult scan;
    if (!runsFree(pawn, scan) || scan.firstEdgeDistance > kLongestBlockedRun) {
        return HeavyResult::NextPawn;
    }
    const int pawnSquare = pawn->square;
    const int pawnFile = pawnSquare / 10;
    const int pawnRow = pawnSquare % 10;

    for (ChessPiece* heavy : heavyPieces_) {
        if (heavy->square < 0) continue;
        if (std::abs(pawnRow - promotionRow_) < kNearPromotionRows) nearPromotion_ = true;
        // A heavy piece already on the file that wins the pawn now or after its step: the pawn
        // is held, and nothing else is tried.
        if (heavy->square / 10 == pawnFile && (winnableAfterStep(pawn) || winnable(pawn, enemy_))) {
            return HeavyResult::Stop;
        }
        const int from = heavy->square;
        for (int target : heavy->freeTargets()) {
            if (target < 0 || target / 10 != pawnFile) continue;
            // Anything between the pawn and the target makes the pawn's file no way to block.
            const int low = std::min(pawnRow, target % 10);
            const int high = std::max(pawnRow, target % 10);
            for (int row = low + 1; row < high; ++row) {
                if (strategy_.pieceAt(makeSquare(pawnFile, row)) != nullptr) {
                    return HeavyResult::NextPawn;
                }
            }
            TrialMoveGuard trial;
            trial.move(heavy, target);
            if (firstAttacker(king_, enemy_) != nullptr) continue;
            const PieceList captures = opponentCaptures();
            if (!captures.empty() && captures.front() != nullptr &&
                !(captures.front()->value < baseWeight_)) {
                continue;
            }
            if (!winnable(pawn, enemy_)) continue;
            if (isRepeatingMove(strategy_, moveTextOf(from, target, false), 2) ||
                hasNoLegalMove(enemy_, ownAscending_)) {
                continue;
            }
            if (!winnableAfterStep(pawn) && !winnable(pawn, enemy_)) continue;
            if (strategy_.deciding && !nearPromotion_) continue;
            trial.restore();
            answer(from, target, nearPromotion_ ? kUrgentBlockWeight : baseWeight_);
            return HeavyResult::Answered;
        }
    }
    return HeavyResult::NextPawn;
}

bool FreeWayBlock::kingSearch(ChessPiece* pawn) {
    if (winnable(pawn, enemy_)) return false;
    FileScanResult scan;
    if (!runsFree(pawn, scan)) return false;
    const int pawnFile = pawn->square / 10;
    const int pawnRow = pawn->square % 10;
    const int kingFile = king_->square / 10;
    const int kingRow = king_->square % 10;
    const int pawnDistance = std::abs(promotionRow_ - pawnRow);

    int ownMaterial = 0;
    for (const ChessPiece* piece : own_) {
        if (piece != nullptr) ownMaterial += piece->value;
    }
    if (pawnDistance < std::abs(kingFile - pawnFile) - 1 && ownMaterial > kKingChaseMaterial) {
        return false;
    }
    const int kingDistance = roundedDistance(kingFile, kingRow, pawnFile, promotionRow_);
    if (kingDistance > pawnDistance || kingDistance <= 0) return false;

    std::vector<std::pair<int, int>> steps;  // (square, distance to the promotion square)
    for (int target : king_->freeTargets()) {
        steps.emplace_back(target,
                           roundedDistance(target / 10, target % 10, pawnFile, promotionRow_));
    }
    std::stable_sort(steps.begin(), steps.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });

    const int from = king_->square;
    for (const auto& [target, distance] : steps) {
        if (target < 0 || distance > pawnDistance || distance >= kingDistance) continue;
        if (isRepeatingMove(strategy_, moveTextOf(from, target, false), 2) ||
            hasNoLegalMove(enemy_, ownAscending_)) {
            continue;
        }
        TrialMoveGuard trial;
        trial.move(king_, target);
        if (pawnDistance > kKingStepPawnRows || firstAttacker(king_, enemy_) != nullptr) continue;
        const PieceList captures = opponentCaptures();
        if (!captures.empty() && captures.front() != nullptr &&
            captures.front()->exchangeGain > 0) {
            continue;
        }
        trial.restore();
        answer(from, target, kUrgentBlockWeight);
        return true;
    }
    return false;
}

}  // namespace

// preventFreeWayToPromotion
// A heavy piece or the king steps in the way of an enemy pawn running to promotion.
MoveProposal* preventFreeWayToPromotion(WowChessStrategy& strategy,
                                        const PieceList& ownPiecesAscending,
                                        const PieceList& ownPieces, const PieceList& enemyPieces,
                                        const PieceList& enemyPiecesAscending, bool side,
                                        const std::string& gameName, bool inLookahead) {
    thread_local MoveProposal record("preventFreeWayToPromotion");
    resetProposal(record);
    FreeWayBlock block(strategy, record, ownPiecesAscending, ownPieces, enemyPieces,
                       enemyPiecesAscending, side, gameName, inLookahead);
    block.run();
    return &record;
}

}  // namespace com::brenod::quillmarch
