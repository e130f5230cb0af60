// Decision step 1: the next move of the opening plan in play.

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "board/chess_piece.h"
#include "board/notation.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_or_defend.h"
#include "heuristics/castling.h"
#include "heuristics/double_attack.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/move_analyses.h"
#include "plans/chess_opening.h"
#include "search/decision_steps.h"
#include "search/search_globals.h"
#include "search/step_support.h"

namespace com::brenod::quillmarch {

namespace {

// A full side; after the first two moves a side may have lost one piece.
constexpr std::size_t kFullSide = 16;
constexpr std::size_t kOpeningSide = 15;
// The ply handed to the capture-or-defend heuristic: deep enough for its full tests.
constexpr int kGuardPly = 10;
// A book move and one retry after a set-aside.
constexpr int kBookTries = 2;

// Inside the look-ahead the step may propose, but the real game's book must not move: the
// cursors of every plan are put back when the step ends.
class PlanCursorKeeper {
  public:
    PlanCursorKeeper(const std::vector<ChessOpening*>& plans, bool active) {
        if (!active) {
            return;
        }
        for (ChessOpening* plan : plans) {
            if (plan != nullptr) {
                saved_.push_back({plan, plan->cursor()});
            }
        }
    }
    PlanCursorKeeper(const PlanCursorKeeper&) = delete;
    PlanCursorKeeper& operator=(const PlanCursorKeeper&) = delete;
    ~PlanCursorKeeper() {
        for (const auto& [plan, cursor] : saved_) {
            plan->restoreCursor(cursor);
        }
    }

  private:
    std::vector<std::pair<ChessOpening*, ChessOpening::Cursor>> saved_;
};

std::string joinedMoves(const std::vector<std::string>& moves) {
    std::string text;
    for (const std::string& move : moves) {
        text += text.empty() ? move : "," + move;
    }
    return text;
}

// The side to move is in its opening: both sides (nearly) complete.
bool inOpeningPhase(const StepContext& ctx, int moveCount) {
    const std::size_t own = ctx.ownPieces.size();
    const std::size_t other = ctx.enemyPieces.size();
    if (moveCount <= 1) {
        return own >= kFullSide && other == kFullSide;
    }
    return own >= kOpeningSide && other >= kOpeningSide;
}

// The plan the game follows, or one chosen at the engine's first move.
ChessOpening* findPlan(StepContext& ctx, bool black, int moveCount) {
    WowChessStrategy& strategy = ctx.strategy;
    const int openingType = strategy.gameRecord.openingType;
    if (black && moveCount == 1) {
        std::string first = strategy.lastMove();
        if (ctx.side) {
            first = mirrorMoveText(first);
        }
        ChessOpening* plan = strategy.chooseOpening(first, openingType);
        return plan != nullptr ? plan : strategy.loadLearnedOpenings(openingType);
    }
    if (!black && moveCount == 0) {
        return strategy.loadLearnedOpenings(openingType);
    }
    return strategy.matchOpeningPlan(joinedMoves(ctx.gameMoveList));
}

// The plan's next book move for the own colour, turned round where the board asks for it.
MoveProposal nextBookMove(ChessOpening& plan, bool black, bool mirrored, int moveCount,
                          const std::string& gameName) {
    MoveProposal book =
        black ? plan.nextBlackMove(moveCount, gameName) : plan.nextWhiteMove(moveCount, gameName);
    if (mirrored) {
        book.move = mirrorMoveText(book.move);
    }
    return book;
}

// Places the castling's king and rook on their squares for the safety tests.
void placeCastling(WowChessStrategy& strategy, TrialMoveGuard& trial, const std::string& move,
                   int colour) {
    int squares[4] = {-1, -1, -1, -1};
    if (move.size() >= 4) {
        castlingSquares(squares, move.substr(0, 4), colour);
    }
    if (squares[0] < 0 && move.size() >= 8) {
        // A castling the king's-move texts do not name (a turned board): its own four squares.
        squares[0] = squareFromMoveText(move.substr(0, 4), true);
        squares[1] = squareFromMoveText(move.substr(0, 4), false);
        squares[2] = squareFromMoveText(move.substr(4, 4), true);
        squares[3] = squareFromMoveText(move.substr(4, 4), false);
    }
    ChessPiece* king = squares[0] >= 0 ? strategy.pieceAt(squares[0]) : nullptr;
    ChessPiece* rook = squares[2] >= 0 ? strategy.pieceAt(squares[2]) : nullptr;
    if (king == nullptr || rook == nullptr || squares[1] < 0 || squares[3] < 0) {
        return;
    }
    trial.move(king, squares[1]);
    trial.move(rook, squares[3]);
}

// True when the book move, already placed on the board, is to be set aside: the side to move
// has a capture worth making, the opponent wins material or gets a double attack, or the own
// side wins nothing it can keep.
bool setsAside(StepContext& ctx, int analysisWeight) {
    WowChessStrategy& strategy = ctx.strategy;
    if (analysisWeight >= 0) {
        return true;
    }
    if (hasVictim(enemyWinningCaptures(ctx, false))) {
        return true;
    }
    const PieceList ownCaptures = ownWinningCaptures(ctx, false);
    if (hasVictim(ownCaptures) && ownCaptures.front()->exchangeGain <= 0) {
        return true;
    }
    return attackPieceAndSetMultiple(strategy, ctx.enemyPieces, ctx.enemyPiecesAscending,
                                     ctx.ownPieces, ctx.ownPiecesAscending, ctx.gameName, ctx.side,
                                     true, ctx.inLookahead, nullptr, false)
        ->hasMove();
}

}  // namespace

// Step 1. followOpening
// The game is in its opening: play the plan's next book move when it is playable and safe.
StepOutcome followOpening(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.ownPieces.empty() || ctx.ownPieces.front() == nullptr) {
        return StepOutcome::Continue;
    }
    const int moveCount = strategy.gameRecord.moveCount;
    // A. The opening phase.
    if (!inOpeningPhase(ctx, moveCount)) {
        return StepOutcome::Continue;
    }
    const int ownColour = ctx.ownPieces.front()->color;
    const bool black = ownColour == 1;
    const PlanCursorKeeper keeper(strategy.openings, ctx.inLookahead);

