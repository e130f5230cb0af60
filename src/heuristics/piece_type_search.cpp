// The piece-type move search behind the quiet-move fallback: one move of a piece of a given
// type in the check, capture or plain pass. Every trial goes through a TrialMoveGuard.

#include <algorithm>
#include <string>
#include <vector>

#include "board/chess_bishop.h"
#include "board/chess_king.h"
#include "board/chess_knight.h"
#include "board/chess_pawn.h"
#include "board/chess_piece.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"
#include "board/notation.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_analysis.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/draw_refusal.h"
#include "heuristics/exchange.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/piece_lists.h"
#include "heuristics/probes.h"
#include "heuristics/promotion_pattern.h"
#include "heuristics/quiet_move.h"
#include "heuristics/repetition.h"
#include "search/engine_globals.h"

namespace com::brenod::quillmarch {

namespace {

// Weights of the accepted moves, outside the look-ahead; inside it every one weighs -5.0.
constexpr double kKingCheckWeight = 0.0093;
constexpr double kKingCaptureCheckWeight = 0.0078;
constexpr double kKingNoCheckWeight = 0.0058;
constexpr double kCheckedMoveWeight = 0.0095;
constexpr double kCaptureCheckMoveWeight = 0.008;
constexpr double kNoCheckMoveWeight = 0.006;
constexpr double kCaptureNoCheckWeight = 0.006;
constexpr double kLookaheadWeight = -5.0;
// An opponent's promotion heavier than this is a threat the move must not allow.
constexpr double kPromotionThreat = 5.0;
// The capture pass keeps a move only when the opponent's best capture after it gains less.
constexpr int kCapturePassStart = 10;

constexpr const char* kKingCheckTag = "pieceMove king check";
constexpr const char* kKingCaptureCheckTag = "pieceMove king captureCheck ";
constexpr const char* kKingNoCheckTag = "pieceMove king no check";
constexpr const char* kCheckedMoveTag = "pieceMove  checked move";
constexpr const char* kCaptureCheckMoveTag = "pieceMove captureCheck move";
constexpr const char* kNoCheckMoveTag = "pieceMove no check move";
constexpr const char* kCaptureNoCheckTag = "pieceMove capture no check";

// The opponent's promotion-pattern answer (a copy of the heuristic's per-thread record).
MoveProposal promotionAnswer(WowChessStrategy& strategy, const PieceList& enemy,
                             const PieceList& enemyAscending, const PieceList& own,
                             const PieceList& ownAscending, const std::string& gameName,
                             bool promotionSide, bool inLookahead) {
    return *promotionPattern(strategy, enemy, enemyAscending, own, ownAscending, gameName,
                             promotionSide, inLookahead, false);
}

bool isOfType(const ChessPiece* piece, const std::string& key) {
    if (key == "chessPawn") {
        return dynamic_cast<const ChessPawn*>(piece) != nullptr && !piece->captured;
    }
    if (key == "chessHorse") {
        return dynamic_cast<const ChessKnight*>(piece) != nullptr;
    }
    if (key == "chessBishop") {
        return dynamic_cast<const ChessBishop*>(piece) != nullptr;
    }
    if (key == "chessTower") {
        return dynamic_cast<const ChessRook*>(piece) != nullptr;
    }
    if (key == "chessQueen") {
        return dynamic_cast<const ChessQueen*>(piece) != nullptr;
    }
    return false;
}

bool isExcludedMove(const std::string& text) {
    return std::find(excludedMoves.begin(), excludedMoves.end(), text) != excludedMoves.end();
}

bool isExcludedSquare(int square) {
    return std::find(excludedSquares.begin(), excludedSquares.end(), square) !=
           excludedSquares.end();
}

// One pieceMove call: its lists, flags and the tests the passes share. Every test is made with
// the trial piece already on its trial square.
class PieceTypeSearch {
public:
    PieceTypeSearch(WowChessStrategy& strategy, const PieceList& ownFirst,
                    const PieceList& ownSecond, const PieceList& enemy,
                    const PieceList& enemyAscending, const std::string& gameName, bool side,
                    bool inLookahead)
        : strategy_(strategy), o1_(ownFirst), o2_(ownSecond), e1_(enemy), e2_(enemyAscending),
          gameName_(gameName), side_(side), inLookahead_(inLookahead) {
        king_ = firstKingOf(o1_);
        // The promotion side: set unless the opponent's first piece started on row 0.
        const ChessPiece* enemyFirst = e1_.empty() ? nullptr : e1_.front();
        promotionSide_ =
            !(enemyFirst != nullptr && enemyFirst->startSquare >= 0 &&
              enemyFirst->startSquare % 10 == 0);
    }

    ChessPiece* king() const { return king_; }
    const PieceList& o1() const { return o1_; }

    bool kingSafe() const { return firstAttacker(king_, e1_) == nullptr; }

    bool kingUnreached() const {
        for (ChessPiece* piece : e1_) {
            if (piece != nullptr && piece->square >= 0 &&
                !piece->reachableTarget(king_->square).empty()) {
                return false;
            }
        }
        return true;
    }

