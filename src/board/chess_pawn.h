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

}  // namespace com::brenod::quillmarch
