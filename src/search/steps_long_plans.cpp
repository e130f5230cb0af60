// Decision steps 40 to 42: the queen's sortie in front of the enemy king, a check that prepares a
// mate on the next move, and a forward quiet move that prepares a double attack.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/chess_queen.h"
#include "board/notation.h"
#include "board/square.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/double_attack.h"
#include "heuristics/exchange.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/piece_lists.h"
#include "heuristics/probes.h"
#include "heuristics/repetition.h"
#include "search/decision_steps.h"
#include "search/search_globals.h"
#include "search/step_support.h"

namespace com::brenod::quillmarch {

namespace {

constexpr double kPlanKingAttackWeight = 0.8;
constexpr double kLongTermMateWeight = 1.95;
constexpr double kOneLineMoveWeight = 1.9;
// Step 41 weighs 10 / N (whole numbers) for a check with N answers, up to this many answers.
constexpr int kLongTermMateMostAnswers = 10;
constexpr int kLongTermMateScale = 10;
// Step 42 gives up after this long, whatever the Max thinking time.
constexpr std::int64_t kOneLineMoveLimitMs = 3000;
// Step 42 needs more enemy pieces than this that block no other enemy piece.
constexpr int kOneLineMoveLeastFreePieces = 3;
constexpr int kTopSkillLevel = 3;
constexpr int kMiddleSkillLevel = 2;

const std::string kMated = "true";

// A king of the top side started on row 0.
bool isTopSideKing(const ChessPiece* king) {
    return king->startSquare >= 0 && king->startSquare % 10 == 0;
}

// The square in front of the enemy king that step 40 aims at, or -1.
int sortieSquare(StepContext& ctx, const ChessPiece* enemyKing) {
    const int kingFile = enemyKing->square / 10;
    const int kingRow = enemyKing->square % 10;
    std::vector<int> rows;
    if (isTopSideKing(enemyKing)) {
        rows = {kingRow + 2};
    } else {
        rows = {kingRow - 2, kingRow - 1};
    }
    const int ownColour = ctx.ownPieces.front()->color;
    for (const int row : rows) {
        for (const int file : {kingFile - 1, kingFile, kingFile + 1}) {
            const int square = makeSquare(file, row);
            if (square < 0) {
                continue;
            }
            const ChessPiece* occupant = ctx.strategy.pieceAt(square);
            if (occupant != nullptr && occupant->color == ownColour) {
                continue;
            }
            PieceList attackers;
            attackersOfSquare(ctx.strategy, attackers, square, ctx.ownPieces, ctx.enemyPieces,
                              ctx.gameName);
            if (attackers.empty()) {
                return square;
            }
        }
    }
    return -1;
}

// Step 41's search: the state of one run over the candidate checks.
class LongTermMate {
  public:
    LongTermMate(StepContext& ctx, ChessPiece* ownKing, ChessPiece* enemyKing)
        : ctx_(ctx), ownKing_(ownKing), enemyKing_(enemyKing) {}

    // The number of answers to the first check that leads to a mate, or 0; fills from and to.
    int run(int& from, int& to);

  private:
    bool ownKingAttacked() const { return firstAttacker(ownKing_, ctx_.enemyPieces) != nullptr; }
    bool enemyInCheck() const { return firstAttacker(enemyKing_, ctx_.ownPieces) != nullptr; }
    // Does some own move after the answer mate? Q may be sent back to firstSquare (see there).
    bool mateAfterAnswer(const MoveProposal& answer, TrialMoveGuard& checkTrial,
                         ChessPiece* checker, int firstSquare);
    std::vector<MoveProposal> answers(bool all);

