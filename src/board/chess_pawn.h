#pragma once

#include <string>

#include "board/chess_piece.h"

namespace com::brenod::quillmarch {

// A pawn: steps, double steps, diagonal captures, en passant and promotion squares.
class ChessPawn : public ChessPiece {
public:
    ChessPawn(int square, int color, const std::string& prefix, WowChessStrategy* strategy,
              const std::string& clientType, int spareSquare, int value);
    ~ChessPawn() override;

    int findFreeStep(bool stopAfterOne, bool commit) override;
    void moveTo(int target, bool notify, int extra, bool enPassant) override;
    void setValue(int value) override;
    int findBestCapture(int mode) override;
    SquareList targetsWithGain(int mode) override;
    SquareList reachableTarget(int square) override;
    int castleMove(int square, bool lookOnly, bool checkPath) override;
    bool isCastlingPiece() const override;
    SquareList freeTargets() override;
    std::string typeName() const override;
    int enPassantTarget(const std::string& lastMoveText) override;

private:
    // +1 for a pawn on the top side (it moves toward row 7), -1 otherwise.
    int forwardRowStep() const;
    // The row a pawn of this side starts on: 1 on the top side, 6 otherwise.
    int startRow() const;
    // True when the square is on the board and nothing stands on it.
    bool isEmptySquare(int target) const;
    // Where an en-passant capture toward target lands, or -1 when it is no en passant.
    int enPassantLanding(int target) const;
};

// An en-passant capture: the empty square the pawn lands on and the square of the enemy pawn it
// takes (beside the pawn, on the landing square's file). -1 in both when there is none.
struct EnPassantCapture {
    int landing = -1;
    int taken = -1;
};

// The en-passant capture the piece may make right after lastMoveText, the previous move as a
// coordinate text ("e2e4", a capture's "x" allowed): only a pawn beside an enemy pawn that has
// just made a double step has one. The pawn's capture lists (targetsWithGain, findBestCapture)
// hold squares with a piece on them and never this one, so the move searches that must see every
// capture ask for it beside them. Whether the own king is safe after it is for the caller to test.
EnPassantCapture enPassantCapture(ChessPiece& piece, const std::string& lastMoveText);

}  // namespace com::brenod::quillmarch
