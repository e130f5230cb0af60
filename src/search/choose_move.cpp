// The decision pipeline: chooseMove's entry, the fixed order of the decision steps and the
// common step epilogue. The steps themselves live in the files of their families; the final
// phase in final_phase.cpp.

#include <string>
#include <typeinfo>
#include <vector>

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/log.h"
#include "board/strategy.h"
#include "search/decision_steps.h"
#include "search/search_globals.h"
#include "search/step_context.h"
#include "search/step_support.h"

namespace com::brenod::quillmarch {

namespace {

// The ply weights of the look-ahead, written at every entry so that a value stored in them
// between calls (the self-play sweep) does not carry over into a search.
constexpr double kNearPlyDecay = 0.85;
constexpr double kFarPlyDecay = 0.65;
constexpr double kFirstPlyWeight = 1.0;
constexpr double kLaterPlyWeight = 0.4;

}  // namespace

// The steps in priority order, -1 to 43, each with its function; the functions live in the files
// of their families.
const std::vector<PipelineStep>& pipelineSteps() {
    static const std::vector<PipelineStep> steps = {
        {-1, runawayPawnWatch},
        {0, stepOwnKingChecked},
        {1, followOpening},
        {2, stepCheck},
        {3, stepPat},
        {4, stepPreventMate},
        {5, stepPerformMateInTwo},
        {6, stepCaptureOrDefendPieces},
        {7, stepResetPat},
        {8, stepAttackPieceAndSetMultiple},
        {9, stepWaitPiecesNextMoveCaptured},
        {10, stepPerformPushMove},
        {11, stepPromotionPattern},
        {12, stepAttackOppositePieceByCapture},
        {13, stepAttackProtectingPiece},
        {14, stepOppositePiecesProtectionCapture},
        {15, stepMultipleManPiecesCheckedExtended},
        {16, stepCheckKingToCaptureLater},
        {17, stepSetPieceAlwaysCaptured},
        {18, stepAttackKingAndMultipleCapture},
        {19, stepCapturePieceUnconditionally},
        {20, stepAttackingPawns},
        {21, stepPreventFreeWayToPromotion},
        {22, stepForceCaptureAfterChecking},
        {23, stepCapturePieceBlockingCheck},
        {24, stepMultipleWowPiecesChecked},
        {25, stepGiveGiftToPerformMateOrPromotion},
        {26, stepResetForceCaptureAfterChecking},
        {27, stepCastling},
        {28, stepMultipleManPiecesChecked},
        {29, stepGiveGiftToCatchBigger},
        {30, stepResetBlockingCapture},
        {31, stepForceCaptureExchange},
        {32, stepDefendingOwnKingOrOutBasePosition},
        {33, stepSetIn2PieceAlwaysCaptured},
        {34, stepResetBlockPiece},
        {35, stepHelpFreeWayToPromotion},
        {36, stepPreventOppositePiecesProtectionCapture},
        {37, stepPreventCheck},
        {38, stepSetKingChecked},
        {39, stepPreventPieceAlwaysCaptured},
        {40, stepPlanKningAttack},
        {41, stepLongTermMate},
        {42, stepOppositeKing2PiecesOneLineMove},
        {43, searchRegisteredEndings},
    };
    return steps;
}

void keepIfHeavier(const MoveProposal& proposal) {
    if (proposal.weight > bestProposal.weight) {
        bestProposal = proposal;
    }
}

void applyStepEpilogue(StepContext& ctx, MoveProposal& working) {
    refuseDrawWhileAhead(ctx, working);
    if (!working.hasMove()) {
        return;
    }
    // At Skill Level 3 outside the look-ahead the choice belongs to the look-ahead, so a step
    // there never closes the pipeline.
    if (!(ctx.skillLevel == 3 && !ctx.inLookahead)) {
        ctx.strategy.deciding = false;
    }
    keepIfHeavier(working);
}

MoveProposal WowChessStrategy::chooseMove(const std::string& gameMoves, const std::string& gameName,
                                          const std::string& previousMove, int skillLevel,
                                          bool engineSide, bool skipNextRecord, bool analysisOption,
                                          int workerIndexArg, int workerCountArg, bool inLookahead,
                                          int timeBudgetMs, int lookaheadPly) {
    // Entry 1 and 2.
    MoveProposal working;
    resetProposal(bestProposal);
    nearPlyDecay.store(kNearPlyDecay, std::memory_order_relaxed);
    farPlyDecay.store(kFarPlyDecay, std::memory_order_relaxed);
    firstPlyWeight.store(kFirstPlyWeight, std::memory_order_relaxed);
    laterPlyWeight.store(kLaterPlyWeight, std::memory_order_relaxed);

    // Entry 3 to 5.
    gameRecord.skipNextRecord = skipNextRecord;
    gameRecord.analysisOption = analysisOption;
    workerIndex = workerIndexArg;
    if (gameRecord.stalemateLatch) {
        return working;
    }
    deciding = true;
    searchContext.currentSkillLevel = skillLevel;

    // Entry 6 and 7: the current board alone, and the engine's colour from the oriented board.
    setCurrentBoard(gameName, currentBoard());
    const BoardRecord oriented = orientedBoard(engineSide, skipNextRecord, gameName);
    const ChessPiece* engineFirst =
        oriented.firstSidePieces.empty() ? nullptr : oriented.firstSidePieces.front();

    // Entry 8: the first move of a game the engine plays with White on the first side.
    if (!gameRecord.name.empty() && gameRecord.moveCount == 0 && firstSideIsWhite()) {
        recordMove("white:wow", gameName, "", false, false);
        recordMove("wowPlaying " + std::to_string(skillLevel), gameName, "", false, false);
    }

    // Entry 9: the four sorted lists, own side first.
    std::vector<PieceList> sorted;
    sortedPieceLists(sorted, gameName, {}, {});
    if (engineFirst == nullptr || sorted.size() < 4 || sorted[0].empty() || sorted[2].empty()) {
        // A board without one of the sides gives no move.
        writeLog("chooseMove: no move, a side of the board is empty", "");
        return working;
    }
    const bool ownFirst = sorted[0].front()->color == engineFirst->color;
    ownPieces = ownFirst ? sorted[0] : sorted[2];
    ownPiecesAscending = ownFirst ? sorted[1] : sorted[3];
    enemyPieces = ownFirst ? sorted[2] : sorted[0];
    enemyPiecesAscending = ownFirst ? sorted[3] : sorted[1];
    if (firstKingOf(ownPieces) == nullptr || firstKingOf(enemyPieces) == nullptr) {
        // The steps and heuristics all rest on both kings; without one there is no move.
        writeLog("chooseMove: no move, the position lacks a king", "");
        return working;
    }

    // Entry 10: the squares the look-ahead restores before each line.
    if (workerCountArg <= 1 && !inLookahead) {
        snapshotPieceSquares(ownPieces, enemyPieces);
    }

    // Entry 11: what the steps read.
    StepContext ctx(*this, ownPieces, ownPiecesAscending, enemyPieces, enemyPiecesAscending,
                    gameName, previousMove);
    ctx.side = engineSide;
    ctx.skipNextRecord = skipNextRecord;
    ctx.inLookahead = inLookahead;
    ctx.skillLevel = skillLevel;
    ctx.ply = lookaheadPly;
    ctx.workerIndex = workerIndexArg;
    ctx.workerCount = workerCountArg;
    ctx.timeBudgetMs = timeBudgetMs;
    ctx.ownKing = firstKingOf(ownPieces);
    ctx.gameMode = gameModeOf(gameName);
    ctx.gameMoveList = split(gameMoves, ",");
    ctx.entryMoveCount = gameRecord.moveCount;
    if (BoardRecord* board = currentBoard()) {
        ctx.entrySideLists = {board->firstSidePieces, board->secondSidePieces};
    }
    searchContext.movesText = previousMove;

    for (const PipelineStep& step : pipelineSteps()) {
        if (step.run != nullptr &&
            isStepAllowed(step.number, workerIndexArg, inLookahead, skillLevel)) {
            working = MoveProposal();
            if (step.run(ctx, working) == StepOutcome::ReturnWorking) {
                return working;
            }
        }
        // At Skill Level 3 outside the look-ahead only the opening step runs; the look-ahead
        // of the final phase plays the other steps.
        if (step.number == 1 && skillLevel == 3 && !inLookahead) {
            break;
        }
    }

    runFinalPhase(ctx);
    // At Skill Level 3 outside the look-ahead the lines have weighed the draws themselves.
    if (!(skillLevel == 3 && !inLookahead)) {
        restoreRefusedDraw(ctx);
    }
    return bestProposal;
}

}  // namespace com::brenod::quillmarch