    bool opponentCanMove() const { return !hasNoLegalMove(e1_, o1_); }

    bool notRepeating(const std::string& text) const {
        return !isRepeatingMove(strategy_, text, 2);
    }

    bool pieceHolds(ChessPiece* piece) const {
        const ChessPiece* taker = exchangeOnSquare(piece, o1_, o2_, e1_, e2_, true);
        return taker == nullptr || taker->exchangeGain < 0;
    }

    // The opponent's best capture gain after the trial (0 when none wins material).
    int opponentCaptureGain() const {
        const PieceList caps = findCapturablePieces(strategy_, o2_, e1_, e2_, false, false, true,
                                                    gameName_, false, -1);
        return hasVictim(caps) ? caps.front()->exchangeGain : 0;
    }

    bool nothingHangs() const { return opponentCaptureGain() <= 0; }

    bool noMateForOpponent() const {
        return !prepareOrPerformMate(strategy_, e1_, e2_, o1_, o2_, gameName_, side_, true,
                                     inLookahead_)
                    ->hasMove();
    }

    // Asks the opponent's promotion before any trial move.
    void promotionBefore() {
        promotionBefore_ = promotionAnswer(strategy_, e1_, e2_, o1_, o2_, gameName_,
                                           promotionSide_, inLookahead_);
    }

    bool promotionGuard() {
        if (promotionBefore_.weight > kPromotionThreat) {
            return true;
        }
        promotionAfter_ = promotionAnswer(strategy_, e1_, e2_, o1_, o2_, gameName_,
                                          promotionSide_, inLookahead_);
        return promotionAfter_.weight <= kPromotionThreat;
    }

    SquareList safestSquares(ChessPiece* piece) const {
        SquareList ordered;
        strategy_.orderBySafety(ordered, piece, o1_, o2_, e1_, e2_, gameName_,
                                piece->freeTargets());
        return ordered;
    }

    WowChessStrategy& strategy() const { return strategy_; }
    const std::string& gameName() const { return gameName_; }
    const PieceList& o2() const { return o2_; }
    const PieceList& e1() const { return e1_; }
    const PieceList& e2() const { return e2_; }

private:
    WowChessStrategy& strategy_;
    const PieceList& o1_;
    const PieceList& o2_;
    const PieceList& e1_;
    const PieceList& e2_;
    const std::string& gameName_;
    bool side_ = false;
    bool inLookahead_ = false;
    bool promotionSide_ = true;
    ChessPiece* king_ = nullptr;
    // Per-thread copies of the promotion answers, as the records they stand for.
    static thread_local MoveProposal promotionBefore_;
    static thread_local MoveProposal promotionAfter_;
};

thread_local MoveProposal PieceTypeSearch::promotionBefore_;
thread_local MoveProposal PieceTypeSearch::promotionAfter_;

std::string trialText(int from, int to) { return squareToText(from) + squareToText(to); }

}  // namespace

MoveProposal* pieceMove(WowChessStrategy& strategy, const std::string& key, bool checkPass,
                        bool capturePass, const PieceList& ownFirst, const PieceList& ownSecond,
                        const PieceList& enemy, const PieceList& enemyAscending,
                        const std::string& gameName, bool side, bool inLookahead) {
    thread_local MoveProposal result;
    resetProposal(result);
    PieceTypeSearch search(strategy, ownFirst, ownSecond, enemy, enemyAscending, gameName, side,
                           inLookahead);
    ChessPiece* king = search.king();
    // Without the own king, or without an opponent, the tests have nothing to judge.
    if (king == nullptr || king->square < 0 || enemy.empty()) {
        return &result;
    }

    auto accept = [&](const char* tag, double weight, int from, int to) {
        result.name = tag;
        result.weight = inLookahead ? kLookaheadWeight : weight;
        result.move = trialText(from, to);
        return &result;
    };

    if (key == "chessKing") {
        const int from = king->square;
        const SquareList squares = orderSquaresBySliderCover(strategy, king, ownFirst,
                                                             king->freeTargets(), gameName);
        if (checkPass) {
            search.promotionBefore();
        }
        for (const int to : squares) {
            if (to < 0) {
                continue;
            }
            TrialMoveGuard trial;
            trial.move(king, to);
            const std::string text = trialText(from, to);
            if (checkPass) {
                if (search.kingSafe() && !isExcludedMove(text) && search.promotionGuard() &&
                    search.opponentCanMove() && search.notRepeating(text)) {
                    trial.restore();
                    return accept(kKingCheckTag, kKingCheckWeight, from, to);
                }
            } else if (capturePass) {
                if (!isExcludedSquare(from) && search.pieceHolds(king) && search.kingSafe() &&
                    search.opponentCanMove() && search.notRepeating(text)) {
                    trial.restore();
                    return accept(kKingCaptureCheckTag, kKingCaptureCheckWeight, from, to);
                }
            } else if (search.kingSafe()) {
                trial.restore();
                return accept(kKingNoCheckTag, kKingNoCheckWeight, from, to);
            }
        }
        // The plain pass is the last resort: a king whose only moves are captures takes, as
        // the other pieces' plain pass does when no free square is left.
        if (!checkPass && !capturePass) {
            for (const int to : king->targetsWithGain(1)) {
                ChessPiece* taken = to >= 0 ? strategy.pieceAt(to) : nullptr;
                if (taken == nullptr) {
                    continue;
                }
                TrialMoveGuard trial;
                trial.move(taken, -1);
                trial.move(king, to);
                if (search.kingSafe()) {
                    trial.restore();
                    return accept(kCaptureNoCheckTag, kCaptureNoCheckWeight, from, to);
                }
            }
        }
        return &result;
    }

    PieceList pieces;
    for (ChessPiece* piece : ownFirst) {
        if (piece != nullptr && piece->square >= 0 && isOfType(piece, key)) {
            pieces.push_back(piece);
        }
    }

    if (checkPass) {
        if (strategy.searchContext.currentSkillLevel <= 0) {
            return &result;
        }
        search.promotionBefore();
        // The safety order of a piece does not change between the sweeps: the board is the same.
        std::vector<SquareList> ordered;
        for (ChessPiece* piece : pieces) {
            ordered.push_back(search.safestSquares(piece));
        }
        // The first sweep demands that the move adds capture targets.
        for (int sweep = 0; sweep < 2; ++sweep) {
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                ChessPiece* piece = pieces[i];
                const int from = piece->square;
                for (const int to : ordered[i]) {
                    const std::size_t before = piece->targetsWithGain(1).size();
                    const std::string text = trialText(from, to);
                    if (to < 0 || isExcludedMove(text)) {
                        continue;
                    }
                    TrialMoveGuard trial;
                    trial.move(piece, to);
                    if (sweep == 0 && piece->targetsWithGain(1).size() <= before) {
                        continue;
                    }
                    if (search.kingUnreached() && search.notRepeating(text) &&
                        search.opponentCanMove() && search.nothingHangs() &&
                        search.promotionGuard() && search.noMateForOpponent()) {
                        trial.restore();
                        return accept(kCheckedMoveTag, kCheckedMoveWeight, from, to);
                    }
                }
            }
        }
        return &result;
    }

