#include "heuristics/gift.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_analysis.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/double_attack.h"
#include "heuristics/exchange.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/probes.h"
#include "heuristics/protector_capture.h"
#include "heuristics/repetition.h"

namespace com::brenod::quillmarch {

namespace {

constexpr double kLeastWeight = 1.96;
constexpr double kTopLevelLeastWeight = 0.0;
constexpr int kTopSkillLevel = 3;
constexpr double kLargeGainWeight = 3.0;
constexpr int kLargeGain = 3;
// A piece worth less than this is offered at the least weight's worth.
constexpr int kLeastGiftValue = 2;

// What one candidate's taking gave: the own captures after it (when analysed), with the gain
// and capturer squares read at that moment, and the weight of a check-backed answer.
struct TakingAnswer {
    bool answered = false;
    bool ownCapturesMade = false;    // the capture analysis after the taking ran
    bool ownCaptureFound = false;    // ... and found a victim
    int ownCaptureGain = 0;          // that victim's gain when found
    SquareList capturerSquares;      // squares of the capturing pieces of that analysis
    double checkAnswerWeight = 0.0;  // the double attack's, else the protector capture's
};

class Gift {
  public:
    Gift(WowChessStrategy& strategy, MoveProposal& record, const PieceList& ownPieces,
         const PieceList& ownPiecesAscending, const PieceList& enemyPieces,
         const PieceList& enemyPiecesAscending, const std::string& gameName, bool side,
         bool inLookahead)
        : strategy_(strategy),
          record_(record),
          own_(ownPieces),
          ownAscending_(ownPiecesAscending),
          enemy_(enemyPieces),
          enemyAscending_(enemyPiecesAscending),
          gameName_(gameName),
          side_(side),
          inLookahead_(inLookahead),
          leastWeight_(strategy.gameRecord.searchSkillLevel == kTopSkillLevel ? kTopLevelLeastWeight
                                                                              : kLeastWeight),
          ownKing_(ownPieces.empty() ? nullptr : ownPieces.front()) {}

    // The own side's winning captures, every exchange played to its end.
    PieceList ownCaptures() const {
        return findCapturablePieces(strategy_, enemyAscending_, own_, ownAscending_, true, false,
                                    false, gameName_, true, -1);
    }

    bool tryCandidate(ChessPiece* piece, int target, bool capture);

    double weightOf(double gain) const {
        if (gain <= 0) return gain;
        return gain < kLargeGain ? leastWeight_ : kLargeGainWeight;
    }

  private:
    bool ownKingAttacked() const {
        return ownKing_ != nullptr && firstAttacker(ownKing_, enemy_) != nullptr;
    }
    TakingAnswer answerTaking(ChessPiece* piece, double giftValue);

