#pragma once

#include <string>
#include <vector>

#include "board/board_record.h"
#include "board/move_proposal.h"
#include "plans/chess_ending.h"

namespace com::brenod::quillmarch {

class WowChessStrategy;

// The six ending plans. Each recognises its endgame by the material of the own list (the side
// to move) and of the opponent list; the move routines live in a file per plan:
// queen_or_rook.cpp (with heavy_piece_mate.cpp), king_and_pawns.cpp, lone_king.cpp and
// bishop_knight.cpp. The material tests are in ending_material.cpp.
//
// Every routine answers "nothing" (an empty move) when a piece it relies on is missing (the own
// king, the opponent king, the heavy piece, a pawn), never proposes a move that leaves its own
// king attacked, and puts every piece it moved on trial back on its square. Nor does it propose
// a move that ends the game in a draw while its side is ahead, by stalemate or by threefold
// repetition (pieceStepDrawsWhileAhead in ending_support.h): it refuses that choice and goes on to
// its next one, as after any other refusal, and proposes nothing when no choice is left.

// King and queen, or king and exactly one rook, against a lone king: mate it.
class KingQueenOrTower : public ChessEnding {
  public:
    explicit KingQueenOrTower(WowChessStrategy* owner);
    bool appliesTo(const PieceList& own, const PieceList& ownAscending, const PieceList& opponent,
                   const PieceList& opponentAscending) override;
    MoveProposal proposeMove(const std::string& gameName, bool side, int moveCount,
                             const PieceList& own, const PieceList& ownAscending,
                             const PieceList& opponent,
                             const PieceList& opponentAscending) override;
};

// Pawns with at most one minor piece: answer a check, push a pawn the own king covers, or bring
// the king up to the leading pawn.
class KingAndPawns : public ChessEnding {
  public:
    explicit KingAndPawns(WowChessStrategy* owner);
    bool appliesTo(const PieceList& own, const PieceList& ownAscending, const PieceList& opponent,
                   const PieceList& opponentAscending) override;
    MoveProposal proposeMove(const std::string& gameName, bool side, int moveCount,
                             const PieceList& own, const PieceList& ownAscending,
                             const PieceList& opponent,
                             const PieceList& opponentAscending) override;
};

// Nothing but the king: chase the opponent's pawns, or keep to safe inner squares without
// stalemating the opponent or repeating.
class SingleKing : public ChessEnding {
  public:
    explicit SingleKing(WowChessStrategy* owner);
    bool appliesTo(const PieceList& own, const PieceList& ownAscending, const PieceList& opponent,
                   const PieceList& opponentAscending) override;
    MoveProposal proposeMove(const std::string& gameName, bool side, int moveCount,
                             const PieceList& own, const PieceList& ownAscending,
                             const PieceList& opponent,
                             const PieceList& opponentAscending) override;
};

// Knights against more pawns: recognised, but it proposes nothing.
class KingAndKnights : public ChessEnding {
  public:
    explicit KingAndKnights(WowChessStrategy* owner);
    bool appliesTo(const PieceList& own, const PieceList& ownAscending, const PieceList& opponent,
                   const PieceList& opponentAscending) override;
    MoveProposal proposeMove(const std::string& gameName, bool side, int moveCount,
                             const PieceList& own, const PieceList& ownAscending,
                             const PieceList& opponent,
                             const PieceList& opponentAscending) override;
};

// Only pawns against more pawns: recognised, but it proposes nothing.
class AttackingPawns : public ChessEnding {
  public:
    explicit AttackingPawns(WowChessStrategy* owner);
    bool appliesTo(const PieceList& own, const PieceList& ownAscending, const PieceList& opponent,
                   const PieceList& opponentAscending) override;
    MoveProposal proposeMove(const std::string& gameName, bool side, int moveCount,
                             const PieceList& own, const PieceList& ownAscending,
                             const PieceList& opponent,
                             const PieceList& opponentAscending) override;
};

// King, bishop and knight against a king whose other pieces cannot move: bring the king and the
// knight up, and leave safe checks to the other decision steps.
class KingBisshopAndKnight : public ChessEnding {
  public:
    explicit KingBisshopAndKnight(WowChessStrategy* owner);
    bool appliesTo(const PieceList& own, const PieceList& ownAscending, const PieceList& opponent,
                   const PieceList& opponentAscending) override;
    MoveProposal proposeMove(const std::string& gameName, bool side, int moveCount,
                             const PieceList& own, const PieceList& ownAscending,
                             const PieceList& opponent,
                             const PieceList& opponentAscending) override;
};

// Appends one plan of each class to the strategy's endings, in the order the askers use:
// KingQueenOrTower, KingAndPawns, SingleKing, KingAndKnights, AttackingPawns,
// KingBisshopAndKnight. The strategy owns them and deletes them in its destructor.
void appendEndingPlans(WowChessStrategy& strategy);

// The first plan of the list whose material test holds for the four lists, or null.
ChessEnding* firstApplyingEnding(const std::vector<ChessEnding*>& plans, const PieceList& own,
                                 const PieceList& ownAscending, const PieceList& opponent,
                                 const PieceList& opponentAscending);

// The move of the queen or rook in king and heavy piece against a lone king: a protected blow
// next to the lone king on its file or rank, else a move onto the line that cuts the lone king
// off from the centre (unless the piece stands on it already). A placement that stalemates the
// lone king is refused like an unsafe one and the next is tried; a mating one is kept. own holds
// the own king first and the heavy piece second; opponent's first piece is the lone king. out is
// emptied first and receives the move text (no capture mark), or stays empty when no move
// qualifies or a piece is missing. nearSide moves the cut-off line one step nearer to the lone
// king.
void heavyPieceMateMove(WowChessStrategy& strategy, std::string& out, const PieceList& own,
                        const PieceList& ownAscending, const PieceList& opponent,
                        const PieceList& opponentAscending, bool nearSide);

}  // namespace com::brenod::quillmarch
