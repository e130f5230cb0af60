#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "board/castling_rules.h"
#include "board/chess_king.h"
#include "board/chess_pawn.h"
#include "board/chess_piece.h"
#include "board/notation.h"
#include "board/square.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_analysis.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/double_attack.h"
#include "heuristics/double_attack_finder.h"
#include "heuristics/exchange.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/probes.h"
#include "heuristics/repetition.h"

namespace com::brenod::quillmarch {

namespace {

constexpr double kAnswerWeight = 10.0;
constexpr std::int16_t kWorstLoss = 10;
constexpr double kNoBlockChance = 0.0;
constexpr double kNoKingChance = -10.0;
constexpr double kNoSafeCheckBonus = 1.0;
const std::string kMated = "true";

// The deep answer (deepAnswer set) adds a mate test for every candidate (prepareOrPerformMate
// for the checking side), a double-attack answer, the findDoubleAttack term and the opponent's
// fork in the scoring. Only the move chooser's own answer to a check asks for it; everything the
// deep answer calls asks isComputerCheckedMate again with deepAnswer clear, which ends the
// recursion. The safe-check bonus of a block's chance is part of the deep answer too.
struct DeepAnswerHooks {
    bool enabled = false;  // deepAnswer as asked
    WowChessStrategy* strategy = nullptr;
    const PieceList* kingSide = nullptr;
    const PieceList* kingSideAscending = nullptr;
    const PieceList* checkingSide = nullptr;
    const PieceList* checkingSideAscending = nullptr;
    const std::string* gameName = nullptr;
    bool side = false;
    bool inLookahead = false;

    // Would the checking side have a mate after this candidate? (Refuses the candidate.)
    bool mateRefuses() const {
        return prepareOrPerformMate(*strategy, *checkingSide, *checkingSideAscending, *kingSide,
                                    *kingSideAscending, *gameName, side, true, inLookahead)
            ->hasMove();
    }
    // The answering side's double attack (copied: the record is reused by nested calls).
    MoveProposal ownFork() const {
        return *attackPieceAndSetMultiple(*strategy, *kingSide, *kingSideAscending, *checkingSide,
                                          *checkingSideAscending, *gameName, side, true, false,
                                          nullptr, false);
    }
    // findDoubleAttack's term for the piece that moved: the checking side attacking it.
    std::int16_t doubleAttackTerm(ChessPiece* moved, ChessPiece* checker) const {
        return static_cast<std::int16_t>(
            findDoubleAttack(*strategy, moved, checker, *kingSideAscending, *kingSide,
                             *checkingSide, *checkingSideAscending, *gameName, inLookahead, side));
    }
    // The checking side's fork after a king step: true with its weight when there is one.
    bool opponentFork(double& weight) const {
        const MoveProposal* fork = attackPieceAndSetMultiple(
            *strategy, *checkingSide, *checkingSideAscending, *kingSide, *kingSideAscending,
            *gameName, side, true, false, nullptr, false);
        weight = fork->weight;
        return fork->hasMove();
    }
};

// The working state of one call: the lists, the checker and the result being built.
class CheckAnswer {
  public:
    CheckAnswer(WowChessStrategy& strategy, std::vector<MoveProposal>& out,
                const PieceList& kingSide, const PieceList& kingSideAscending,
                const PieceList& checkingSide, const PieceList& checkingSideAscending, bool side,
                const std::string& gameName, bool sliderCoverOrder, bool allAnswers,
                bool inLookahead, bool deepAnswer)
        : strategy_(strategy),
          out_(out),
          kingSide_(kingSide),
          kingSideAscending_(kingSideAscending),
          checkingSide_(checkingSide),
          checkingSideAscending_(checkingSideAscending),
          gameName_(gameName),
          sliderCoverOrder_(sliderCoverOrder),
          allAnswers_(allAnswers),
          inLookahead_(inLookahead),
          record_("isComputerCheckedMate") {
        deep_.enabled = deepAnswer;
        deep_.strategy = &strategy;
        deep_.kingSide = &kingSide;
        deep_.kingSideAscending = &kingSideAscending;
        deep_.checkingSide = &checkingSide;
        deep_.checkingSideAscending = &checkingSideAscending;
        deep_.gameName = &gameName;
        deep_.side = side;
        deep_.inLookahead = inLookahead;
    }

