#pragma once

#include <cstdint>
#include <string>

#include "board/board_record.h"
#include "board/move_proposal.h"

namespace com::brenod::quillmarch {

class WowChessStrategy;

// Base of the ending plans. A plan recognises one kind of endgame by the material on the board
// (appliesTo) and proposes a move for it (proposeMove). A strategy owns its plans in its endings
// list and destroys them through the virtual destructor; the decision pipeline's last step and
// the look-ahead ask the plans in list order and let the first that applies propose the move.
//
// A plan keeps no state of its own between calls: every call works on its arguments and on the
// strategy's current board, moving pieces on trial only through a TrialMoveGuard.
class ChessEnding {
  public:
    ChessEnding(WowChessStrategy* owner, const std::string& name);
    ChessEnding(const ChessEnding&) = delete;
    ChessEnding& operator=(const ChessEnding&) = delete;
    virtual ~ChessEnding();

    // The material test. Only the own list (the side to move, by value descending) and the
    // opponent list are read; the ascending lists are there for a uniform call.
    virtual bool appliesTo(const PieceList& own, const PieceList& ownAscending,
                           const PieceList& opponent, const PieceList& opponentAscending) = 0;

    // The plan's move for the side of `own`, named after the plan; an empty move when the plan
    // has nothing to propose. side is the caller's engineSide flag, moveCount the game record's
    // move count at the pipeline's entry.
    virtual MoveProposal proposeMove(const std::string& gameName, bool side, int moveCount,
                                     const PieceList& own, const PieceList& ownAscending,
                                     const PieceList& opponent,
                                     const PieceList& opponentAscending) = 0;

    // The readable, namespace-qualified name of the object's class, such as
    // "com::brenod::quillmarch::KingAndPawns"; callers search it for a part of the class name.
    virtual std::string typeName() const;

    WowChessStrategy* strategy = nullptr;  // the strategy that created the plan; not owned
    std::string planName;                  // the class name; the name of every proposal
    std::int32_t marker = 1;               // set at construction, never read

  protected:
    // The result every proposeMove starts from: named after the plan, move and detail empty,
    // weight 0, level 0, fromSquare -1.
    MoveProposal emptyResult() const;
};

}  // namespace com::brenod::quillmarch
