#pragma once

#include <memory>
#include <string>

#include "board/trial_move_guard.h"

namespace com::brenod::quillmarch {

struct BoardRecord;
class ChessPiece;
class WowChessStrategy;

// Plays a move text of the side of moverColor on the live board for its own lifetime and takes
// it back in its destructor (through a TrialMoveGuard; a promotion's temporary piece leaves the
// board list again). The questions asked while it lasts (stalemate, material, repetition, a
// capture's outcome) see the position after the move.
//
// The text forms are the engine's: a coordinate move ("e2e4"), with a capture mark ("e4xd5"), a
// castling as "O-O" / "O-O-O" (the castling squares of moverColor), as the king's move ("e1g1",
// whose rook moves too), or with the rook's move ("e1g1,h1f1", "e1g1h1f1"). A capture lifts its
// victim, en passant included (a pawn's diagonal step onto an empty square takes the piece
// beside it); a pawn that reaches its last row leaves the board and a piece of its colour stands
// in for it: the piece of the text's promotion letter ("b7b8r", "d7xc8n"), a queen without one.
// A text that names no move of a piece of moverColor ("", "true", "Pat", an empty square, an
// enemy piece, a step onto an own piece) plays nothing: played() is false.
//
// The new piece joins the current board's allPieces only (not the side lists, nor the caller's
// sorted lists), as the stalemate, material and legal-move questions read that list; a question
// that takes its pieces from a list of its own adds promotedPiece() to it. The trial is used on
// the thread that made it.
class MoveTextTrial {
  public:
    MoveTextTrial(WowChessStrategy& strategy, int moverColor, const std::string& moveText);
    MoveTextTrial(const MoveTextTrial&) = delete;
    MoveTextTrial& operator=(const MoveTextTrial&) = delete;
    MoveTextTrial(MoveTextTrial&&) = delete;
    MoveTextTrial& operator=(MoveTextTrial&&) = delete;
    ~MoveTextTrial();

    // False: the text names no move of a piece of moverColor, and the board is untouched.
    bool played() const { return from_ >= 0; }
    // The mover's from and to squares (-1 when not played); for a castling, the king's.
    int from() const { return from_; }
    int to() const { return to_; }
    // squareToText(from) + squareToText(to), the last-move text that allows an en-passant reply;
    // "" when not played.
    std::string plainMove() const;
    // True when the move was a promotion and a new piece stands in for the pawn.
    bool promoted() const { return promoted_ != nullptr; }
    // That piece, or null.
    ChessPiece* promotedPiece() const { return promoted_.get(); }

  private:
    void play(WowChessStrategy& strategy, int moverColor, const std::string& moveText);

    TrialMoveGuard trial_;
    BoardRecord* board_ = nullptr;          // the board the new piece joined; null without one
    std::unique_ptr<ChessPiece> promoted_;  // the promoted pawn's stand-in, or null
    int from_ = -1;
    int to_ = -1;
};

}  // namespace com::brenod::quillmarch
