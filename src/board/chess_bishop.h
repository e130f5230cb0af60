/*
 * Declares the bishop's overrides of the piece interface; their definitions pass moving and
 * placing to the base piece unchanged and answer castleMove and enPassantTarget with -1.
 */
#pragma once

#include <string>

#include "board/chess_piece.h"

namespace com::brenod::quillmarch {

// A bishop: the diagonal line scans shared by the sliding pieces.
class ChessBishop : public ChessPiece {
public:
    ChessBishop(int square, int color, const std::string& prefix, WowChessStrategy* strategy,
              const std::string& clientType);
    ~ChessBishop() override;

    // Numbers the two mixed diagonals the other way round from the capture, target and free-square
    // searches.
    int findFreeStep(bool stopAfterOne, bool commit) override;
    void moveTo(int target, bool notify, int extra, bool enPassant) override;
    void stepTo(int square) override;
    int stepToThenFreeStep(int square) override;
    void placeOn(int square) override;
    void setValue(int value) override;
    int findBestCapture(int mode) override;
    SquareList targetsWithGain(int mode) override;
    // Gives the square alone when it lies on a clear diagonal, else an empty list; only a walk
    // toward a higher file and row adds to scanCount.
    SquareList reachableTarget(int square) override;
    int castleMove(int square, bool lookOnly, bool checkPath) override;
    bool isCastlingPiece() const override;
    SquareList freeTargets() override;
    std::string typeName() const override;
    int enPassantTarget(const std::string& lastMoveText) override;
};

}  // namespace com::brenod::quillmarch