    void run();

  private:
    // Appends a copy of the record with this move; true when the call is done (first answer).
    bool push(const std::string& move) {
        record_.move = move;
        record_.weight = kAnswerWeight;
        out_.push_back(record_);
        return !allAnswers_;
    }

    // The tested king stands on a square no piece of the checking side reaches.
    bool kingSafe() const { return firstAttacker(king_, checkingSide_) == nullptr; }

    // What the checking side can win next, the tested side's pieces being the victims.
    PieceList threat(bool deeper, bool kingTests) {
        return findCapturablePieces(strategy_, kingSideAscending_, checkingSide_,
                                    checkingSideAscending_, deeper, false, kingTests, gameName_,
                                    true, -1);
    }

    // What the tested side can win next.
    PieceList ownChance(bool kingTests) {
        return findCapturablePieces(strategy_, checkingSideAscending_, kingSide_,
                                    kingSideAscending_, false, false, kingTests, gameName_, true,
                                    -1);
    }

    // The exchange on the piece where it now stands, taken by the checking side, or null.
    ChessPiece* exchangeAgainst(ChessPiece* piece) {
        return exchangeOnSquare(piece, kingSide_, kingSideAscending_, checkingSide_,
                                checkingSideAscending_, true);
    }

    // The gain the tested side makes by taking the checker where it stands, 0 for none.
    int exchangeGainOnChecker() {
        const ChessPiece* taker = exchangeOnSquare(checker_, checkingSide_, checkingSideAscending_,
                                                   kingSide_, kingSideAscending_, true);
        return taker != nullptr ? taker->exchangeGain : 0;
    }

    // The checking side has no safe check (a bonus for an answer's chance).
    bool noSafeCheckForChecker() {
        return !setKingChecked(strategy_, checkingSide_, checkingSideAscending_, kingSide_,
                               kingSideAscending_, gameName_, inLookahead_)
                    ->hasMove();
    }

    std::string checkerDoubleStep() const;
    int enPassantLanding(ChessPiece* pawn);
    bool tryEnPassant(ChessPiece* pawn, bool weighThreat);
    bool checkerCaptureHolds();
    bool captureCheckerWithPiece();
    bool captureWithKing();
    bool doubleAttackAnswer();
    bool scoredAnswer();
    bool scoreBlocks(int pass, bool& leaveScoredAnswer);
    bool scoreKingSteps(int pass);
    bool fallbackAnswers();
    bool lastResort();
    void orderFlightSquares();
    void finishAllAnswers();

    WowChessStrategy& strategy_;
    std::vector<MoveProposal>& out_;
    const PieceList& kingSide_;
    const PieceList& kingSideAscending_;
    const PieceList& checkingSide_;
    const PieceList& checkingSideAscending_;
    const std::string& gameName_;
    const bool sliderCoverOrder_;
    const bool allAnswers_;
    const bool inLookahead_;
    DeepAnswerHooks deep_;
    MoveProposal record_;

    ChessPiece* king_ = nullptr;
    ChessPiece* checker_ = nullptr;
    int checkerSquare_ = -1;
    int checkerFile_ = -1;
    int checkerValue_ = 0;
    SquareList checkerTargets_;  // the squares of the pieces the checker attacks
    std::string doubleStep_;     // the checker's double step when it has just made one, or ""
    SquareList kingCaptures_;    // the king's capture targets in their own order
    SquareList flightSquares_;   // the king's free squares in the order they are tried
    std::int16_t baseline_ = 0;  // what the checking side wins with the king off the board

