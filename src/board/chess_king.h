#pragma once

#include <string>
#include <vector>

#include "board/chess_piece.h"

namespace com::brenod::quillmarch {

// A king: the eight neighbour squares and castling.
class ChessKing : public ChessPiece {
  public:
    ChessKing(int square, int color, const std::string& prefix, WowChessStrategy* strategy,
              const std::string& clientType);
    ~ChessKing() override;

    int findFreeStep(bool stopAfterOne, bool commit) override;
    void setValue(int value) override;
    int findBestCapture(int mode) override;
    SquareList targetsWithGain(int mode) override;
    SquareList reachableTarget(int square) override;
    int castleMove(int square, bool lookOnly, bool checkPath) override;
    bool isCastlingPiece() const override;
    SquareList freeTargets() override;
    std::string typeName() const override;
    int enPassantTarget(const std::string& lastMoveText) override;
};

// True when the piece is a king (null is none).
bool isKing(const ChessPiece* piece);

// The first king of the list, or null when the list holds none.
ChessPiece* firstKingOf(const std::vector<ChessPiece*>& pieces);

}  // namespace com::brenod::quillmarch
