/*
 * Tries each free step of each own non-king piece as a trial move and keeps it only if it leaves
 * the own king unattacked, checks the enemy king, does not repeat, and leaves no own piece to be
 * won. For each surviving check, isComputerCheckedMate collects the opponent's answers, and each
 * answer is replayed on top of the check to look for an own capture. The first check that passes
 * is returned, so own-list order decides between candidates. Both trial guards put every piece
 * back before the record is written.
 */
#include "heuristics/forcing_capture.h"

#include <vector>

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/notation.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_analysis.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/exchange.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/repetition.h"

namespace com::brenod::quillmarch {

namespace {

constexpr double kForcingCaptureWeight = 1.95;
constexpr double kForcingCaptureTopLevelWeight = 0.0;  // at Skill Level 3 it weighs nothing
constexpr int kTopSkillLevel = 3;
constexpr std::size_t kAnswerCount = 2;

}  // namespace

// forceCaptureAfterChecking
// A quiet check with exactly two answers, neither a capture, one of which leaves a capture.
MoveProposal* forceCaptureAfterChecking(WowChessStrategy& strategy, const PieceList& ownPieces,
                                        const PieceList& ownPiecesAscending,
                                        const PieceList& enemyPieces,
                                        const PieceList& enemyPiecesAscending,
                                        const std::string& gameName, bool side, bool inLookahead) {
    // One record per thread, reset on each call; the returned pointer is overwritten by the next
    // call on the same thread.
    thread_local MoveProposal record("forceCaptureAfterChecking");
    resetProposal(record);

    ChessPiece* ownKing = firstKingOf(ownPieces);
    ChessPiece* enemyKing = firstKingOf(enemyPieces);
    if (ownKing == nullptr || enemyKing == nullptr) return &record;

    for (ChessPiece* piece : ownPieces) {
        // Kings are skipped, and a negative square means the piece is off the board.
        if (piece == nullptr || dynamic_cast<ChessKing*>(piece) != nullptr) continue;
        const int from = piece->square;
        if (from < 0) continue;
        for (int target : piece->freeTargets()) {
            if (target < 0) continue;
            // The decision is kept outside the inner block so that the guard restores the board
            // (at the block's end, or on any continue) before the record is filled.
            bool accepted = false;
            {
                TrialMoveGuard trial;
                trial.move(piece, target);
                // Own king safety is tested before the check itself, so a move exposing the own
                // king is dropped even if it gives check.
                if (firstAttacker(ownKing, enemyPieces) != nullptr) continue;
                if (firstAttacker(enemyKing, ownPieces) == nullptr) continue;
                if (isRepeatingMove(strategy, moveTextOf(from, target, false), 3)) continue;
                if (hasVictim(findCapturablePieces(strategy, ownPiecesAscending, enemyPieces,
                                                   enemyPiecesAscending, false, false, true,
                                                   gameName, true, -1))) {
                    continue;
                }
                std::vector<MoveProposal> answers;
                isComputerCheckedMate(strategy, answers, enemyPieces, enemyPiecesAscending,
                                      ownPieces, ownPiecesAscending, false, side, gameName, true,
                                      true, inLookahead, false);
                // With fewer or more than two answers, or a capturing answer, the check does not
                // force the line this heuristic looks for.
                if (answers.size() != kAnswerCount) continue;
                if (isCaptureText(answers[0].move) || isCaptureText(answers[1].move)) continue;

                for (const MoveProposal& answer : answers) {
                    const int answerFrom = squareFromMoveText(answer.move, true);
                    const int answerTo = squareFromMoveText(answer.move, false);
                    ChessPiece* replier = answerFrom >= 0 ? strategy.pieceAt(answerFrom) : nullptr;
                    // An answer whose text yields no from square, no piece there, or no to square
                    // is skipped rather than rejecting the check.
                    if (replier == nullptr || answerTo < 0) continue;
                    // This guard lives inside the loop body, so each answer is tried from the
                    // position right after the check.
                    TrialMoveGuard reply;
                    reply.move(replier, answerTo);
                    // The answer must not itself attack the own king, and afterwards the own side
                    // must have a victim to capture.
                    if (firstAttacker(ownKing, enemyPieces) == nullptr &&
                        hasVictim(findCapturablePieces(strategy, enemyPiecesAscending, ownPieces,
                                                       ownPiecesAscending, false, false, true,
                                                       gameName, false, -1))) {
                        accepted = true;
                        break;
                    }
                }
            }
            if (accepted) {
                record.move = moveTextOf(from, target, false);
                record.weight = strategy.gameRecord.searchSkillLevel == kTopSkillLevel
                                    ? kForcingCaptureTopLevelWeight
                                    : kForcingCaptureWeight;
                return &record;
            }
        }
    }
    return &record;
}

}  // namespace com::brenod::quillmarch