    StepContext& ctx_;
    ChessPiece* ownKing_ = nullptr;
    ChessPiece* enemyKing_ = nullptr;
};

std::vector<MoveProposal> LongTermMate::answers(bool all) {
    std::vector<MoveProposal> out;
    isComputerCheckedMate(ctx_.strategy, out, ctx_.enemyPieces, ctx_.enemyPiecesAscending,
                          ctx_.ownPieces, ctx_.ownPiecesAscending, false, ctx_.side, ctx_.gameName,
                          all, all, ctx_.inLookahead, false);
    return out;
}

bool LongTermMate::mateAfterAnswer(const MoveProposal& answer, TrialMoveGuard& checkTrial,
                                   ChessPiece* checker, int firstSquare) {
    const int from = squareFromMoveText(answer.move, true);
    const int to = squareFromMoveText(answer.move, false);
    ChessPiece* answering = from >= 0 ? ctx_.strategy.pieceAt(from) : nullptr;
    if (answering == nullptr || to < 0) {
        return false;
    }
    TrialMoveGuard answerTrial;
    answerTrial.move(ctx_.strategy.pieceAt(to), -1);
    answerTrial.move(answering, to);
    for (ChessPiece* piece : ctx_.ownPiecesAscending) {
        if (!onBoard(piece)) {
            continue;
        }
        for (const int target : piece->freeTargets()) {
            bool mated = false;
            {
                TrialMoveGuard second;
                second.move(piece, target);
                if (!ownKingAttacked() && enemyInCheck()) {
                    const std::vector<MoveProposal> reply = answers(false);
                    mated = !reply.empty() && reply.front().move == kMated;
                }
            }
            // The checking piece goes back to the square it started from, not to the square
            // it checked from, and the rest of the search runs with it there.
            if (piece == checker && checker->square != firstSquare) {
                checkTrial.move(checker, firstSquare);
            }
            if (mated) {
                return true;
            }
        }
    }
    return false;
}

int LongTermMate::run(int& from, int& to) {
    for (ChessPiece* piece : ctx_.ownPiecesAscending) {
        if (!onBoard(piece)) {
            continue;
        }
        const int firstSquare = piece->square;
        for (const int target : piece->freeTargets()) {
            TrialMoveGuard trial;
            trial.move(piece, target);
            if (ownKingAttacked() || !enemyInCheck()) {
                continue;
            }
            const ChessPiece* exchange =
                exchangeOnSquare(piece, ctx_.ownPieces, ctx_.ownPiecesAscending, ctx_.enemyPieces,
                                 ctx_.enemyPiecesAscending, false);
            if (exchange != nullptr && exchange->exchangeGain >= 0) {
                continue;
            }
            const std::vector<MoveProposal> all = answers(true);
            if (all.empty()) {
                continue;
            }
            for (const MoveProposal& answer : all) {
                if (mateAfterAnswer(answer, trial, piece, firstSquare)) {
                    from = firstSquare;
                    to = target;
                    return static_cast<int>(all.size());
                }
            }
        }
    }
    return 0;
}

// The enemy pieces (kings aside) that stand in no other enemy piece's way.
int countFreeEnemyPieces(StepContext& ctx) {
    int count = 0;
    for (ChessPiece* piece : ctx.enemyPieces) {
        if (!onBoard(piece) || isKing(piece)) {
            continue;
        }
        const int square = piece->square;
        TrialMoveGuard lifted;
        lifted.move(piece, -1);
        bool blocks = false;
        for (ChessPiece* other : ctx.enemyPieces) {
            if (other == piece || !onBoard(other)) {
                continue;
            }
            const SquareList targets = other->freeTargets();
            if (std::find(targets.begin(), targets.end(), square) != targets.end()) {
                blocks = true;
                break;
            }
        }
        if (!blocks) {
            ++count;
        }
    }
    return count;
}

}  // namespace

// Step 40. planKningAttack
// The queen goes to a square in front of the enemy king that no enemy piece covers.
StepOutcome stepPlanKningAttack(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skillLevel < kMiddleSkillLevel) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("planKningAttack");
    resetProposal(record);
    ChessPiece* enemyKing = firstKingOf(ctx.enemyPieces);
    ChessPiece* ownKing = ctx.ownKing;
    if (!onBoard(enemyKing) || ownKing == nullptr || ctx.ownPieces.empty()) {
        return StepOutcome::Continue;
    }
    const int target = sortieSquare(ctx, enemyKing);
    if (target < 0) {
        return StepOutcome::Continue;
    }
    for (ChessPiece* queen : ctx.ownPieces) {
        if (dynamic_cast<ChessQueen*>(queen) == nullptr || !onBoard(queen) ||
            queen->reachableTarget(target).empty()) {
            continue;
        }
        const int from = queen->square;
        TrialMoveGuard trial;
        trial.move(strategy.pieceAt(target), -1);
        trial.move(queen, target);
        // A queen that leaves its king attacked is no sortie.
        if (firstAttacker(ownKing, ctx.enemyPieces) != nullptr ||
            firstVictim(enemyWinningCaptures(ctx, true)) != nullptr) {
            continue;
        }
        record.move = moveTextOf(from, target, false);
        record.weight = kPlanKingAttackWeight;
        break;
    }
    working = record;
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

// Step 41. longTermMate
// A safe check after which some answer of the opponent allows a mate in one.
StepOutcome stepLongTermMate(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skillLevel != kMiddleSkillLevel) {
        return StepOutcome::Continue;
    }
    thread_local MoveProposal record("longTermMate");
    resetProposal(record);
    ChessPiece* ownKing = firstKingOf(ctx.ownPieces);
    ChessPiece* enemyKing = firstKingOf(ctx.enemyPieces);
    if (ownKing == nullptr || enemyKing == nullptr) {
        return StepOutcome::Continue;
    }
    const double baseWeight =
        strategy.gameRecord.searchSkillLevel == kTopSkillLevel ? 0.0 : kLongTermMateWeight;
    int from = -1;
    int to = -1;
    const int answerCount = LongTermMate(ctx, ownKing, enemyKing).run(from, to);
    if (answerCount > 0) {
        record.move = moveTextOf(from, to, false);
        record.weight =
            answerCount <= kLongTermMateMostAnswers
                ? std::max(baseWeight, static_cast<double>(kLongTermMateScale / answerCount))
                : baseWeight;
    }
    working = record;
    applyStepEpilogue(ctx, working);
    return StepOutcome::Continue;
}

