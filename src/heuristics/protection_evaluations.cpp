// The six measures of the protector capture: what a capture still wins after the victim flees,
// after the reply to a check, after every reply to a check (a promotion or a follow-up fork),
// from a fork of two more valuable pieces, and after the capturer steps away first.

#include "heuristics/protection_evaluations.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board/chess_king.h"
#include "board/chess_pawn.h"
#include "board/chess_piece.h"
#include "board/move_proposal.h"
#include "board/notation.h"
#include "board/numbers.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_analysis.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/exchange.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/move_analyses.h"
#include "heuristics/promotion_pattern.h"

namespace com::brenod::quillmarch {

namespace {

// Returned by materialAfterMateThreat when, after every answer to the check, the attacking side's
// promotionPattern still proposes a pawn move whose text ends in '8' or '1'.
constexpr int kPromotionThreatWorth = 8;  // a pawn that promotes whatever the reply
// Both materialAfterMateThreat and materialAfterCheckingSequence give 0 when answers.size() is
// above this, so seven or more answers end the test before any trial move.
constexpr std::size_t kMostAnswers = 6;   // more answers to the check than this: no measure
// Starting value of the minimum in countHigherValueTargets and materialAfterCheckingSequence; each
// real gap or gain found lowers it through std::min.
constexpr int kNoGap = 11;                // above any value gap

// The king of the list is attacked by a piece of the other list; a list without king is not.
bool kingAttacked(const PieceList& kingList, const PieceList& attackers) {
    // firstKingOf yields null for a list without a king, and the && keeps that null from reaching
    // firstAttacker.
    ChessPiece* king = firstKingOf(kingList);
    return king != nullptr && firstAttacker(king, attackers) != nullptr;
}

// A value of a candidate-capture map, or fallback when the key is missing.
int analysisValue(const MoveAnalysis& analysis, const char* key, int fallback) {
    // A missing key returns the fallback without parsing; a present value goes through textToInt,
    // so a non-numeric text gives whatever textToInt makes of it.
    const auto it = analysis.find(key);
    return it == analysis.end() ? fallback : textToInt(it->second);
}

// Plays an answer to a check on trial: the piece on the to square is lifted and the piece on the
// from square put there. Returns the lifted piece (null for none) and sets moved when a piece
// stood on the from square; the guard takes both back.
ChessPiece* playAnswer(TrialMoveGuard& trial, WowChessStrategy& strategy, const std::string& move,
                       bool& moved) {
    // Cleared first, so every early return below leaves moved false and the caller skips the
    // position test.
    moved = false;
    const int from = squareFromMoveText(move, true);
    const int to = squareFromMoveText(move, false);
    ChessPiece* mover = from >= 0 ? strategy.pieceAt(from) : nullptr;
    if (mover == nullptr || to < 0) return nullptr;
    ChessPiece* taken = strategy.pieceAt(to);
    // A move text whose two squares are the same would otherwise lift the mover itself off the
    // board.
    if (taken == mover) taken = nullptr;
    // The victim is lifted before the mover arrives, so the to square is empty when the mover is
    // put there; the guard undoes both in reverse.
    trial.move(taken, -1);
    trial.move(mover, to);
    moved = true;
    return taken;
}

// Every answer of the defending side to the attacking side's check.
std::vector<MoveProposal> allAnswers(WowChessStrategy& strategy,
                                     const PieceList& attackingAscending,
                                     const PieceList& attacking, const PieceList& defending,
                                     const PieceList& defendingAscending,
                                     const std::string& gameName, bool side, bool inLookahead) {
    // Same call as in materialAfterCheckReply except that the eleventh argument is true here,
    // which is what yields every answer rather than one.
    std::vector<MoveProposal> answers;
    isComputerCheckedMate(strategy, answers, defending, defendingAscending, attacking,
                          attackingAscending, false, side, gameName, true, true, inLookahead,
                          false);
    return answers;
}

}  // namespace

// Half of the victim's exchange gain, lowered to the smallest primaryWeight the attacking side
// still has after each escape of the victim, and 0 when any escape defeats the capture. Example:
// gain 6, escapes giving primary weights 4 and 8 leave min(6,4,8) = 4, returned as 2; an odd gain
// rounds down, so 5 gives 2.
int exchangeWeightForMoves(WowChessStrategy& strategy, const PieceList& captures,
                           const PieceList& attackingAscending, const PieceList& attacking,
                           const PieceList& defending, const PieceList& defendingAscending,
                           const std::string& gameName, bool side, bool inLookahead) {
    // The front of captures is the victim; an empty list or a null front gives gain 0 and so 0.
    ChessPiece* victim = captures.empty() ? nullptr : captures.front();
    int gain = victim != nullptr ? victim->exchangeGain : 0;
    // A king, an off-board victim or a non-positive gain is not tested; a negative gain still
    // halves toward zero, so -3 gives -1.
    if (victim == nullptr || gain < 1 || isKing(victim) || victim->square < 0) return gain / 2;
    const SquareList escapes = victim->freeTargets();
    // A victim with no free square cannot flee, so the full half gain stands.
    if (escapes.empty()) return gain / 2;
    // The first piece of the attacking list is the one checked for attack on every escape and
    // passed to buildMoveAnalyses.
    ChessPiece* attackingKing = attacking.empty() ? nullptr : attacking.front();

    std::vector<MoveAnalysis> analyses;
    for (int escape : escapes) {
        if (escape < 0) continue;
        // Each escape gets its own guard, so the victim is back on its square before the next
        // escape is tried.
        TrialMoveGuard trial;
        trial.move(victim, escape);
        buildMoveAnalyses(strategy, analyses, attacking, defending, attackingAscending,
                          defendingAscending, attackingKing, gameName, side, true, nullptr, nullptr,
                          inLookahead, "", false);
        // Only the first, best analysis of the position after the escape is read.
        const MoveAnalysis& best = analyses.front();
        if (best.find("primaryWeight") == best.end() || analysisValue(best, "position", -1) < 0) {
            return 0;
        }
        const int primary = analysisValue(best, "primaryWeight", 0);
        const int target = analysisValue(best, "position", -1);
        const int capturer = analysisValue(best, "ownPosition", -1);
        ChessPiece* onTarget = strategy.pieceAt(target);
        ChessPiece* onCapturer = capturer >= 0 ? strategy.pieceAt(capturer) : nullptr;
        // The piece on the target square takes the capturer back at no loss.
        if (onTarget != nullptr && onCapturer != nullptr &&
            !onTarget->reachableTarget(capturer).empty() && onCapturer->value >= onTarget->value) {
            return 0;
        }
        // An escape after which the best move has no weight, or which leaves the first attacking
        // piece attacked, makes the capture worth nothing.
        if (primary == 0 ||
            (attackingKing != nullptr && firstAttacker(attackingKing, defending) != nullptr)) {
            return 0;
        }
        // The attacking side must still find a capture among the defending pieces after the
        // escape; otherwise the escape has ended the threat.
        if (!hasVictim(findCapturablePieces(strategy, defendingAscending, attacking,
                                            attackingAscending, false, false, true, gameName, true,
                                            -1))) {
            return 0;
        }
        // The gain can only fall from escape to escape; the worst escape for the attacker decides.
        gain = std::min(gain, primary);
    }
    clearAnalyses(analyses);
    return gain / 2;
}

// How much more the attacking side can capture after the defender's first answer to the check than
// it could before, counting the piece that answer took. Example: best capture gain 3 before, the
// answer takes a piece of value 1, best gain 5 after: 5 - (3 + 1) = 1. Returns 0 when the
// defending king is not checked or the gain does not grow.
std::int16_t materialAfterCheckReply(WowChessStrategy& strategy, const PieceList& captures,
                                     const PieceList& attackingAscending,
                                     const PieceList& attacking, const PieceList& defending,
                                     const PieceList& defendingAscending,
                                     const std::string& gameName, bool side, bool inLookahead) {
    if (!kingAttacked(defending, attacking)) return 0;
    std::vector<MoveProposal> answers;
    isComputerCheckedMate(strategy, answers, defending, defendingAscending, attacking,
                          attackingAscending, false, side, gameName, true, false, inLookahead,
                          false);
    // Only the first answer is judged.
    const std::string reply = answers.empty() ? std::string() : answers.front().move;

    int after = 0;
    int replyTook = 0;
    if (isMoveText(reply)) {
        TrialMoveGuard trial;
        bool moved = false;
        const ChessPiece* taken = playAnswer(trial, strategy, reply, moved);
        // When nothing stood on the answer's from square, after stays 0 and the result is 0.
        if (moved) {
            after = bestGainOf(findCapturablePieces(strategy, defendingAscending, attacking,
                                                    attackingAscending, false, false, false,
                                                    gameName, false, -1));
        }
        // The taken piece's value is read while the guard still holds it off the board.
        if (taken != nullptr) replyTook = taken->value;
    }
    const int before = bestGainOf(captures) + replyTook;
    return static_cast<std::int16_t>(before < after ? after - before : 0);
}

// A check after which the attacking side promotes whatever the defender answers; any answer that
// leaves the attacking king attacked, or after which no push to the last row comes from a standing
// pawn, gives 0.
int materialAfterMateThreat(WowChessStrategy& strategy, const PieceList& attackingAscending,
                            const PieceList& attacking, const PieceList& defending,
                            const PieceList& defendingAscending, const std::string& gameName,
                            bool side, bool inLookahead) {
    if (!kingAttacked(defending, attacking)) return 0;
    const std::vector<MoveProposal> answers =
        allAnswers(strategy, attackingAscending, attacking, defending, defendingAscending, gameName,
                   side, inLookahead);
    // No answers, too many, or a first answer that is no move text: 0.
    if (answers.empty() || answers.size() > kMostAnswers || !isMoveText(answers.front().move)) {
        return 0;
    }
    for (const MoveProposal& answer : answers) {
        if (!isMoveText(answer.move)) return 0;
        TrialMoveGuard trial;
        bool moved = false;
        playAnswer(trial, strategy, answer.move, moved);
        if (!moved) continue;  // nothing stands on the answer's from square: no test
        if (kingAttacked(attacking, defending)) return 0;
        const MoveProposal* push =
            promotionPattern(strategy, attacking, attackingAscending, defending, defendingAscending,
                             gameName, side, inLookahead, false);
        if (!push->hasMove()) return 0;
        // A proposal whose text ends in neither '8' nor '1' is not a promotion and gives 0.
        const char last = push->move.back();
        if (last != '8' && last != '1') return 0;
        const int from = squareFromMoveText(push->move, true);
        // promotionPattern takes its trial moves back, so the pawn is looked up on the push's from
        // square in the position after the answer.
        auto* pawn = dynamic_cast<ChessPawn*>(from >= 0 ? strategy.pieceAt(from) : nullptr);
        if (pawn == nullptr || pawn->captured) return 0;
    }
    return kPromotionThreatWorth;
}

// For each answer to the check, walks the piece over its free squares and stops at the first
// square that leaves neither king attacked and gives the attacking side a second capture; the
// smallest second-victim gain over all answers is returned. Example: answers giving second gains 3
// and 5 return 3. An answer with no square found gives 0.
int materialAfterCheckingSequence(WowChessStrategy& strategy, ChessPiece* piece,
                                  const PieceList& attackingAscending, const PieceList& attacking,
                                  const PieceList& defending, const PieceList& defendingAscending,
                                  const std::string& gameName, bool side, bool inLookahead) {
    if (piece == nullptr || !kingAttacked(defending, attacking)) return 0;
    const std::vector<MoveProposal> answers =
        allAnswers(strategy, attackingAscending, attacking, defending, defendingAscending, gameName,
                   side, inLookahead);
    if (answers.empty() || answers.size() > kMostAnswers || !isMoveText(answers.front().move)) {
        return 0;
    }
    int least = kNoGap;
    int result = 0;
    for (const MoveProposal& answer : answers) {
        TrialMoveGuard trial;
        bool moved = false;
        playAnswer(trial, strategy, answer.move, moved);
        // An answer with nothing on its from square sets the result to 0, but a later answer that
        // finds a square sets it back to least.
        if (!moved) {
            result = 0;
            continue;
        }
        // The piece walks on from square to square; the guard brings it home at the end.
        bool found = false;
        // An answer that took the piece leaves it no square to walk to.
        const SquareList targets = piece->square >= 0 ? piece->freeTargets() : SquareList{};
        // The targets were computed from the starting square, and each trial.move leaves the piece
        // on the last square tried, so later targets are tried from there.
        for (int target : targets) {
            if (target < 0) continue;
            trial.move(piece, target);
            if (kingAttacked(attacking, defending) || kingAttacked(defending, attacking)) {
                continue;
            }
            const PieceList captures =
                findCapturablePieces(strategy, defendingAscending, attacking, attackingAscending,
                                     false, false, false, gameName, false, -1);
            // Index 2 is the victim of the second victim-capturer pair; four entries make that
            // pair complete.
            if (captures.size() >= 4 && captures[2] != nullptr) {
                const ChessPiece* second = captures[2];
                // exchangeGain2 is preferred when the piece carries one.
                least = std::min(
                    least, second->hasExchangeGain2 ? second->exchangeGain2 : second->exchangeGain);
                found = true;
                break;
            }
        }
        if (!found) return 0;
        result = least;
    }
    return result;
}

// The smallest value gap of a fork: the piece must win at least two pieces worth more than itself,
// and another attacking piece worth less than one of those victims must also reach it. Example: a
// knight of value 3 reaching a rook of 5 and a queen of 9 gives gap 2; a pawn of value 1 also
// reaching the rook gives min(2, 4) = 2.
int countHigherValueTargets(WowChessStrategy& strategy, ChessPiece* piece,
                            const PieceList& attackingAscending, const PieceList& attacking,
                            const PieceList& defending, const PieceList& defendingAscending,
                            const std::string& gameName) {
    if (piece == nullptr || piece->square < 0) return 0;
    SquareList higher;
    int gap = kNoGap;
    for (int target : piece->targetsWithGain(1)) {
        const ChessPiece* victim = target >= 0 ? strategy.pieceAt(target) : nullptr;
        if (victim != nullptr && victim->value > piece->value) {
            higher.push_back(target);
            gap = std::min(gap, victim->value - piece->value);
        }
    }
    // The defending side's captures among the attacking pieces; only the first victim is checked.
    const PieceList threats =
        findCapturablePieces(strategy, attackingAscending, defending, defendingAscending, false,
                             false, true, gameName, false, -1);
    const ChessPiece* firstThreat = threats.empty() ? nullptr : threats.front();
    // The fork counts only when no attacking piece but the forking one is the defending side's
    // first victim.
    if ((firstThreat != nullptr && firstThreat != piece) || higher.size() < 2) return 0;

    // The first match in the attacking list's order decides the result.
    for (ChessPiece* other : attacking) {
        if (other == nullptr || other == piece || other->square < 0 ||
            other->square == piece->square) {
            continue;
        }
        for (int target : other->targetsWithGain(1)) {
            if (std::find(higher.begin(), higher.end(), target) == higher.end()) continue;
            const ChessPiece* victim = strategy.pieceAt(target);
            if (victim != nullptr && other->value < victim->value) {
                return std::min(gap, victim->value - other->value);
            }
        }
    }
    return 0;
}

// The capturer of the first pair steps to each of its free squares in turn, and the best
// exchangeWeightForMoves of the attacking side's new captures is kept; 0 when there is no first
// pair, the capturer is off the board, or no step leaves a capture.
int bestCaptureOverMoves(WowChessStrategy& strategy, const PieceList& captures,
                         const PieceList& attackingAscending, const PieceList& attacking,
                         const PieceList& defending, const PieceList& defendingAscending,
                         const std::string& gameName, bool side, bool inLookahead) {
    if (!hasVictim(captures) || captures.size() < 2 || captures[1] == nullptr) return 0;
    ChessPiece* capturer = captures[1];
    if (capturer->square < 0) return 0;
    int best = 0;
    for (int target : capturer->freeTargets()) {
        if (target < 0) continue;
        TrialMoveGuard trial;
        trial.move(capturer, target);
        const PieceList after =
            findCapturablePieces(strategy, defendingAscending, attacking, attackingAscending, false,
                                 false, true, gameName, false, -1);
        if (hasVictim(after)) {
            best = std::max(best, exchangeWeightForMoves(strategy, after, attackingAscending,
                                                         attacking, defending, defendingAscending,
                                                         gameName, side, inLookahead));
        }
    }
    return best;
}

}  // namespace com::brenod::quillmarch
