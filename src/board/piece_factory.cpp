#include <array>
#include <string>

#include "board/chess_bishop.h"
#include "board/chess_king.h"
#include "board/chess_knight.h"
#include "board/chess_pawn.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"
#include "board/constants.h"
#include "board/strategy.h"

namespace com::brenod::quillmarch {

namespace {

// The most pieces a side list takes under the limit flag (see addPiece).
constexpr int kSideLimit = 16;

enum class PieceKind { Pawn, Knight, Bishop, Rook, Queen, King };

// The name prefixes in the order they are tested, with the class and colour they stand for.
struct FactoryRow {
    const std::string* prefix = nullptr;
    PieceKind kind = PieceKind::Pawn;
    int color = 0;
};

const std::array<FactoryRow, 12> kFactoryRows{{
    {&PawnWhite, PieceKind::Pawn, 0},
    {&pawnBlack, PieceKind::Pawn, 1},
    {&NknightWhite, PieceKind::Knight, 0},
    {&nknightBlack, PieceKind::Knight, 1},
    {&BishopWhite, PieceKind::Bishop, 0},
    {&bishopBlack, PieceKind::Bishop, 1},
    {&RookWhite, PieceKind::Rook, 0},
    {&rookBlack, PieceKind::Rook, 1},
    {&QueenWhite, PieceKind::Queen, 0},
    {&queenBlack, PieceKind::Queen, 1},
    {&KingWhite, PieceKind::King, 0},
    {&KingBlack, PieceKind::King, 1},
}};

}  // namespace

void WowChessStrategy::createPiece(bool firstSide, int spare, const std::string& prefixText,
                                   int square, const std::string& clientType, bool limitFlag) {
    // 1. The first prefix found anywhere in the text, so a full piece name matches too.
    for (const FactoryRow& row : kFactoryRows) {
        if (prefixText.find(*row.prefix) == std::string::npos) {
            continue;
        }
        // A side list that is full under the limit would leave the piece with no owner (only
        // allPieces, which owns nothing), and nobody outside holds the new piece: so none is
        // made.
        const BoardRecord* board = currentBoard();
        if (limitFlag && board != nullptr &&
            (firstSide ? board->firstSideCount : board->secondSideCount) >= kSideLimit) {
            return;
        }
        // 2. The row's own prefix names the piece, whatever else the text held.
        ChessPiece* piece = nullptr;
        switch (row.kind) {
            case PieceKind::Pawn:
                piece = new ChessPawn(square, row.color, *row.prefix, this, clientType, square, 1);
                break;
            case PieceKind::Knight:
                piece = new ChessKnight(square, row.color, *row.prefix, this, clientType);
                break;
            case PieceKind::Bishop:
                piece = new ChessBishop(square, row.color, *row.prefix, this, clientType);
                break;
            case PieceKind::Rook:
                piece = new ChessRook(square, row.color, *row.prefix, this, clientType);
                break;
            case PieceKind::Queen:
                piece = new ChessQueen(square, row.color, *row.prefix, this, clientType);
                break;
            case PieceKind::King:
                piece = new ChessKing(square, row.color, *row.prefix, this, clientType);
                break;
        }
        // 3. The board takes the piece over.
        addPiece(piece, firstSide, clientType, spare, limitFlag);
        return;
    }
    // 4. No known prefix: nothing is created.
}

}  // namespace com::brenod::quillmarch
