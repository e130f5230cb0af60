// The capture choice: the second pass of captureOrDefendPieces. It walks the candidate-capture
// analyses best first, lets through those worth more than the threat (or fitting the defence
// found), plays each on the board, tests the opponent's replies and accepts the first capture
// that survives.

#include <algorithm>
#include <cstdint>
#include <string>

#include "board/chess_piece.h"
#include "board/constants.h"
#include "board/move_proposal.h"
#include "board/notation.h"
#include "board/numbers.h"
#include "board/square.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_analysis.h"
#include "heuristics/capture_or_defend_state.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/double_attack.h"
#include "heuristics/exchange.h"
#include "heuristics/piece_always_captured.h"

namespace com::brenod::quillmarch {

namespace {

constexpr int kTopSkillLevel = 3;
constexpr double kMateThreatWeight = 5.0;  // an opponent's mate proposal this heavy rejects
constexpr double kWeightStep = 0.01;
constexpr double kLowWeight = 0.77;         // at or below: the weight floor
constexpr double kWeightFloorAbove = 2.01;  // between the two: this
constexpr double kZeroWeightReplacement = 0.1;

std::int16_t analysisShort(const MoveAnalysis& analysis, const char* key) {
    return static_cast<std::int16_t>(analysisInt(analysis, key));
}

// The material rule: an even capture is admitted when the own side is not behind (or, with the
// analysis option at Skill Level 3, when the material is not in one particular balance).
bool materialRuleHolds(const CaptureOrDefendCall& call) {
    const GameRecord& game = call.strategy.gameRecord;
    const int ownSum = valueSum(call.ownPieces);
    const int enemySum = valueSum(call.enemyPieces);
    if (call.skillLevel >= kTopSkillLevel && game.analysisOption) {
        return game.moveCount >= 0 && enemySum != (ownSum >= 2 ? 1 : -2);
    }
    return game.moveCount >= 0 && ownSum >= enemySum;
}

// The opponent's double attack ([copy] of its record).
MoveProposal opponentFork(const CaptureOrDefendCall& call) {
    return *attackPieceAndSetMultiple(call.strategy, call.enemyPieces, call.enemyPiecesAscending,
                                      call.ownPieces, call.ownPiecesAscending, call.gameName,
                                      call.side, true, call.inLookahead, nullptr, false);
}

}  // namespace

bool chooseCapture(CaptureOrDefendCall& call) {
    CaptureOrDefendState& s = call.state;
    WowChessStrategy& strategy = call.strategy;
    const double bestDefenceLoss = std::min(s.bestLoss, s.bestGuardScore);
    const bool topLevel = strategy.gameRecord.searchSkillLevel == kTopSkillLevel;
    MoveProposal forkRecord;

    for (const MoveAnalysis& analysis : s.analyses) {
        // 1. The values, in the order they are read.
        const std::int16_t givesCheck = analysisShort(analysis, "checked");
        const std::int16_t ownPos = analysisShort(analysis, "ownPosition");
        const auto returnIt = analysis.find("returnString");
        const std::string returnString =
            returnIt == analysis.end() ? std::string() : returnIt->second;
        call.returnStringOut = returnString;
        const std::int16_t pos = analysisShort(analysis, "position");
        const std::int16_t w = analysisShort(analysis, givesCheck == 1 ? "totalWeight" : "weight");
        const int p = analysisInt(analysis, givesCheck == 1 ? "totalWeight" : "primaryWeight");
        const std::int16_t ow = analysisShort(analysis, "ownWeight");

        // 2. The filter.
        const bool evenCapture = p == s.threatGain;
        const bool candidate =
            (w >= 0 && (p - s.threatGain > 0 || (ow > 0 && bestDefenceLoss > ow - w) ||
                        (evenCapture && materialRuleHolds(call)) ||
                        (evenCapture && ownPos >= 0 && !call.strictCaptureFilter))) ||
            (pos >= 0 && pos == s.attackerSquare) ||
            (ownPos == s.rememberedSquare && s.rememberedSquare > 0) ||
            (ownPos >= 0 && s.defendedSquare >= 0 && ownPos == s.defendedSquare &&
             s.attackerSquare >= 0 && !call.strictCaptureFilter);
        if (!candidate) continue;
        // 3. A mating line is left to the mate heuristics.
        if (returnString.empty() || returnString.find(MATE) != std::string::npos) continue;
        analysisInt(analysis, "oppositePosition");  // read for its check only

        // 5. The capture.
        const std::string captureText = returnString.substr(0, returnString.find('<'));
        const int from = squareFromMoveText(captureText, true);
        const int to = squareFromMoveText(captureText, false);
        s.rememberedSquare = to;
        ChessPiece* mover = from >= 0 ? strategy.pieceAt(from) : nullptr;
        ChessPiece* victim = to >= 0 ? strategy.pieceAt(to) : nullptr;

        // 6. The opponent's double attack before the capture.
        forkRecord = opponentFork(call);
        const int forkBeforeWeight = forkRecord.hasMove() ? static_cast<int>(forkRecord.weight) : 0;

        // 7. En passant: the pawn beside the empty target square.
        int epSquare = -1;
        if (victim == nullptr && from >= 0 && to >= 0) {
            epSquare = makeSquare(to / 10, from % 10 > to % 10 ? to % 10 + 1 : to % 10 - 1);
            victim = epSquare >= 0 ? strategy.pieceAt(epSquare) : nullptr;
        }
        if (mover == nullptr || victim == nullptr || victim == mover) continue;

        bool accepted = false;
        double captureWeight = p;
        {
            // 8. Play it; the guard puts the mover and the victim back on every path.
            TrialMoveGuard trial;
            trial.move(victim, -1);
            trial.move(mover, to);
            if (!topLevel) captureWeight = std::max<double>(s.weightFloor, p);

            // 10. The own follow-up: the victim of the last pair of the next capture list.
            const PieceList follow = findCapturablePieces(
                strategy, call.enemyPiecesAscending, call.ownPieces, call.ownPiecesAscending, false,
                false, true, call.gameName, false, -1);
            double followGain = 0.0;
            if (follow.size() >= 3 && follow[follow.size() - 2] != nullptr) {
                followGain = follow[follow.size() - 2]->exchangeGain;
            }

            // 11. - 16. The opponent's replies.
            const double x = followGain + w;
            const bool goesOn = x > 0 || (x == 0 && materialRuleHolds(call)) ||
                                (s.attackerSquare >= 0 && pos == s.attackerSquare);
            bool rejected = call.ownKingAttacked() || w < 0 || !goesOn;
            if (!rejected && !s.deepInLookahead) {
                const ChessPiece* onMover =
                    exchangeOnSquare(mover, call.ownPieces, call.ownPiecesAscending,
                                     call.enemyPieces, call.enemyPiecesAscending, true);
                bool testFork = true;
                if (onMover == nullptr || onMover->exchangeGain < 0) {
                    forkRecord = opponentFork(call);
                    testFork = forkRecord.hasMove();
                }
                rejected = testFork && captureWeight < forkRecord.weight - forkBeforeWeight;
            }
            if (!rejected) {
                const MoveProposal* mate = prepareOrPerformMate(
                    strategy, call.enemyPieces, call.enemyPiecesAscending, call.ownPieces,
                    call.ownPiecesAscending, call.gameName, call.side, true, call.inLookahead);
                rejected = mate->hasMove() && mate->weight >= kMateThreatWeight;
            }
            if (!rejected) {
                if (ownPos == pos) {
                    s.keptSafetyProposal = *setPieceAlwaysCaptured(
                        strategy, call.enemyPieces, call.enemyPiecesAscending, call.ownPieces,
                        call.ownPiecesAscending, call.gameName, call.side, nullptr, SquareList{},
                        nullptr, call.inLookahead, false);
                }
                accepted =
                    !s.keptSafetyProposal.hasMove() || captureWeight > s.keptSafetyProposal.weight;
            }
        }
        if (!accepted) continue;

        // 18. The result.
        MoveProposal& record = call.record;
        record.move = captureText;
        if (topLevel) {
            if (captureWeight < 1.0 && pos == s.attackerSquare) captureWeight += mover->value;
        } else {
            double deduction = 0.0;
            if (forkRecord.hasMove()) {
                deduction = std::max(deduction, forkRecord.weight - forkBeforeWeight);
            }
            if (ownPos != s.defendedSquare && to != s.attackerSquare) {
                deduction = std::max<double>(deduction, s.defendedValue);
            }
            captureWeight = captureWeight - deduction + kWeightStep;
            if (captureWeight <= kLowWeight) {
                captureWeight = s.weightFloor;
            } else if (captureWeight < kWeightFloorAbove) {
                captureWeight = kWeightFloorAbove;
            }
        }
        if (captureWeight == 0.0) captureWeight = kZeroWeightReplacement;
        record.weight = std::max(s.threatGain, captureWeight);
        return true;
    }
    return false;
}

}  // namespace com::brenod::quillmarch