    WowChessStrategy& strategy_;
    MoveProposal& record_;
    const PieceList& own_;
    const PieceList& ownAscending_;
    const PieceList& enemy_;
    const PieceList& enemyAscending_;
    const std::string& gameName_;
    const bool side_;
    const bool inLookahead_;
    const double leastWeight_;
    ChessPiece* ownKing_;
};

// With the gift taken: the own side wins more than the gift by a capture the opponent cannot
// answer on the capturer, or gives a check while a double attack or a protector capture wins
// more than the gift.
TakingAnswer Gift::answerTaking(ChessPiece* piece, double giftValue) {
    TakingAnswer answer;
    if (!ownKingAttacked()) {
        const PieceList captures = ownCaptures();
        answer.ownCapturesMade = true;
        for (std::size_t i = 1; i < captures.size(); i += 2) {
            if (captures[i] != nullptr) answer.capturerSquares.push_back(captures[i]->square);
        }
        if (hasVictim(captures)) {
            answer.ownCaptureFound = true;
            answer.ownCaptureGain = captures.front()->exchangeGain;
            ChessPiece* capturer = captures.size() > 1 ? captures[1] : nullptr;
            if (answer.ownCaptureGain > giftValue && answer.ownCaptureGain > 0 &&
                collectPiecesReachingRange(capturer, enemy_.begin(), enemy_.end()).empty()) {
                answer.answered = true;
                return answer;
            }
        }
    }
    if (!setKingChecked(strategy_, own_, ownAscending_, enemy_, enemyAscending_, gameName_,
                        inLookahead_)
             ->hasMove()) {
        return answer;
    }
    // The gift is off the board now, so a fork by it alone finds nothing.
    const MoveProposal* fork =
        attackPieceAndSetMultiple(strategy_, own_, ownAscending_, enemy_, enemyAscending_,
                                  gameName_, side_, false, inLookahead_, piece, false);
    if (fork->hasMove() && fork->weight > giftValue) {
        answer.answered = true;
        answer.checkAnswerWeight = fork->weight;
        return answer;
    }
    const MoveProposal* protector =
        oppositePiecesProtecionCapture(strategy_, own_, ownAscending_, enemy_, enemyAscending_,
                                       gameName_, side_, inLookahead_, nullptr, false);
    if (protector->hasMove() && protector->weight > giftValue) {
        answer.answered = true;
        answer.checkAnswerWeight = protector->weight;
    }
    return answer;
}

bool Gift::tryCandidate(ChessPiece* piece, int target, bool capture) {
    const int from = piece->square;
    const double giftValue = piece->value >= kLeastGiftValue ? piece->value : leastWeight_;
    ChessPiece* taker = nullptr;
    int takerSquare = -1;
    int capturedValue = 0;
    TakingAnswer answer;
    {
        TrialMoveGuard trial;
        const ChessPiece* captured = makeTrialMove(trial, strategy_, piece, target, capture);
        if (capture && captured == nullptr) return false;
        if (captured != nullptr) capturedValue = captured->value;
        if (ownKingAttacked()) return false;
        if (isRepeatingMove(strategy_, moveTextOf(from, target, false), 2)) return false;
        const PieceList threats =
            findCapturablePieces(strategy_, ownAscending_, enemy_, enemyAscending_, false, false,
                                 true, gameName_, true, -1);
        if (!hasVictim(threats) || threats.front() != piece || isKing(piece) ||
            piece->exchangeGain <= 0) {
            return false;
        }
        SquareList threatenedSquares;
        for (std::size_t i = 0; i < threats.size(); i += 2) {
            if (threats[i] != nullptr) threatenedSquares.push_back(threats[i]->square);
        }
        const PieceList takers = collectPiecesReaching(piece, enemy_);
        if (takers.size() != 1) return false;
        taker = takers.front();
        takerSquare = taker->square;

        // The taking.
        trial.move(piece, -1);
        trial.move(taker, target);
        answer = answerTaking(piece, giftValue);
        if (!answer.answered) return false;

        // The own capturer would itself stand on a square the opponent wins.
        for (int square : answer.capturerSquares) {
            if (std::find(threatenedSquares.begin(), threatenedSquares.end(), square) !=
                threatenedSquares.end()) {
                return false;
            }
        }
        // The taker escapes to a square where the own side wins nothing.
        for (int escape : taker->freeTargets()) {
            if (escape < 0) continue;
            TrialMoveGuard step;
            step.move(taker, escape);
            const PieceList captures = ownCaptures();
            if (!hasVictim(captures) || captures.front()->exchangeGain <= 0) return false;
        }
    }
    // From its own square, before the gift, the taker already attacks a piece worth at least
    // itself: the gift wins nothing it had not got.
    if (taker->square == takerSquare) {
        for (int square : taker->targetsWithGain(1)) {
            const ChessPiece* attacked = square >= 0 ? strategy_.pieceAt(square) : nullptr;
            if (attacked != nullptr && attacked->value >= taker->value) return false;
        }
    }

    double gain = 0.0;
    if (answer.ownCaptureFound) {
        gain = answer.ownCaptureGain - giftValue;
    } else {
        gain = answer.checkAnswerWeight;
    }
    gain += capturedValue;
    record_.move = moveTextOf(from, target, capture);
    record_.weight = weightOf(gain);
    return true;
}

}  // namespace

// giveGiftToCatchBigger
// Offers a piece whose taking lets the own side win more than the gift.
MoveProposal* giveGiftToCatchBigger(WowChessStrategy& strategy, const PieceList& ownPieces,
                                    const PieceList& ownPiecesAscending,
                                    const PieceList& enemyPieces,
                                    const PieceList& enemyPiecesAscending,
                                    const std::string& gameName, bool side, bool withQuietMoves,
                                    bool inLookahead) {
    thread_local MoveProposal record("giveGiftToCatchBigger");
    resetProposal(record);
    Gift gift(strategy, record, ownPieces, ownPiecesAscending, enemyPieces, enemyPiecesAscending,
              gameName, side, inLookahead);
    if (hasVictim(gift.ownCaptures())) return &record;

    for (ChessPiece* piece : ownPiecesAscending) {
        if (piece == nullptr || piece->square < 0 || isKing(piece)) continue;
        std::vector<std::pair<int, bool>> destinations;  // (square, capture)
        if (withQuietMoves) {
            for (int target : piece->freeTargets()) destinations.emplace_back(target, false);
        }
        for (int target : piece->targetsWithGain(1)) destinations.emplace_back(target, true);
        for (const auto& [target, capture] : destinations) {
            if (target < 0) continue;
            if (gift.tryCandidate(piece, target, capture)) return &record;
        }
    }
    return &record;
}

}  // namespace com::brenod::quillmarch
