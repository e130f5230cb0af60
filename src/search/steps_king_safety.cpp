// Decision steps -1 and 0: the watch over the enemy pawn running to promotion and the answer to
// a check on the side to move's own king.

#include <cstdlib>
#include <vector>

#include "board/chess_pawn.h"
#include "board/chess_piece.h"
#include "board/strategy.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/exchange.h"
#include "heuristics/file_scan.h"
#include "search/decision_steps.h"

namespace com::brenod::quillmarch {

namespace {

// Farther than any pawn can be from its promotion row.
constexpr int kNoDistance = 10;

}  // namespace

// Step -1. runawayPawnWatch
// The enemy pawn nearest to promotion that the side to move can neither win nor stop on its
// file; later heuristics read it through runawayPawn().
StepOutcome runawayPawnWatch(StepContext& ctx, MoveProposal& /*working*/) {
    WowChessStrategy& strategy = ctx.strategy;
    const int promotionRow = ctx.side ? 7 : 0;
    int bestDistance = kNoDistance;
    int bestSquare = -1;
    for (ChessPiece* pawn : ctx.enemyPiecesAscending) {
        if (dynamic_cast<ChessPawn*>(pawn) == nullptr || pawn->captured || pawn->square < 0) {
            continue;
        }
        // A pawn some own piece takes without loss is no runaway.
        const ChessPiece* taker = exchangeOnSquare(pawn, ctx.enemyPieces,
                                                   ctx.enemyPiecesAscending, ctx.ownPieces,
                                                   ctx.ownPiecesAscending, true);
        if (taker != nullptr && taker->exchangeGain >= 0) {
            continue;
        }
        const FileScanResult scan =
            slideAlongFile(strategy, pawn, ctx.enemyPiecesAscending, ctx.ownPiecesAscending,
                           ctx.ownPiecesAscending, ctx.gameName, 1, false);
        if (scan.edgeDistance < 0) {
            continue;
        }
        const int distance = std::abs(pawn->square % 10 - promotionRow);
        if (distance < bestDistance) {
            bestDistance = distance;
            bestSquare = pawn->square;
        }
    }
    // Stored only after the loop: slideAlongFile reads the previous run's pawn meanwhile.
    strategy.searchContext.runawayPawnSquare = bestSquare;
    return StepOutcome::Continue;
}

// Step 0. isComputerCheckedMate
// The own king is in check: its answer (or the mate) is the result of the whole call.
StepOutcome stepOwnKingChecked(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding) {
        return StepOutcome::Continue;
    }
    // An answer that draws while the own side is ahead gives way to one that keeps the lead.
    // When no answer and no legal move keeps it, the drawing answer stands: a draw saves a game
    // that every other answer loses.
    std::vector<MoveProposal> answers;
    answerCheckWithoutDrawWhileAhead(strategy, answers, ctx.ownPieces, ctx.ownPiecesAscending,
                                     ctx.enemyPieces, ctx.enemyPiecesAscending, ctx.side,
                                     ctx.gameName, true, ctx.inLookahead, true);
    if (answers.empty()) {
        return StepOutcome::Continue;
    }
    working = answers.front();
    if (!working.hasMove()) {
        return StepOutcome::Continue;
    }
    if (!ctx.skipNextRecord && working.move.find("true") != std::string::npos) {
        // A mate lost in game mode 0 with the engine not on the first side is where the
        // self-learning file learns the game's opening. A mate met inside the look-ahead is
        // only a line being explored and is never learned.
        if (!ctx.inLookahead && !strategy.firstSideIsWhite() && ctx.gameMode == 0) {
            strategy.saveLearnedOpenings();
        }
        strategy.deciding = false;
    }
    return StepOutcome::ReturnWorking;
}

}  // namespace com::brenod::quillmarch
