// The 32 pieces of the chess start position, in either orientation.

#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "board/chess_bishop.h"
#include "board/chess_king.h"
#include "board/chess_knight.h"
#include "board/chess_pawn.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"
#include "board/constants.h"
#include "board/piece_adoption.h"
#include "board/strategy.h"

namespace com::brenod::quillmarch {

namespace {

enum class Kind { Rook, Knight, Bishop, Queen, King, Pawn };

// The back row from file a to h with the queen on d and the king on e; the board turned by half
// a turn swaps the two.
constexpr Kind kBackRow[8] = {Kind::Rook,  Kind::Knight, Kind::Bishop, Kind::Queen,
                              Kind::King,  Kind::Bishop, Kind::Knight, Kind::Rook};

Kind kindAt(int file, int row, bool orientation) {
    if (row == 1 || row == 6) {
        return Kind::Pawn;
    }
    const Kind kind = kBackRow[file];
    if (!orientation && kind == Kind::Queen) {
        return Kind::King;
    }
    if (!orientation && kind == Kind::King) {
        return Kind::Queen;
    }
    return kind;
}

// Builds one piece; the name prefix handed over is the kind's prefix followed by the square, and
// the constructor appends the square once more ("RookWhite77" for the rook on a1).
std::unique_ptr<ChessPiece> makeStartPiece(Kind kind, int square, int color,
                                           WowChessStrategy* strategy,
                                           const std::string& gameName) {
    const bool white = color == 0;
    const std::string at = std::to_string(square);
    switch (kind) {
        case Kind::Rook:
            return std::make_unique<ChessRook>(square, color, (white ? RookWhite : rookBlack) + at,
                                               strategy, gameName);
        case Kind::Knight:
            return std::make_unique<ChessKnight>(
                square, color, (white ? NknightWhite : nknightBlack) + at, strategy, gameName);
        case Kind::Bishop:
            return std::make_unique<ChessBishop>(
                square, color, (white ? BishopWhite : bishopBlack) + at, strategy, gameName);
        case Kind::Queen:
            return std::make_unique<ChessQueen>(
                square, color, (white ? QueenWhite : queenBlack) + at, strategy, gameName);
        case Kind::King:
            return std::make_unique<ChessKing>(square, color, (white ? KingWhite : KingBlack) + at,
                                               strategy, gameName);
        case Kind::Pawn:
            return std::make_unique<ChessPawn>(square, color, (white ? PawnWhite : pawnBlack) + at,
                                               strategy, gameName, square, 1);
    }
    return nullptr;
}

}  // namespace

bool WowChessStrategy::setupStartPosition(const std::string& gameName, bool orientation,
                                          bool limitFlag) {
    for (const int row : {0, 1, 6, 7}) {
        const bool firstSide = row < 2;
        // The normal board has Black on rows 0 and 1; the turned board has White there.
        const int color = (firstSide == orientation) ? 1 : 0;
        for (int file = 0; file < 8; ++file) {
            const int square = file * 10 + row;
            try {
                adoptPiece(*this, makeStartPiece(kindAt(file, row, orientation), square, color,
                                                 this, gameName),
                           firstSide, gameName, 1, limitFlag);
            } catch (const std::runtime_error& error) {
                // One piece that cannot be set up is left out; the others still are.
                std::cerr << error.what() << '\n';
            }
        }
    }
    return true;
}

}  // namespace com::brenod::quillmarch