// Step 42. oppositeKing2PiecesOneLineMove
// A forward quiet move after which the moved piece has a double attack; searched for 3 s at most.
StepOutcome stepOppositeKing2PiecesOneLineMove(StepContext& ctx, MoveProposal& working) {
    WowChessStrategy& strategy = ctx.strategy;
    if (!strategy.deciding || ctx.skillLevel != kMiddleSkillLevel) {
        return StepOutcome::Continue;
    }
    const std::int64_t startMs = wallClockMs();
    thread_local MoveProposal record("oppositeKing2PiecesOneLineMove");
    resetProposal(record);
    ChessPiece* ownKing = firstKingOf(ctx.ownPieces);
    if (ownKing == nullptr || ctx.enemyPieces.empty() ||
        countFreeEnemyPieces(ctx) <= kOneLineMoveLeastFreePieces) {
        return StepOutcome::Continue;
    }
    ChessPiece* enemyFirst = ctx.enemyPieces.front();
    const bool topSide = isTopSideKing(ownKing);
    const double weight =
        strategy.gameRecord.searchSkillLevel == kTopSkillLevel ? 0.0 : kOneLineMoveWeight;

    for (ChessPiece* piece : ctx.ownPieces) {
        if (!onBoard(piece)) {
            continue;
        }
        const int from = piece->square;
        for (const int target : piece->freeTargets()) {
            if (target < 0) {
                continue;
            }
            if (wallClockMs() - startMs > kOneLineMoveLimitMs) {
                working = record;
                return StepOutcome::Continue;
            }
            // Forward only: away from the own side's back rows.
            const bool forward = topSide ? target % 10 > from % 10 : target % 10 < from % 10;
            if (!forward) {
                continue;
            }
            TrialMoveGuard trial;
            trial.move(piece, target);
            if (firstAttacker(ownKing, ctx.enemyPieces) != nullptr ||
                firstAttacker(enemyFirst, ctx.ownPieces) != nullptr) {
                continue;
            }
            const ChessPiece* capture = firstVictim(enemyWinningCaptures(ctx, true));
            if ((capture != nullptr && capture->exchangeGain > 0) ||
                isRepeatingMove(strategy, moveTextOf(from, target, false), 2) ||
                hasNoLegalMove(ctx.enemyPieces, ctx.ownPieces)) {
                continue;
            }
            const MoveProposal* fork = attackPieceAndSetMultiple(
                strategy, ctx.ownPieces, ctx.ownPiecesAscending, ctx.enemyPieces,
                ctx.enemyPiecesAscending, ctx.gameName, ctx.side, true, false, piece, true);
            if (fork->hasMove()) {
                record.move = moveTextOf(from, target, false);
                record.weight = weight;
                working = record;
                trial.restore();
                applyStepEpilogue(ctx, working);
                return StepOutcome::Continue;
            }
        }
    }
    working = record;
    return StepOutcome::Continue;
}

}  // namespace com::brenod::quillmarch