    if (capturePass) {
        // Every own piece, the king included, whatever the key.
        int best = kCapturePassStart;
        int bestFrom = -1;
        int bestTo = -1;
        for (ChessPiece* piece : ownFirst) {
            if (piece == nullptr || piece->square < 0) {
                continue;
            }
            const int from = piece->square;
            for (const int to : search.safestSquares(piece)) {
                if (to < 0) {
                    continue;
                }
                TrialMoveGuard trial;
                trial.move(piece, to);
                const int gain = search.opponentCaptureGain();
                // Only a strictly smaller gain can become the best, so the tests are spared
                // otherwise.
                if (gain >= best) {
                    continue;
                }
                const std::string text = trialText(from, to);
                if (search.kingUnreached() &&
                    findSafeCheckingMove(strategy, nullptr, ownFirst, ownSecond, enemy,
                                         enemyAscending, gameName) < 0 &&
                    search.notRepeating(text) && search.opponentCanMove() &&
                    search.pieceHolds(piece) && search.noMateForOpponent()) {
                    best = gain;
                    bestFrom = from;
                    bestTo = to;
                }
            }
        }
        if (bestFrom >= 0) {
            return accept(kCaptureCheckMoveTag, kCaptureCheckMoveWeight, bestFrom, bestTo);
        }
        return &result;
    }

    // Plain pass: any move that leaves the own king unattacked, then any capture.
    for (ChessPiece* piece : pieces) {
        const int from = piece->square;
        for (const int to : search.safestSquares(piece)) {
            if (to < 0) {
                continue;
            }
            TrialMoveGuard trial;
            trial.move(piece, to);
            if (search.kingSafe()) {
                trial.restore();
                return accept(kNoCheckMoveTag, kNoCheckMoveWeight, from, to);
            }
        }
    }
    // A pawn's en-passant capture lands on an empty square, so its capture list lacks it: it is
    // tried after the pawn's other captures, with the pawn it takes lifted off the board.
    const std::string lastMove = lastPlayedMove(strategy, inLookahead);
    for (ChessPiece* piece : pieces) {
        const int from = piece->square;
        for (const int to : piece->targetsWithGain(1)) {
            if (to < 0) {
                continue;
            }
            TrialMoveGuard trial;
            trial.move(strategy.pieceAt(to), -1);
            trial.move(piece, to);
            if (search.kingSafe()) {
                trial.restore();
                return accept(kCaptureNoCheckTag, kCaptureNoCheckWeight, from, to);
            }
        }
        const EnPassantCapture passing = enPassantCapture(*piece, lastMove);
        if (passing.landing >= 0) {
            TrialMoveGuard trial;
            trial.move(strategy.pieceAt(passing.taken), -1);
            trial.move(piece, passing.landing);
            if (search.kingSafe()) {
                trial.restore();
                return accept(kCaptureNoCheckTag, kCaptureNoCheckWeight, from, passing.landing);
            }
        }
    }
    return &result;
}

}  // namespace com::brenod::quillmarch
