// Decision steps 26 to 28: the quiet move that prepares a forcing check, castling, and the move
// of a piece that stands safe and attacks two enemy pieces.

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <string>

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_analysis.h"
#include "heuristics/capture_line_weighing.h"
#include "heuristics/castling.h"
#include "heuristics/double_attack.h"
#include "heuristics/exchange.h"
#include "heuristics/forcing_capture.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/repetition.h"
#include "search/decision_steps.h"
#include "search/engine_globals.h"
#include "search/step_support.h"

namespace com::brenod::quillmarch {

namespace {

constexpr double kForcingCheckPreparationWeight = 1.95;
constexpr double kTopLevelForcingCheckPreparationWeight = 0.0;
constexpr int kTopSkillLevel = 3;
constexpr double kDoubleAttackLeastWeight = 1.75;
// Step 28 proposes the double attack this much lighter than the finder weighs it.
constexpr double kDoubleAttackDiscount = 1.0;

// The opponent wins material somewhere (findCapturablePieces for the enemy finds a victim; a
// victim it reports always carries a gain above 0).
bool opponentHasCapture(const StepContext& ctx) {
    const ChessPiece* victim = firstVictim(enemyWinningCaptures(ctx, true));
    return victim != nullptr && victim->exchangeGain >= 0;
}

// The castling proposal's name, by the call that found it (the a-file rook first), the side flag
// and whether the first side of the board is White.
const char* castlingName(bool hFileRook, bool side, bool firstSideIsWhite) {
    // Rows: first call (side set, white first), (set, not), (clear, white first), (clear, not);
    // then the same four for the second call.
    static const char* const kNames[8] = {"O-Or",   "O-O-Or", "O-O",   "O-O-O",
                                          "O-O-Or", "O-Or",   "O-O-O", "O-O"};
    const int row = (hFileRook ? 4 : 0) + (side ? 0 : 2) + (firstSideIsWhite ? 0 : 1);
    return kNames[row];
}

// Step 28's search; the step's handler stands around it.
void searchSafeDoubleAttack(StepContext& ctx, MoveProposal& record, ChessPiece* ownKing) {
    WowChessStrategy& strategy = ctx.strategy;
    MoveProposal doubleAttack;
    for (ChessPiece* piece : ctx.ownPiecesAscending) {
        if (!onBoard(piece)) {
            continue;
        }
        const int from = piece->square;
        for (const CandidateMove& candidate : candidateMovesFreeFirst(*piece)) {
            TrialMoveGuard trial;
            makeTrialMove(trial, strategy, piece, candidate.target, candidate.capture);
            if (piece->startSquare == -1 &&
                std::find(excludedPieceSquares.begin(), excludedPieceSquares.end(),
                          candidate.target) != excludedPieceSquares.end()) {
                continue;
            }
            if (anyReaches(ctx.enemyPieces, ownKing->square) ||
                isRepeatingMove(strategy, moveTextOf(from, candidate.target, false), 2)) {
                continue;
            }
            // The piece must be safe on its new square: not even an even exchange.
            const ChessPiece* taker =
                exchangeOnSquare(piece, ctx.ownPieces, ctx.ownPiecesAscending, ctx.enemyPieces,
                                 ctx.enemyPiecesAscending, true);
            if ((taker != nullptr && taker->exchangeGain >= 0) || opponentHasCapture(ctx)) {
                continue;
            }
            doubleAttack =
                *attackPieceAndSetMultiple(strategy, ctx.ownPieces, ctx.ownPiecesAscending,
                                           ctx.enemyPieces, ctx.enemyPiecesAscending, ctx.gameName,
                                           ctx.side, true, ctx.inLookahead, piece, false);
            if (!doubleAttack.hasMove()) {
                continue;
            }
            record.weight =
                std::max(kDoubleAttackLeastWeight, doubleAttack.weight - kDoubleAttackDiscount);
            record.move = moveTextOf(from, candidate.target, candidate.capture);
            return;
        }
    }
}

}  // namespace

// Step 26. resetForceCaptureAfterChecking
// A quiet move after which a forcing check wins material next.
StepOutcome stepResetForceCaptureAfterChecking(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skillLevel < 2) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("resetForceCaptureAfterChecking");
    resetProposal(record);
    const double weight = strategy.gameRecord.searchSkillLevel == kTopSkillLevel
                              ? kTopLevelForcingCheckPreparationWeight
                              : kForcingCheckPreparationWeight;
    ChessPiece* ownKing = firstKingOf(ctx.ownPieces);
    if (ownKing == nullptr) {
        return StepOutcome::Continue;
    }
    const auto visit = [&](ChessPiece*, int from, int target, TrialMoveGuard&) {
        if (opponentHasCapture(ctx)) {
            return QuietWalk::Next;
        }
        if (!forceCaptureAfterChecking(strategy, ctx.ownPieces, ctx.ownPiecesAscending,
                                       ctx.enemyPieces, ctx.enemyPiecesAscending, ctx.gameName,
                                       ctx.side, ctx.inLookahead)
                 ->hasMove()) {
            return QuietWalk::Next;
        }
        record.move = moveTextOf(from, target, false);
        record.weight = weight;
        return QuietWalk::Stop;
    };
    walkSafeQuietMoves(ctx.ownPieces, ctx.enemyPieces, *ownKing, QuietMovers::AllButKing, visit);
    working = record;
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

// Step 27. castling
// Castle, with the a-file rook if it can, else with the h-file rook.
StepOutcome stepCastling(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skillLevel > 2) {
        return StepOutcome::Continue;
    }
    for (const bool hFileRook : {false, true}) {
        working = *castling(strategy, !ctx.skipNextRecord, hFileRook, true, ctx.gameName, ctx.side,
                            ctx.ownPiecesAscending, ctx.enemyPieces, ctx.enemyPiecesAscending,
                            ctx.inLookahead);
        if (working.hasMove()) {
            // The final phase knows a castling by the "O-O" in its name.
            working.name = castlingName(hFileRook, ctx.side, strategy.firstSideIsWhite());
            applyStepEpilogue(ctx, working);
            break;
        }
    }
    return StepOutcome::Continue;
}

// Step 28. multipleManPiecesChecked
// A piece that stands safe on its new square and attacks two enemy pieces from there.
StepOutcome stepMultipleManPiecesChecked(StepContext& ctx, MoveProposal& working) {
    if (!ctx.strategy.deciding || ctx.skillLevel != 2) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("multipleManPiecesChecked");
    resetProposal(record);
    ChessPiece* ownKing = firstKingOf(ctx.ownPieces);
    if (ownKing == nullptr) {
        return StepOutcome::Continue;
    }
    try {
        // Every trial move of the search is undone while the exception unwinds, so the pieces
        // stand on their squares again when the handler runs.
        searchSafeDoubleAttack(ctx, record, ownKing);
    } catch (const std::runtime_error& error) {
        std::cerr << error.what() << std::endl;
    }
    working = record;
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

}  // namespace com::brenod::quillmarch
