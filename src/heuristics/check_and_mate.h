#pragma once

#include <string>
#include <vector>

#include "board/board_record.h"
#include "board/move_proposal.h"

namespace com::brenod::quillmarch {

class ChessPiece;
class WowChessStrategy;

// The check and mate family: the answer to a check (also the mate probe of every mate search),
// the safe check and the mate preparation. They call one another: the answer scores its king
// steps with setKingChecked, prepareOrPerformMate starts from setKingChecked and asks
// isComputerCheckedMate whether a trial move mates, and setKingChecked rests on
// findSafeCheckingMove. All of them make their trial moves on the strategy's live pieces through
// a TrialMoveGuard and leave every piece on its square when they return (only the pieces'
// exchange scratch fields and the per-thread records change). A side list without its king, or
// an empty list, means "nothing found".
//
// Side lists are the strategy's value-ordered lists: a side by value descending (king first) and
// the same side by value ascending.

// Answers a check on the first ChessKing of kingSide by a piece of checkingSide. out is emptied,
// then filled with copies of one record named "isComputerCheckedMate":
//   allAnswers false: exactly one proposal: an empty move with weight 0.0 when the king is not in
//     check, the first answer found (weight 10.0), or the move "true" (weight 10.0) for a mate;
//   allAnswers true: every answer found, each move text once, the one found last first; empty
//     when the king is not in check or is mated.
// ignoredFlag has no effect. side and inLookahead are handed on to the heuristics it asks.
// sliderCoverOrder tries the king's flight squares not covered by an own queen first.
// deepAnswer asks for the deep answer (mate test, double-attack answer and double-attack terms);
// the analyses it calls ask this operation again with deepAnswer clear.
// Every answer leaves the tested king unattacked.
void isComputerCheckedMate(WowChessStrategy& strategy, std::vector<MoveProposal>& out,
                           const PieceList& kingSide, const PieceList& kingSideAscending,
                           const PieceList& checkingSide, const PieceList& checkingSideAscending,
                           bool ignoredFlag, bool side, const std::string& gameName,
                           bool sliderCoverOrder, bool allAnswers, bool inLookahead,
                           bool deepAnswer);

// The answer to a check that keeps a won game going. out is filled as by isComputerCheckedMate
// with allAnswers clear (one record). When that record's move ends the game in a draw while the
// king's side is ahead (drawsWhileAhead: a stalemate of the checking side, or a threefold
// repetition), it gives way to an answer that plays on keeping the lead (DrawRefusal, the test of
// playsOnKeepingTheLead): the first such answer of every answer, in the order found, or else the
// first such legal move (the answer list leaves out some legal king steps), which is then named
// "avoidDrawWhileAhead".
// Returns false when no answer keeps the lead; out then holds the drawing answer, which saves
// the game better than a move that loses the lead. A mate ("true") and a king not in check come
// back as isComputerCheckedMate gives them.
bool answerCheckWithoutDrawWhileAhead(WowChessStrategy& strategy, std::vector<MoveProposal>& out,
                                      const PieceList& kingSide,
                                      const PieceList& kingSideAscending,
                                      const PieceList& checkingSide,
                                      const PieceList& checkingSideAscending, bool side,
                                      const std::string& gameName, bool sliderCoverOrder,
                                      bool inLookahead, bool deepAnswer);

// The first non-king piece of checkingSide with a safe checking move (findSafeCheckingMove)
// that does not repeat the game (isRepeatingMove, mode 2). Returns the thread's record named
// "setKingChecked": move from square, "x" when the target holds a piece, to square; weight 0.97,
// 0.0 with inLookahead; an empty move when no piece qualifies.
MoveProposal* setKingChecked(WowChessStrategy& strategy, const PieceList& checkingSide,
                             const PieceList& checkingSideAscending, const PieceList& defendingSide,
                             const PieceList& defendingSideAscending, const std::string& gameName,
                             bool inLookahead);

// A mate with few pieces for the mating side: a move that mates at once (weight 10.0) or, unless
// skipPreparation is set, a quiet move after which a piece of the same side mates next (weight
// 2.8). Empty when the mating side's values add up to 50 or more or when it has no safe check.
// Returns the thread's record named "prepareOrPerformMate". side and inLookahead are handed on.
MoveProposal* prepareOrPerformMate(WowChessStrategy& strategy, const PieceList& matingSide,
                                   const PieceList& matingSideAscending,
                                   const PieceList& defendingSide,
                                   const PieceList& defendingSideAscending,
                                   const std::string& gameName, bool side, bool skipPreparation,
                                   bool inLookahead);

// The target square of the first move of the mating side (only the piece standing on onlyPiece's
// square when onlyPiece is given) that checks the defending king, leaves the own king unattacked
// and does not lose the moved piece (exchangeOnSquare finds no capture or a gain below 1);
// free squares are tried before captures. -1 when there is none.
int findSafeCheckingMove(WowChessStrategy& strategy, ChessPiece* onlyPiece,
                         const PieceList& matingSide, const PieceList& matingSideAscending,
                         const PieceList& defendingSide, const PieceList& defendingSideAscending,
                         const std::string& gameName);

}  // namespace com::brenod::quillmarch
