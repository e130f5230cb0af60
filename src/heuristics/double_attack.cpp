// The double attacks: a move that attacks two enemy pieces that one reply cannot both save, and
// the capture that gives up the capturer for such a double attack after the recapture.

#include "heuristics/double_attack.h"

#include <algorithm>
#include <vector>

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/numbers.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_analysis.h"
#include "heuristics/capture_line_weighing.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/exchange.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/move_analyses.h"
#include "heuristics/probes.h"
#include "heuristics/repetition.h"

namespace com::brenod::quillmarch {

namespace {

// Floor for a found fork's weight at every skill level except the top one. For example, a fork
// scoring 1.5 is weighted 1.99 there and 1.5 at level 3.
constexpr double kDoubleAttackFloor = 1.99;
constexpr double kTopLevelDoubleAttackFloor = 0.1;  // at Skill Level 3 the gain decides
constexpr int kTopSkillLevel = 3;

// A piece of a capture result's victims (even places) or capturers (odd places) on the square.
bool resultHasPieceOn(const PieceList& pairs, std::size_t firstPlace, int square) {
    // Stepping by two from firstPlace reads only victims when it is 0 and only capturers when it
    // is 1. Null entries are skipped.
    for (std::size_t i = firstPlace; i < pairs.size(); i += 2) {
        if (pairs[i] != nullptr && pairs[i]->square == square) return true;
    }
    return false;
}

// True when the key's value, read as an integer, is the square; a missing key never matches.
bool keyEquals(const MoveAnalysis& analysis, const char* key, int square) {
    const auto found = analysis.find(key);
    return found != analysis.end() && textToInt(found->second) == square;
}

// What one call of attackPieceAndSetMultiple shares among its trials.
struct ForkSearch {
    WowChessStrategy& strategy;
    const PieceList& forkSide;
    const PieceList& forkSideAscending;
    const PieceList& targetSide;
    const PieceList& targetSideAscending;
    const std::string& gameName;
    bool side = false;
    bool sameTypeAllowed = true;
    bool inLookahead = false;
    // When set, the search ends at the first fork that stands, and judge skips its mate check.
    bool firstFound = false;
    ChessPiece* forkKing = nullptr;
    ChessPiece* targetKing = nullptr;
    // Net gain of the best fork accepted so far. judge refuses any fork that does not beat it
    // strictly, so each later acceptance is an improvement.
    double bestScore = 0.0;

    // The forking side's captures on the target side.
    PieceList ours() const {
        // The result is read as victim/capturer pairs with the first victim at the front. judge
        // takes the first two pairs as the forked pieces and their attackers.
        return findCapturablePieces(strategy, targetSideAscending, forkSide, forkSideAscending,
                                    false, false, true, gameName, true, -1);
    }

    // The target side's counter-captures on the forking side, in the same pair layout. judge uses
    // them to weigh what the opponent can win back.
    PieceList theirs() const {
        return findCapturablePieces(strategy, forkSideAscending, targetSide, targetSideAscending,
                                    false, false, true, gameName, true, -1);
    }

    // The target side's analyses of its own captures, restricted to one mover or one target.
    std::vector<MoveAnalysis> analyses(ChessPiece* onlyMover, ChessPiece* onlyTarget) const {
        std::vector<MoveAnalysis> out;
        // A null filter leaves that side unrestricted, as in judge's call that restricts only the
        // target.
        buildMoveAnalyses(strategy, out, targetSide, forkSide, targetSideAscending,
                          forkSideAscending, targetKing, gameName, side, true, onlyMover,
                          onlyTarget, inLookahead, "", true);
        return out;
    }

