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

namespace com::brenod::quillmarch {

namespace {

// The ply weights of the look-ahead, written at every entry so that a value stored in them
// between calls (the self-play sweep) does not carry over into a search.
constexpr double kNearPlyDecay = 0.85;
constexpr double kFarPlyDecay = 0.65;
constexpr double kFirstPlyWeight = 1.0;
constexpr double kLaterPlyWeight = 0.4;

// One entry of the pipeline: the step's number and its function. A step that is not written
// yet has no function and is passed over; adding one means writing the function in its
// family's file and naming it here.
struct PipelineStep {
    int number = 0;
    DecisionStep run = nullptr;
};

// The steps in priority order, -1 to 43.
const std::vector<PipelineStep>& pipeline() {
    static const std::vector<PipelineStep> steps = [] {
        std::vector<PipelineStep> table;
        for (int number = -1; number <= 43; ++number) {
            table.push_back({number, nullptr});
        }
        auto set = [&table](int number, DecisionStep run) { table[number + 1].run = run; };
        set(-1, runawayPawnWatch);
        set(0, stepOwnKingChecked);
        // Step 1, followOpening, joins with the opening plans.
        set(2, stepCheck);
        set(3, stepPat);
        set(4, stepPreventMate);
        set(5, stepPerformMateInTwo);
        // Steps 6 to 42 join with their families.
        set(15, stepMultipleManPiecesCheckedExtended);
        set(16, stepCheckKingToCaptureLater);
        set(17, stepSetPieceAlwaysCaptured);
        set(18, stepAttackKingAndMultipleCapture);
        set(19, stepCapturePieceUnconditionally);
        set(20, stepAttackingPawns);
        set(21, stepPreventFreeWayToPromotion);
        set(22, stepForceCaptureAfterChecking);
        set(23, stepCapturePieceBlockingCheck);
        set(24, stepMultipleWowPiecesChecked);
        set(43, searchRegisteredEndings);
        return table;
    }();
    return steps;
}

}  // namespace

void keepIfHeavier(const MoveProposal& proposal) {
    if (proposal.weight > bestProposal.weight) {
        bestProposal = proposal;
    }
}

void applyStepEpilogue(StepContext& ctx, const MoveProposal& working) {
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
                                          int timeBudgetMs) {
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
    ctx.ply = plyArgument;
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

    for (const PipelineStep& step : pipeline()) {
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
    return bestProposal;
}

}  // namespace com::brenod::quillmarch

namespace com::brenod::quillmarch {

namespace {

// Own material (king included, as 10) up to which the ending plans are asked.
constexpr int kEndingMaterialBound = 24;

}  // namespace

// Step 43. searchRegisteredEndings
// Little material left: the first registered ending plan that applies proposes the move.
StepOutcome searchRegisteredEndings(StepContext& ctx, MoveProposal& /*working*/) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding) {
        return StepOutcome::Continue;
    }
    int material = 0;
    for (const ChessPiece* piece : ctx.ownPieces) {
        material += piece != nullptr ? piece->value : 0;
    }
    if (material > kEndingMaterialBound || strategy.endings.empty()) {
        return StepOutcome::Continue;
    }
    // Hook for the ending plans: ask each plan of strategy.endings in order whether it applies
    // (appliesTo with the four lists); the first that does proposes the move (proposeMove with
    // the game name, ctx.side, ctx.entryMoveCount and the four lists), which is copied into the
    // working proposal; with a move, chosenEndings[gameName] becomes that plan and the common
    // epilogue runs. The plan base offers neither question yet, so no plan answers.
    return StepOutcome::Continue;
}

}  // namespace com::brenod::quillmarch
