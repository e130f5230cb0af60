#include "board/chess_king.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "board/chess_rook.h"
#include "board/piece_direction_order.h"
#include "board/piece_steps.h"

namespace com::brenod::quillmarch {

namespace {

// The eight neighbours by number, as findFreeStep numbers them; the other searches use the
// same numbering (only the drawn order matters to them).
constexpr std::array<Direction, 8> kNeighbours = {
    {{+1, 0}, {+1, -1}, {+1, +1}, {-1, +1}, {-1, -1}, {-1, 0}, {0, +1}, {0, -1}}};

// One row of the king's castling table: where a king of this colour and orientation stands
// and the files it castles to toward a rook on file a and on file h.
struct CastlingRow {
    int kingFile = -1;
    int color = -1;
    bool onTopSide = false;
    int kingRow = -1;
    int targetFileA = -1;
    int targetFileH = -1;
};

// The first two rows are the ordinary board (White at the bottom), the last two the board
// turned by half a turn, where the kings stand on file d.
constexpr std::array<CastlingRow, 4> kCastlingTable = {{
    {4, 0, false, 7, 2, 6},
    {4, 1, true, 0, 2, 6},
    {3, 0, true, 0, 1, 5},
    {3, 1, false, 7, 1, 5},
}};

}  // namespace

ChessKing::ChessKing(int square, int color, const std::string& prefix, WowChessStrategy* strategy,
                     const std::string& clientType)
    : ChessPiece(square, pieceName(prefix, square), color, 10, strategy, clientType) {
    initMoveState(square, 10, color, clientType);
    castlingAllowed = true;
    label = pieceName(prefix, square);
}

ChessKing::~ChessKing() { clearMoveState(); }

int ChessKing::findFreeStep(bool stopAfterOne, bool commit) {
    static DirectionOrder order(9);
    previousSquare = currentSquare;
    const int step = firstEmptyStep(*this, kNeighbours, order);
    if (step >= 0 && !stopAfterOne) {
        castlingAllowed = false;  // the king walks away and searches again
    }
    return finishFreeStep(*this, step, stopAfterOne, commit);
}

void ChessKing::setValue(int newValue) {
    pieceValue = newValue;
    value = newValue;
}

int ChessKing::findBestCapture(int mode) {
    static DirectionOrder order(9);
    previousSquare = currentSquare;
    const int best = bestStepCapture(*this, kNeighbours, order, leastCaptureValue(*this, mode));
    if (best >= 0 && captureNotifies(mode)) {
        castlingAllowed = false;
    }
    return finishCapture(*this, best, mode);
}

SquareList ChessKing::targetsWithGain(int mode) {
    static DirectionOrder order(9);
    previousSquare = currentSquare;
    SquareList result = stepTargets(*this, kNeighbours, order, mode == 1 || mode == 2);
    std::sort(result.begin(), result.end());
    return result;
}

SquareList ChessKing::reachableTarget(int target) {
    if (!isOnBoard(currentSquare) || !isOnBoard(target) || target == currentSquare) {
        return {};
    }
    const int df = std::abs(target / 10 - currentSquare / 10);
    const int dr = std::abs(target % 10 - currentSquare % 10);
    if (df <= 1 && dr <= 1) {
        return {target};
    }
    return {};
}

int ChessKing::castleMove(int rookSquare, bool lookOnly, bool checkPath) {
    if (!isOnBoard(currentSquare) || !isOnBoard(rookSquare) || !seesBoard(*this)) {
        return -1;
    }
    const int kingFile = currentSquare / 10;
    const int row = currentSquare % 10;
    if (rookSquare % 10 != row || row != (onTopSide ? 0 : 7)) {
        return -1;
    }
    const CastlingRow* match = nullptr;
    for (const CastlingRow& entry : kCastlingTable) {
        if (entry.kingFile == kingFile && entry.color == pieceColor &&
            entry.onTopSide == onTopSide && entry.kingRow == row) {
            match = &entry;
            break;
        }
    }
    if (match == nullptr) {
        return -1;
    }
    const int rookFile = rookSquare / 10;
    if (rookFile != 0 && rookFile != 7) {
        return -1;
    }
    // A king that has castled or walked by its own searches, or whose side lost the right,
    // does not castle; neither does it toward a square without its own rook, or toward a rook
    // that lost its right. The legal-move list still filters castling through or into check.
    if (!castlingAllowed) {
        return -1;
    }
    const ChessPiece* rook = occupantOf(rookSquare);
    if (dynamic_cast<const ChessRook*>(rook) == nullptr || rook->color != pieceColor ||
        !rook->castlingAllowed) {
        return -1;
    }
    if (checkPath) {
        const int step = rookFile > kingFile ? 1 : -1;
        for (int file = kingFile + step; file != rookFile; file += step) {
            const int between = makeSquare(file, row);
            if (between < 0 || occupantOf(between) != nullptr) {
                return -1;
            }
        }
    }
    const int target = (rookFile == 0 ? match->targetFileA : match->targetFileH) * 10 + row;
    if (!lookOnly) {
        onMoved(currentSquare, target, false);
        castlingAllowed = false;
        currentSquare = target;
        square = target;
    }
    return target;
}

bool ChessKing::isCastlingPiece() const { return true; }

SquareList ChessKing::freeTargets() {
    static DirectionOrder order(9);
    return emptyStepTargets(*this, kNeighbours, order);
}

std::string ChessKing::typeName() const { return "com.brenod.quillmarch.ChessKing"; }

int ChessKing::enPassantTarget(const std::string&) { return -1; }

bool isKing(const ChessPiece* piece) { return dynamic_cast<const ChessKing*>(piece) != nullptr; }

ChessPiece* firstKingOf(const std::vector<ChessPiece*>& pieces) {
    const auto it = std::find_if(pieces.begin(), pieces.end(), isKing);
    return it == pieces.end() ? nullptr : *it;
}

}  // namespace com::brenod::quillmarch