    // The fork's score when the trial position (already made) is a double attack that stands;
    // a negative result refuses it.
    double judge(ChessPiece* mover, int from, int square) {
        constexpr double kRefused = -1.0;
        // A fork that leaves the own king reachable by any target-side piece is refused at once.
        if (anyReaches(targetSide, forkKing->square)) return kRefused;
        if (isRepeatingMove(strategy, moveTextOf(from, square, false), 2)) return kRefused;

        const PieceList our = ours();
        // At least two victim/capturer pairs are needed, and the first victim must promise a
        // positive gain.
        if (!hasVictim(our) || our.front()->exchangeGain <= 0 || our.size() < 4) return kRefused;
        ChessPiece* victim1 = our[0];
        ChessPiece* attacker1 = our[1];
        ChessPiece* victim2 = our[2];
        ChessPiece* attacker2 = our[3];
        if (victim1 == nullptr || attacker1 == nullptr || victim2 == nullptr ||
            attacker2 == nullptr) {
            return kRefused;
        }
        // The fork is judged by these gains; every later analysis rewrites the scratch fields.
        const int victim1Gain = victim1->exchangeGain;
        const int victim2Gain = victim2->exchangeGain;
        // The second victim's alternative gain is used when one is set; otherwise its first gain
        // is used.
        const int victim2SecondGain =
            victim2->hasExchangeGain2 ? victim2->exchangeGain2 : victim2->exchangeGain;

        const PieceList their = theirs();
        ChessPiece* theirVictim = hasVictim(their) ? their.front() : nullptr;
        const int theirFirstGain = theirVictim != nullptr ? theirVictim->exchangeGain : 0;
        // If the opponent can win at least as much as the second victim is worth, trading beats
        // parrying, so there is no fork.
        if (theirVictim != nullptr && theirFirstGain >= victim2Gain) return kRefused;

        // With a counter-capture present, this refuses the fork when both attackers stand on one
        // square or when the opponent's capture lands on either attacker.
        if (theirVictim != nullptr &&
            (attacker1->square == attacker2->square || attacker1->square == theirVictim->square ||
             attacker2->square == theirVictim->square)) {
            return kRefused;
        }
        // The two victims must be different pieces.
        if (victim1->square == victim2->square) return kRefused;
        // The moved piece can be won and is one of the attackers.
        if (resultHasPieceOn(their, 0, square) && resultHasPieceOn(our, 1, square)) {
            return kRefused;
        }

        // An attacker that a piece of equal or lower value can take is not a lasting threat. Every
        // such taker refutes the fork.
        for (ChessPiece* attacker : {attacker1, attacker2}) {
            for (const ChessPiece* taker : collectPiecesReaching(attacker, targetSide)) {
                if (taker->value <= attacker->value) return kRefused;
            }
        }

        // No single quiet reply may leave the forking side without a capture.
        for (ChessPiece* replier : targetSide) {
            if (!onBoard(replier)) continue;
            for (int reply : replier->freeTargets()) {
                if (reply < 0) continue;
                bool parried = false;
                {
                    // The block scopes the guard, so each reply is tried only while it lives.
                    // Whether the fork side still has a capture is then checked against that
                    // reply.
                    TrialMoveGuard trial;
                    trial.move(replier, reply);
                    parried = !hasVictim(ours());
                }
                if (parried) return kRefused;
            }
        }

        if (const ChessPiece* checker = firstAttacker(targetKing, forkSide)) {
            // A check that a forked piece answers by taking the checker, or that the king
            // answers by taking the second attacker, does not fork.
            const int checkerSquare = checker->square;
            for (ChessPiece* onlyMover : {victim1, victim2}) {
                for (const MoveAnalysis& analysis : analyses(onlyMover, nullptr)) {
                    if (keyEquals(analysis, "position", checkerSquare)) return kRefused;
                }
            }
            for (const MoveAnalysis& analysis : analyses(nullptr, attacker2)) {
                if (keyEquals(analysis, "position", attacker2->square) &&
                    keyEquals(analysis, "ownPosition", targetKing->square)) {
                    return kRefused;
                }
            }
        }

        // When same-type forks are disallowed, the fork is refused if the first victim is of the
        // mover's type. It is also refused if the opponent's second victim entry is of the mover's
        // type.
        if (!sameTypeAllowed) {
            const std::string moverType = mover->typeName();
            if (victim1->typeName() == moverType) return kRefused;
            if (their.size() > 2 && their[2] != nullptr && their[2]->typeName() == moverType) {
                return kRefused;
            }
        }

        // The opponent's counter-gain is counted as zero when there is no counter-capture or when
        // it lands on one of the attackers.
        const int theirGain = (theirVictim == nullptr || theirVictim->square == attacker1->square ||
                               theirVictim->square == attacker2->square)
                                  ? 0
                                  : theirFirstGain;
        // The opponent saves the more valuable piece, so only the smaller gain counts. For
        // example, gains 5 and 3 against theirGain 1 give forkGain 3 and a net of 2, which is
        // accepted only if bestScore is below 2.
        const int forkGain = std::min(victim1Gain, victim2SecondGain);
        if (forkGain <= theirGain || forkGain - theirGain <= bestScore) return kRefused;

        // Unless firstFound is set, a fork is refused when prepareOrPerformMate finds a move for
        // the target side.
        if (!firstFound &&
            prepareOrPerformMate(strategy, targetSide, targetSideAscending, forkSide,
                                 forkSideAscending, gameName, side, true, inLookahead)
                ->hasMove()) {
            return kRefused;
        }
        // The returned score uses piece values rather than exchange gains. For example, victims
        // worth 5 and 3 with theirGain 1 score 2.
        return std::min(victim1->value, victim2->value) - theirGain;
    }
};

}  // namespace

// attackPieceAndSetMultiple
// A move after which two enemy pieces are attacked and one reply cannot save both.
MoveProposal* attackPieceAndSetMultiple(
    WowChessStrategy& strategy, const PieceList& forkSide, const PieceList& forkSideAscending,
    const PieceList& targetSide, const PieceList& targetSideAscending, const std::string& gameName,
    bool side, bool sameTypeAllowed, bool inLookahead, ChessPiece* onlyPiece, bool firstFound) {
    // One record per thread is reused. The returned pointer refers to it, so the next call on the
    // same thread overwrites what an earlier caller holds.
    thread_local MoveProposal record("attackPieceAndSetMultiple");
    resetProposal(record);
    const double floor = strategy.gameRecord.searchSkillLevel == kTopSkillLevel
                             ? kTopLevelDoubleAttackFloor
                             : kDoubleAttackFloor;

    ForkSearch search{strategy, forkSide, forkSideAscending, targetSide,  targetSideAscending,
                      gameName, side,     sameTypeAllowed,   inLookahead, firstFound};
    search.forkKing = firstKingOf(forkSide);
    search.targetKing = firstKingOf(targetSide);
    // Both kings are needed, since judge reads their squares.
    if (forkSide.empty() || search.forkKing == nullptr || search.targetKing == nullptr) {
        return &record;
    }
    if (onlyPiece != nullptr && onlyPiece->square < 0) return &record;
    // A side that can already capture is not looking for a fork, so nothing is proposed.
    if (hasVictim(search.ours())) return &record;

    for (ChessPiece* mover : forkSide) {
        if (!onBoard(mover)) continue;
        // The restriction to one piece is matched by square, not by pointer.
        if (onlyPiece != nullptr && mover->square != onlyPiece->square) continue;
        const int from = mover->square;
        std::vector<std::pair<int, bool>> squares;  // (square, capture)
        for (int square : mover->freeTargets()) squares.emplace_back(square, false);
        // Capture squares are flagged so that the trial lifts the taken piece first.
        for (int square : mover->targetsWithGain(1)) squares.emplace_back(square, true);

        for (const auto& [square, capture] : squares) {
            if (square < 0) continue;
            double score = -1.0;
            {
                TrialMoveGuard trial;
                if (capture) {
                    ChessPiece* taken = strategy.pieceAt(square);
                    if (taken == nullptr || taken == mover) continue;
                    // Moving the taken piece to -1 takes it off the board before the mover lands
                    // on its square.
                    trial.move(taken, -1);
                }
                trial.move(mover, square);
                score = search.judge(mover, from, square);
            }
            if (score < 0.0) continue;
            // The search keeps going, so the record ends up holding the last fork that beat every
            // earlier one.
            search.bestScore = score;
            record.move = moveTextOf(from, square, capture);
            // The weight never falls below the skill-dependent floor, even for a small net gain.
            record.weight = std::max(floor, score);
            if (firstFound) return &record;
        }
    }
    return &record;
}

// attackPieceAndSetMultipleExtended
// A capture that the opponent must answer by recapturing, after which a double attack wins.
MoveProposal* attackPieceAndSetMultipleExtended(
    WowChessStrategy& strategy, const PieceList& ownPieces, const PieceList& ownPiecesAscending,
    const PieceList& enemyPieces, const PieceList& enemyPiecesAscending,
    const std::string& gameName, bool side, bool inLookahead) {
    thread_local MoveProposal record("attackPieceAndSetMultipleExtended");
    resetProposal(record);
    ChessPiece* ownKing = firstKingOf(ownPieces);
    if (ownKing == nullptr || firstKingOf(enemyPieces) == nullptr) return &record;
    // If the enemy already has a capture against the own side, no sacrifice is sought.
    if (hasVictim(findCapturablePieces(strategy, enemyPiecesAscending, ownPieces,
                                       ownPiecesAscending, false, true, false, gameName, true,
                                       -1))) {
        return &record;
    }

    for (ChessPiece* capturer : ownPieces) {
        if (!onBoard(capturer)) continue;
        const int from = capturer->square;
        for (int target : capturer->targetsWithGain(1)) {
            if (target < 0) continue;
            ChessPiece* victim = strategy.pieceAt(target);
            if (victim == nullptr || victim == capturer) continue;
            // Only captures of a piece worth at least as much as the capturer are tried.
            if (victim->value < capturer->value) continue;
            // The values are saved here because the trial moves and nested searches can rewrite
            // piece state.
            const int victimValue = victim->value;
            const int capturerValue = capturer->value;
            double attackWeight = 0.0;
            bool found = false;
            {
                TrialMoveGuard trial;
                trial.move(victim, -1);
                trial.move(capturer, target);
                if (anyReaches(enemyPieces, ownKing->square)) continue;
                // No enemy recapturer means the capture is not answered by force, so the line is
                // skipped.
                ChessPiece* recapturer = exchangeOnSquare(capturer, ownPieces, ownPiecesAscending,
                                                          enemyPieces, enemyPiecesAscending, true);
                if (recapturer == nullptr) continue;
                const PieceList threats = findCapturablePieces(
                    strategy, ownPiecesAscending, enemyPieces, enemyPiecesAscending, false, false,
                    true, gameName, false, -1);
                // The enemy's only capture must be the single pair whose victim is the capturer,
                // so recapturing is its one capture.
                if (threats.size() != 2 || threats.front() != capturer) continue;
                std::size_t reaching = 0;
                for (ChessPiece* piece : enemyPieces) {
                    if (onBoard(piece)) reaching += piece->reachableTarget(target).size();
                }
                // Exactly one enemy move may reach the target square, which makes the recapture
                // the only way back onto it.
                if (reaching != 1) continue;

                // The recapture is played out, then the fork search runs with same-type forks
                // allowed and no first-found cutoff.
                trial.move(capturer, -1);
                trial.move(recapturer, target);
                const MoveProposal* attack = attackPieceAndSetMultiple(
                    strategy, ownPieces, ownPiecesAscending, enemyPieces, enemyPiecesAscending,
                    gameName, side, true, inLookahead, nullptr, false);
                // The line is accepted when the victim's value plus the fork's weight exceeds the
                // capturer's value. For example, a bishop worth 3 taken by a knight worth 3,
                // followed by a fork weighted 2, gives 3 + 2 > 3.
                if (attack->hasMove() && victimValue + attack->weight > capturerValue) {
                    attackWeight = attack->weight;
                    found = true;
                }
            }
            if (found) {
                record.move = moveTextOf(from, target, true);
                // The net sacrifice value becomes the weight. In the knight example, 3 + 2 - 3
                // gives 2.
                record.weight = victimValue + attackWeight - capturerValue;
                return &record;
            }
        }
    }
    return &record;
}

}  // namespace com::brenod::quillmarch
