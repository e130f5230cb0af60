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
// side to move, scores the lines and returns the best-scoring candidate. Each chooseMove of a
// line gets the line's ply and finds the line's last move in strategy.lookaheadLastMove (the
// candidate, then each ply's move; none after a ply without one). A line in which the
// side to move has no legal move and is not in check ends there as a draw: its proposal
// weighs 0, whatever the line gained before, or -5 when the engine's side is ahead there; a
// candidate that draws by threefold repetition while the side is ahead weighs -5 too. The scored
// lines are left in strategy.lineProposals, best first. With one worker the draw rule
// (preferLineKeepingTheLead) chooses over them; with several, the slice's best line comes back
// and the merge of the workers applies the rule over every worker's lines. The board is put back
// from the strategy's square snapshot before every line and before it returns.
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

// The draw rule of the look-ahead's choice, over its scored lines (best first). When one of them
// is a candidate that itself draws while the engine's side is ahead (a line marked
// LineEnd::DrawWhileAhead whose move drawsWhileAhead confirms on the board as it stands), the
// chosen line stands only when its move plays on keeping the lead (playsOnKeepingTheLead); else
// the best line whose move does, else the first legal move that does ("avoidDrawWhileAhead"),
// else the draw (DrawRefusal::choose). What a line's last board holds does not count: the
// opponent's moves in a line are the engine's own guesses. The lists are the engine's side's and
// the opponent's; lastMove is the game's last move.
MoveProposal preferLineKeepingTheLead(WowChessStrategy& strategy, const MoveProposal& chosen,
                                      const std::vector<MoveProposal>& lines, const PieceList& own,
                                      const PieceList& ownAscending, const PieceList& enemy,
                                      const PieceList& enemyAscending, const std::string& lastMove);

// This worker's share of the candidates: indexes workerIndex * per to (workerIndex + 1) * per - 1
// with per = n / workerCount, then, while workerIndex is below the rest of that division, the
// candidate workerIndex places from the end. Together the workers cover every candidate once. A
// workerCount below 1 counts as 1; an index outside the workers gets nothing.
std::vector<std::string> candidateSlice(const std::vector<std::string>& candidates,
                                        int workerIndex, int workerCount);

}  // namespace com::brenod::quillmarch
