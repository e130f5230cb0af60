#pragma once

#include <string>
#include <vector>

#include "board/board_record.h"
#include "board/move_proposal.h"

namespace com::brenod::quillmarch {

class WowChessStrategy;

// The Skill Level 3 look-ahead. The final phase of a worker's move chooser calls it once: it
// takes this worker's share (slice) of strategy.candidateMoves, plays each candidate on the
// worker's own board, continues the line ply by ply with chooseMove (inLookahead set) for the
// side to move, scores the lines and returns the best-scoring candidate. A line in which the
// side to move has no legal move and is not in check ends there as a draw: its proposal
// weighs 0, whatever the line gained before, or -5 when the engine's side is ahead there; a
// candidate that draws by threefold repetition while the side is ahead weighs -5 too. Such a
// draw while ahead is chosen only when no line of the slice ended with the side still ahead
// (preferLineKeepingTheLead); the heaviest line that did is left in
// strategy.aheadLineProposal for the merge of the workers. The board is put back from
// the strategy's square snapshot before every line and before it returns.
//
//   ownPieces .. enemyPiecesAscending  the strategy's four value-ordered lists (by reference;
//                                      the evaluation works on copies of them)
//   gameName        handed to the plans, addPiece, the fallback and chooseMove
//   previousMove    passed back to every chooseMove of a line
//   engineSide      the side flag of the caller; handed to the plans
//   skipNextRecord  passed back to every chooseMove of a line
//   analysisOption  passed back
//   workerIndex     which slice
//   workerCount     how many slices (at least 1)
//   remainingMs     searchStartMs + timeBudgetMs - now, computed by the caller
//
// Returns the address of the calling thread's own result record (reset on every call); the
// caller copies it before the thread evaluates again. An empty move means no proposal (the stop
// flag was set). The look-ahead never writes the self-learning file.
MoveProposal* evaluateCandidateSlice(WowChessStrategy& strategy, PieceList& ownPieces,
                                     PieceList& ownPiecesAscending, PieceList& enemyPieces,
                                     PieceList& enemyPiecesAscending, const std::string& gameName,
                                     const std::string& previousMove, bool engineSide,
                                     bool skipNextRecord, bool analysisOption, int workerIndex,
                                     int workerCount, int remainingMs);

// The draw rule of the look-ahead's choice: when the chosen line ended in a draw while the
// engine's side is ahead (LineEnd::DrawWhileAhead) and one of aheadLines ended with the side
// still ahead (LineEnd::Ahead), the heaviest of those is chosen instead; otherwise the chosen
// line stands. A won game is not drawn away because the lines that play on score lower.
MoveProposal preferLineKeepingTheLead(const MoveProposal& chosen,
                                      const std::vector<MoveProposal>& aheadLines);

// This worker's share of the candidates: indexes workerIndex * per to (workerIndex + 1) * per - 1
// with per = n / workerCount, then, while workerIndex is below the rest of that division, the
// candidate workerIndex places from the end. Together the workers cover every candidate once. A
// workerCount below 1 counts as 1; an index outside the workers gets nothing.
std::vector<std::string> candidateSlice(const std::vector<std::string>& candidates,
                                        int workerIndex, int workerCount);

}  // namespace com::brenod::quillmarch