    // Scoring state of the blocks and king steps.
    std::int16_t bestBlockLoss_ = kWorstLoss;
    std::int16_t bestKingLoss_ = kWorstLoss;
    double bestBlockChance_ = kNoBlockChance;
    double bestKingChance_ = kNoKingChance;
    int bestBlockFrom_ = -1;
    int bestBlockTo_ = -1;
    int bestKingSquare_ = -1;
    bool threatened_ = true;
    std::int16_t doubleAttackTerm_ = 0;
};

void CheckAnswer::run() {
    out_.clear();

    // Step 1. The king and the one checker considered (the first in list order).
    king_ = firstKingOf(kingSide_);
    if (king_ != nullptr && king_->square >= 0) {
        for (ChessPiece* piece : checkingSide_) {
            if (piece != nullptr && !piece->reachableTarget(king_->square).empty()) {
                checker_ = piece;
                break;
            }
        }
    }
    if (checker_ == nullptr) {
        // Not in check (or no king to test): one empty proposal, or no answers at all.
        if (!allAnswers_) out_.push_back(record_);
        return;
    }
    checkerSquare_ = checker_->square;
    checkerFile_ = checkerSquare_ / 10;
    checkerValue_ = checker_->value;
    checkerTargets_ = checker_->targetsWithGain(1);
    doubleStep_ = checkerDoubleStep();
    kingCaptures_ = king_->targetsWithGain(1);
    orderFlightSquares();

    // Step 2. Baseline: what the checking side could win anyway, the king left out.
    {
        TrialMoveGuard trial;
        trial.move(king_, -1);
        baseline_ = static_cast<std::int16_t>(bestGainOf(threat(true, false)));
    }

    if (captureCheckerWithPiece() || captureWithKing()) return;

    if (deep_.enabled && doubleAttackAnswer()) return;

    if (scoredAnswer() || fallbackAnswers() || lastResort()) return;

    // Step 9. Nothing answers the check: mate.
    if (!allAnswers_) {
        push(kMated);
        return;
    }
    finishAllAnswers();
}

// The checker's double step as a move text ("e7e5") when the checker is a pawn whose last move
// was that double step, or "". A pawn cannot give a discovered check, so a checking pawn has just
// moved; the question is only how. A move made on trial is not in the game record: the thread's
// trial-move note (the innermost trial move still on the board, whichever caller made it) tells
// it while it can still be the checker's last move. Otherwise the last move played tells it:
// the look-ahead's line inside the look-ahead, else the game's last move (before the game's
// first move, the FEN's double step).
std::string CheckAnswer::checkerDoubleStep() const {
    const auto* pawn = dynamic_cast<const ChessPawn*>(checker_);
    if (pawn == nullptr || pawn->captured) return "";
    int from = -1;
    int to = -1;
    if (isLastTrialMoveOf(strategy_, checker_)) {
        const TrialMoveNote note = lastTrialMove();
        from = note.from;
        to = note.to;
    } else {
        const GameRecord& record = strategy_.gameRecord;
        const std::string last = inLookahead_ && !record.lookaheadMoves.empty()
                                     ? record.lookaheadMoves.back()
                                     : strategy_.enPassantMove();
        // Castlings, notes and algebraic texts name no square pair, so no double step either.
        const auto squares = coordinateMoveSquares(last);
        if (!squares || squares->second != checkerSquare_) {
            return "";
        }
        from = squares->first;
        to = squares->second;
    }
    const int startRow = pawn->onTopSide ? 1 : 6;
    const int passedOver = (from + to) / 2;
    if (!isOnBoard(from) || from / 10 != to / 10 || from % 10 != startRow ||
        std::abs(to % 10 - from % 10) != 2 || strategy_.pieceAt(from) != nullptr ||
        strategy_.pieceAt(passedOver) != nullptr) {
        return "";
    }
    return squareToText(from) + squareToText(to);
}

// Where the pawn lands when it takes the checker en passant, or -1 when it cannot: the checker
// has just made its double step and stands beside the pawn.
int CheckAnswer::enPassantLanding(ChessPiece* pawn) {
    if (doubleStep_.empty() || dynamic_cast<ChessPawn*>(pawn) == nullptr || pawn->captured ||
        pawn->square < 0) {
        return -1;
    }
    return pawn->enPassantTarget(doubleStep_);
}

// The en-passant capture of the checker, pushed when the king is safe after it. With weighThreat
// it must also pass the tests of a capture of step 3; without, the king's safety is all.
bool CheckAnswer::tryEnPassant(ChessPiece* pawn, bool weighThreat) {
    const int landing = enPassantLanding(pawn);
    if (landing < 0) return false;
    const int from = pawn->square;
    bool acceptable = false;
    {
        TrialMoveGuard trial;
        trial.move(checker_, -1);
        trial.move(pawn, landing);
        acceptable = weighThreat ? checkerCaptureHolds() : kingSafe();
    }
    return acceptable && push(moveTextOf(from, landing, true));
}

// The tests of a capture of the checker, made on trial: the king stands safe after it (only
// then does it answer the check), the opponent wins no more than it already could, and in the
// deep answer the capture walks into no mate.
bool CheckAnswer::checkerCaptureHolds() {
    if (!kingSafe()) return false;
    const PieceList after = threat(true, false);
    const int gain = bestGainOf(after);
    const bool acceptable = !hasVictim(after) || gain == 0 ||
                            static_cast<std::int16_t>(gain - checkerValue_) <= baseline_;
    return acceptable && !(deep_.enabled && deep_.mateRefuses());
}

// Step 3. Capture the checker with a piece other than the king, cheapest piece first; a pawn
// beside a checker that has just made its double step takes it en passant.
bool CheckAnswer::captureCheckerWithPiece() {
    for (ChessPiece* piece : kingSideAscending_) {
        if (piece == nullptr || isKing(piece) || piece->square < 0) continue;
        if (tryEnPassant(piece, true)) return true;
        if (piece->reachableTarget(checkerSquare_).empty()) continue;
        const int from = piece->square;
        bool acceptable = false;
        {
            TrialMoveGuard trial;
            trial.move(checker_, -1);
            trial.move(piece, checkerSquare_);
            acceptable = checkerCaptureHolds();
        }
        if (acceptable && push(moveTextOf(from, checkerSquare_, true))) return true;
    }
    return false;
}

// Step 4. Capture with the king, cheapest victim first.
bool CheckAnswer::captureWithKing() {
    PieceList victims;
    for (int square : kingCaptures_) {
        ChessPiece* victim = strategy_.pieceAt(square);
        if (victim != nullptr && victim != king_) victims.push_back(victim);
    }
    std::stable_sort(victims.begin(), victims.end(),
                     [](const ChessPiece* a, const ChessPiece* b) { return a->value < b->value; });

    const int from = king_->square;
    for (ChessPiece* victim : victims) {
        const int target = victim->square;
        if (target < 0) continue;
        // A king capture that leaves the king attacked (the victim was defended) is no answer.
        bool refused = true;
        {
            TrialMoveGuard trial;
            trial.move(victim, -1);
            trial.move(king_, target);
            if (kingSafe()) {
                const PieceList after = threat(false, true);
                refused = hasVictim(after) && bestGainOf(after) > baseline_ && victim != checker_;
                if (!refused && deep_.enabled && deep_.mateRefuses()) refused = true;
            }
        }
        if (!refused && push(moveTextOf(from, target, true))) return true;
    }
    return false;
}

// Step 5. Double-attack answer (deep answer only): a fork of the answering side worth 3.0 or
// more that leaves the king safe and loses no more than the fork wins.
bool CheckAnswer::doubleAttackAnswer() {
    constexpr double kLeastForkWeight = 3.0;
    const MoveProposal fork = deep_.ownFork();
    if (!fork.hasMove() || fork.weight < kLeastForkWeight) return false;
    const int to = squareFromMoveText(fork.move, false);
    const int from = squareFromMoveText(fork.move, true);
    ChessPiece* mover = from >= 0 ? strategy_.pieceAt(from) : nullptr;
    if (mover == nullptr || to < 0) return false;
    const bool capture = isCaptureText(fork.move);
    bool acceptable = false;
    {
        TrialMoveGuard trial;
        if (capture) {
            ChessPiece* taken = strategy_.pieceAt(to);
            if (taken != mover) trial.move(taken, -1);
        }
        trial.move(mover, to);
        if (kingSafe()) {
            const PieceList after = threat(true, false);
            const int gain = bestGainOf(after);
            acceptable = !hasVictim(after) || gain == 0 || gain - fork.weight <= baseline_;
        }
    }
    return acceptable && push(moveTextOf(from, to, capture));
}

// The king's flight squares in the order the king steps try them. Against a pawn each square goes
// before the first square already placed that lies farther from it (in files) than the pawn's
// file does; otherwise, with sliderCoverOrder, squares an own queen does not cover come first.
void CheckAnswer::orderFlightSquares() {
    const SquareList free = king_->freeTargets();
    auto* pawn = dynamic_cast<ChessPawn*>(checker_);
    if (pawn != nullptr && !pawn->captured) {
        flightSquares_.clear();
        for (int square : free) {
            const int distance = std::abs(checkerFile_ - square / 10);
            auto place = std::find_if(flightSquares_.begin(), flightSquares_.end(), [&](int e) {
                return distance < std::abs(e / 10 - square / 10);
            });
            flightSquares_.insert(place, square);
        }
    } else if (sliderCoverOrder_) {
        flightSquares_ = orderSquaresBySliderCover(strategy_, king_, kingSide_, free, gameName_);
    } else {
        flightSquares_ = free;
    }
}

// Step 6. The scored answer: the best block and the best king step, in two passes. The first
// pass scores, the second pushes the winner; king steps are scored in both.
bool CheckAnswer::scoredAnswer() {
    for (int pass = 1; pass <= 2; ++pass) {
        bool leaveScoredAnswer = false;
        if (scoreBlocks(pass, leaveScoredAnswer)) return true;
        if (leaveScoredAnswer) return false;
        if (scoreKingSteps(pass)) return true;
    }
    return false;
}

bool CheckAnswer::scoreBlocks(int pass, bool& leaveScoredAnswer) {
    for (ChessPiece* piece : kingSideAscending_) {
        if (piece == nullptr || isKing(piece) || piece->square < 0) continue;
        const int from = piece->square;
        for (int target : piece->freeTargets()) {
            if (target < 0) continue;
            {
                TrialMoveGuard trial;
                trial.move(piece, target);
                if (!kingSafe()) continue;
                if (pass == 1) {
                    const PieceList after = threat(false, false);
                    const int threatGain = bestGainOf(after);
                    threatened_ = hasVictim(after) && threatGain > 0;
                    double chance = bestGainOf(ownChance(false));
                    if (deep_.enabled) {
                        doubleAttackTerm_ = deep_.doubleAttackTerm(piece, checker_);
                        if (noSafeCheckForChecker()) chance += kNoSafeCheckBonus;
                    }
                    const auto score = static_cast<std::int16_t>(
                        static_cast<std::int16_t>(threatGain) + doubleAttackTerm_);
                    const bool better = score < bestBlockLoss_ ||
                                        (score == bestBlockLoss_ && chance > bestBlockChance_);
                    if (better && !(deep_.enabled && deep_.mateRefuses())) {
                        int loss = score;
                        // Blocking may let the checker be won in turn, unless the block
                        // itself is what the checking side takes.
                        if (after.empty() || after.front() != piece) {
                            loss -= exchangeGainOnChecker();
                        }
                        bestBlockLoss_ = static_cast<std::int16_t>(loss);
                        bestBlockChance_ = chance;
                        bestBlockFrom_ = from;
                        bestBlockTo_ = target;
                    }
                }
            }
            // A block that leaves nothing to win is answered at once in first-answer mode.
            if (!allAnswers_ && bestBlockLoss_ <= 0) return push(moveTextOf(from, target, false));
            const bool isBest = from == bestBlockFrom_ && target == bestBlockTo_;
            const bool beatsKing =
                bestBlockLoss_ < bestKingLoss_ ||
                (bestBlockLoss_ == bestKingLoss_ && bestBlockChance_ > bestKingChance_);
            if (pass == 2 && isBest && beatsKing) {
                if (push(moveTextOf(from, target, false))) return true;
                leaveScoredAnswer = true;  // all-answers mode: on to the fallback answers
                return false;
            }
        }
    }
    return false;
}

bool CheckAnswer::scoreKingSteps(int pass) {
    const int from = king_->square;
    for (int target : flightSquares_) {
        if (target < 0) continue;
        bool pushIt = false;
        {
            TrialMoveGuard trial;
            trial.move(king_, target);
            if (!kingSafe()) continue;
            if (isRepeatingMove(strategy_, moveTextOf(from, target, false), 2)) continue;
            if (deep_.enabled && deep_.mateRefuses()) continue;

            const PieceList after = threat(false, true);
            double chance = bestGainOf(ownChance(true));
            if (noSafeCheckForChecker()) chance += kNoSafeCheckBonus;
            double forkWeight = 0.0;
            bool forkBars = false;
            if (deep_.enabled) {
                doubleAttackTerm_ = deep_.doubleAttackTerm(king_, checker_);
                forkBars = deep_.opponentFork(forkWeight) && forkWeight >= bestKingLoss_;
            }
            if (!forkBars) {
                double loss = 0.0;
                bool better = false;
                if (hasVictim(after)) {
                    const int gain = bestGainOf(after);
                    better = bestKingLoss_ > gain + doubleAttackTerm_ + forkWeight &&
                             chance > bestKingChance_;
                    loss = std::max<double>(gain, forkWeight) + doubleAttackTerm_;
                } else {
                    loss = forkWeight + doubleAttackTerm_;
                    better = bestKingLoss_ > loss;
                }
                if (better) {
                    bestKingLoss_ = static_cast<std::int16_t>(static_cast<int>(loss));
                    bestKingChance_ = chance;
                    bestKingSquare_ = target;
                }
            }
            pushIt = pass == 2 && target == bestKingSquare_;
        }
        if (pushIt && push(moveTextOf(from, target, false))) return true;
    }
    return false;
}

// Step 7. Fallback answers while something of the tested side stays threatened: captures of
// the checker that lose less than the best block or king step, captures the checking side
// cannot punish, king captures, blocks the checking side cannot win, and at last any capture
// of the checker or king step that leaves the king safe.
bool CheckAnswer::fallbackAnswers() {
    if (!threatened_) return false;
    const int limit = std::min(bestKingLoss_, bestBlockLoss_);

    // 7.1 Any piece, the king included, takes the checker and loses less than the limit.
    for (ChessPiece* piece : kingSideAscending_) {
        if (piece == nullptr || piece->square < 0) continue;
        if (!containsSquare(piece->reachableTarget(checkerSquare_), checkerSquare_)) continue;
        const int from = piece->square;
        bool safe = false;
        int gain = 0;
        {
            TrialMoveGuard trial;
            trial.move(checker_, -1);
            trial.move(piece, checkerSquare_);
            if (kingSafe()) {
                safe = true;
                const ChessPiece* taker = exchangeAgainst(piece);
                gain = taker != nullptr ? taker->exchangeGain : 0;
            }
        }
        // An unsafe capture is never an answer, whatever it would lose.
        if (safe && static_cast<std::int16_t>(gain - checkerValue_) < limit &&
            push(moveTextOf(from, checkerSquare_, true))) {
            return true;
        }
    }

    // 7.2 A piece whose best capture is the checker takes it when that is not punished, or when
    // the checker was attacking it anyway.
    for (ChessPiece* piece : kingSideAscending_) {
        if (piece == nullptr || isKing(piece) || piece->square < 0) continue;
        if (piece->findBestCapture(1) != checkerSquare_) continue;
        const int from = piece->square;
        bool accepted = false;
        {
            TrialMoveGuard trial;
            trial.move(checker_, -1);
            trial.move(piece, checkerSquare_);
            if (kingSafe()) {
                const ChessPiece* taker = exchangeAgainst(piece);
                accepted = taker == nullptr || taker->exchangeGain < 0 ||
                           containsSquare(checkerTargets_, from);
            }
        }
        if (accepted && push(moveTextOf(from, checkerSquare_, true))) return true;
    }

    // 7.3 The king takes what it can, in the order of its target list.
    const int kingFrom = king_->square;
    for (int target : kingCaptures_) {
        ChessPiece* victim = strategy_.pieceAt(target);
        if (victim == nullptr || victim == king_) continue;
        bool safe = false;
        {
            TrialMoveGuard trial;
            trial.move(victim, -1);
            trial.move(king_, target);
            safe = kingSafe();
        }
        if (safe && push(moveTextOf(kingFrom, target, true))) return true;
    }

    // 7.4 Blocks the checking side cannot take without loss.
    bool lastRefused = true;
    for (ChessPiece* piece : kingSideAscending_) {
        if (piece == nullptr || isKing(piece) || piece->square < 0) continue;
        const int from = piece->square;
        for (int target : piece->freeTargets()) {
            if (target < 0) continue;
            bool refused = true;
            {
                TrialMoveGuard trial;
                trial.move(piece, target);
                const ChessPiece* taker = exchangeAgainst(piece);
                refused = (taker != nullptr && taker->exchangeGain >= 0) || !kingSafe();
            }
            lastRefused = refused;
            if (!refused && push(moveTextOf(from, target, false))) return true;
        }
    }
    if (!lastRefused) return false;

    // 7.5 Any capture of the checker by a piece whose best capture it is, no exchange test.
    for (ChessPiece* piece : kingSideAscending_) {
        if (piece == nullptr || isKing(piece) || piece->square < 0) continue;
        if (piece->findBestCapture(1) != checkerSquare_) continue;
        const int from = piece->square;
        bool safe = false;
        {
            TrialMoveGuard trial;
            trial.move(checker_, -1);
            trial.move(piece, checkerSquare_);
            safe = kingSafe();
        }
        if (safe && push(moveTextOf(from, checkerSquare_, true))) return true;
    }

    // 7.6 Any safe king step, without the repetition or mate test.
    for (int target : flightSquares_) {
        if (target < 0) continue;
        bool safe = false;
        {
            TrialMoveGuard trial;
            trial.move(king_, target);
            safe = kingSafe();
        }
        if (safe && push(moveTextOf(kingFrom, target, false))) return true;
    }
    return false;
}

// Step 8. Last resort: any move of a piece other than the king after which the king is safe,
// the en-passant capture of the checker included.
bool CheckAnswer::lastResort() {
    for (ChessPiece* piece : kingSideAscending_) {
        if (piece == nullptr || isKing(piece) || piece->square < 0) continue;
        if (tryEnPassant(piece, false)) return true;
        const int from = piece->square;
        for (int target : piece->freeTargets()) {
            if (target < 0) continue;
            bool safe = false;
            {
                TrialMoveGuard trial;
                trial.move(piece, target);
                safe = kingSafe();
            }
            if (safe && push(moveTextOf(from, target, false))) return true;
        }
    }
    return false;
}

// Step 10. All-answers mode: each move text once, the answer found last first.
void CheckAnswer::finishAllAnswers() {
    std::vector<MoveProposal> rebuilt;
    for (const MoveProposal& proposal : out_) {
        const bool seen = std::any_of(rebuilt.begin(), rebuilt.end(), [&](const MoveProposal& r) {
            return r.move == proposal.move;
        });
        if (!seen) rebuilt.insert(rebuilt.begin(), proposal);
    }
    out_ = rebuilt;
}

}  // namespace

// isComputerCheckedMate
// The answer to a check on the king of kingSide, and the mate probe of the mate searches.
void isComputerCheckedMate(WowChessStrategy& strategy, std::vector<MoveProposal>& out,
                           const PieceList& kingSide, const PieceList& kingSideAscending,
                           const PieceList& checkingSide, const PieceList& checkingSideAscending,
                           bool ignoredFlag, bool side, const std::string& gameName,
                           bool sliderCoverOrder, bool allAnswers, bool inLookahead,
                           bool deepAnswer) {
    (void)ignoredFlag;  // callers pass it; it has no effect
    CheckAnswer answer(strategy, out, kingSide, kingSideAscending, checkingSide,
                       checkingSideAscending, side, gameName, sliderCoverOrder, allAnswers,
                       inLookahead, deepAnswer);
    answer.run();
}

}  // namespace com::brenod::quillmarch