    // B. The plan.
    ChessOpening* plan = findPlan(ctx, black, moveCount);
    if (plan == nullptr || plan->isFinished() ||
        static_cast<std::size_t>(plan->stepValue(1)) >= plan->whiteLine().size()) {
        return StepOutcome::Continue;
    }

    // C. The first book move; a retry takes the following one turned the same way.
    const bool mirrored = black ? ctx.skipNextRecord || (ctx.gameMode == 1 && ctx.side)
                                : (!ctx.side && !ctx.skipNextRecord) ||
                                      plan->typeName().find("Self") != std::string::npos;
    MoveProposal book = nextBookMove(*plan, black, mirrored, moveCount, ctx.gameName);

    // D. Trying a book move.
    for (int attempt = 0; attempt < kBookTries; ++attempt) {
        if (!book.hasMove() || plan->isFinished()) {
            return StepOutcome::Continue;
        }
        MoveProposal castle;
        ChessPiece* mover = nullptr;
        int to = -1;
        const bool castlingMove = isCastlingText(book.move);
        if (castlingMove) {
            // The book's castling is the king-side one: the h-file rook on the normal board, the
            // a-file rook on the turned board, where the own side starts on the other rows.
            const bool normalBoard = black ? !ctx.side : ctx.side;
            castle = *castling(strategy, !ctx.skipNextRecord, normalBoard, true, ctx.gameName,
                               ctx.side, ctx.ownPiecesAscending, ctx.enemyPieces,
                               ctx.enemyPiecesAscending, ctx.inLookahead);
            if (!castle.hasMove()) {
                return StepOutcome::Continue;
            }
        } else {
            const int from = squareFromMoveText(book.move, true);
            to = squareFromMoveText(book.move, false);
            mover = from >= 0 ? strategy.pieceAt(from) : nullptr;
            // Only a piece of the side to move plays the book, and never onto a piece.
            if (mover == nullptr || mover->color != ownColour || to < 0 ||
                strategy.pieceAt(to) != nullptr) {
                return StepOutcome::Continue;
            }
        }

        // D.4 The position calls for a capture or a defence: the book waits.
        std::string returnString;
        const MoveProposal capture =
            *captureOrDefendPieces(strategy, ctx.ownPieces, ctx.ownPiecesAscending, ctx.enemyPieces,
                                   ctx.enemyPiecesAscending, ctx.gameName, ctx.side, ctx.skillLevel,
                                   returnString, ctx.inLookahead, true, kGuardPly);
        if (capture.hasMove() ||
            attackPieceAndSetMultiple(strategy, ctx.enemyPieces, ctx.enemyPiecesAscending,
                                      ctx.ownPieces, ctx.ownPiecesAscending, ctx.gameName, ctx.side,
                                      true, ctx.inLookahead, nullptr, false)
                ->hasMove()) {
            // F. Giving the book up for this move.
            if (ctx.skillLevel == 3 || ctx.inLookahead) {
                return StepOutcome::Continue;
            }
            plan->setSetAsideCount(plan->setAsideCount() + 1);
            plan->setSteps(std::max(0, plan->stepValue(black ? 1 : 0) - 1));
            searchStopFlag.store(true, std::memory_order_relaxed);
            if (!capture.hasMove() || ctx.drawRefusal.refuses(capture)) {
                // Only the opponent's double attack stopped the book (the later steps answer
                // it), or the capture draws while ahead (the later steps look further).
                return StepOutcome::Continue;
            }
            working = capture;
            return StepOutcome::ReturnWorking;
        }

        // D.5 The mover must reach its square.
        if (!castlingMove && !containsSquare(mover->freeTargets(), to) &&
            !containsSquare(mover->targetsWithGain(1), to)) {
            plan->setSetAsideCount(plan->setAsideCount() + 1);
            return StepOutcome::Continue;
        }

        // D.6 Safety, with the move placed on the board.
        std::vector<MoveAnalysis> analyses;
        buildMoveAnalyses(strategy, analyses, ctx.ownPieces, ctx.enemyPieces,
                          ctx.ownPiecesAscending, ctx.enemyPiecesAscending, ctx.ownKing,
                          ctx.gameName, ctx.side, true, nullptr, nullptr, ctx.inLookahead, "",
                          false);
        const int analysisWeight = analyses.empty() ? -1 : analysisInt(analyses.front(), "weight");
        bool asideNow = false;
        {
            TrialMoveGuard trial;
            if (castlingMove) {
                placeCastling(strategy, trial, castle.move, ownColour);
            } else {
                trial.move(mover, to);
            }
            asideNow = setsAside(ctx, analysisWeight);
        }

        // A book move that draws while ahead is refused as every step's proposal is: the later
        // steps choose, and the plan keeps its place for the next move.
        if (!asideNow && ctx.drawRefusal.refuses(castlingMove ? castle : book)) {
            return StepOutcome::Continue;
        }
        if (!asideNow) {
            // E. Accepting.
            strategy.deciding = false;
            if (!ctx.inLookahead) {
                strategy.chosenOpenings[black ? ctx.gameName + "_black" : ctx.gameName] = plan;
                searchStopFlag.store(true, std::memory_order_relaxed);
            }
            working = castlingMove ? castle : book;
            return StepOutcome::ReturnWorking;
        }

        // G. Setting the move aside: the plan moves past it and offers the next one.
        plan->setSteps(plan->stepValue(black ? 1 : 0));
        plan->setSetAsideCount(plan->setAsideCount() + 1);
        book = nextBookMove(*plan, black, mirrored, moveCount + 2, ctx.gameName);
    }
    return StepOutcome::Continue;
}

}  // namespace com::brenod::quillmarch
