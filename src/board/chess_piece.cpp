#include "board/chess_piece.h"

#include "board/board_record.h"
#include "board/chess_pawn.h"
#include "board/constants.h"
#include "board/square.h"
#include "board/strategy.h"

namespace com::brenod::quillmarch {

std::string pieceName(const std::string& prefix, int square) {
    return prefix + std::to_string(square);
}

ChessPiece::ChessPiece(int square, const std::string& name, int color, int value,
                       WowChessStrategy* strategy, const std::string& clientType)
    : square(square),
      startSquare(square),
      color(color),
      value(value),
      name(name),
      // Only a square on the board has a row; a piece built off the board (-1) or on a code
      // beyond h1 does not count as starting on the top rows.
      topSide(isOnBoard(square) && square % 10 < 2),
      label(name),
      keptValue(value),
      clientType(clientType),
      strategy(strategy) {}

ChessPiece::~ChessPiece() {
    // A destroyed piece is left recognisable: -99 is no square and no value, so a stale
    // pointer fails the board record's plausibility test instead of being deleted again.
    name.clear();
    label.clear();
    clientType.clear();
    square = -99;
    value = -99;
    exchangeCount = 0;
}

void ChessPiece::initMoveState(int square, int value, int color, const std::string& clientType) {
    currentSquare = square;
    previousSquare = -1;
    pieceValue = value;
    pieceColor = color;
    onTopSide = false;  // setTopSide sets it once the piece joins a side
    castlingAllowed = true;
    ownerClientType = clientType;
    scanCount = 0;
}

void ChessPiece::clearMoveState() {
    ownerClientType.clear();
    currentSquare = -99;
    pieceValue = -99;
}

// The notification operations only keep square in step with a move, and only for a piece
// that belongs to a strategy; the other arguments are part of the interface and unused.
void ChessPiece::onMoved(int /*from*/, int to, bool /*flag*/) {
    if (strategy != nullptr) {
        square = to;
    }
}

void ChessPiece::moveTo(int target, bool notify, int /*extra*/, bool /*enPassant*/) {
    const int from = currentSquare;
    previousSquare = currentSquare;
    currentSquare = target;
    square = target;
    if (notify) {
        notifyMove(from, target, true, -1);
    } else {
        onMoved(from, target, false);
    }
}

void ChessPiece::notifyMove(int /*from*/, int to, bool /*flag*/, int /*enPassantSquare*/) {
    if (strategy != nullptr) {
        square = to;
    }
}

void ChessPiece::notifyMoveSet(int from, int to, int enPassantSquare) {
    notifyMove(from, to, true, enPassantSquare);
}

void ChessPiece::stepTo(int target) {
    const int from = square;
    previousSquare = currentSquare;
    currentSquare = target;
    square = target;
    notifyMove(from, target, true, -1);
}

int ChessPiece::stepToThenFreeStep(int target) {
    const int from = square;
    previousSquare = currentSquare;
    currentSquare = target;
    square = target;
    return findFreeStep(from != 0, target != 0);
}

void ChessPiece::placeOn(int target) {
    // The trial placement of the analyses: previousSquare stays as the last real move left it.
    currentSquare = target;
    square = target;
}

void ChessPiece::onMovedTo(int from, int /*middle*/, int to) { onMoved(from, to, false); }

void ChessPiece::setTopSide(bool flag) {
    onTopSide = flag;
    topSide = flag;
}

bool ChessPiece::isTopSide() const { return onTopSide; }

void ChessPiece::setCurrentSquare(int target) { currentSquare = target; }

std::int64_t ChessPiece::getScanCount() const { return scanCount; }

void ChessPiece::setScanCount(std::int64_t n) { scanCount = n; }

std::string ChessPiece::pieceNameAt(int target) const {
    const ChessPiece* occupant = occupantOf(target);
    return occupant != nullptr ? occupant->label : fieldBlack;
}

void ChessPiece::setSquare(int target) { square = target; }

WowChessStrategy* ChessPiece::getStrategy() const { return strategy; }

void ChessPiece::setStrategy(WowChessStrategy* owner) { strategy = owner; }

void ChessPiece::setBaseTopSide(bool flag) { topSide = flag; }

void ChessPiece::setBaseValue(int newValue) { value = newValue; }

std::string ChessPiece::typeName() const { return "com.brenod.quillmarch.ChessPiece"; }

bool ChessPiece::isBaseTopSide() const { return topSide; }

WowChessStrategy* ChessPiece::getOwner() const { return strategy; }

void ChessPiece::setTagAndSquare(int newTag, int target) {
    tag = newTag;
    square = target;
}

void ChessPiece::setBoardSquare(int target) { square = target; }

void ChessPiece::setValue(int newValue) {
    value = newValue;
    // A pawn remembers its value unless it becomes a queen's (9) by promotion.
    if (newValue != 9 && dynamic_cast<ChessPawn*>(this) != nullptr) {
        keptValue = newValue;
    }
}

bool ChessPiece::isPromotionSquare(int target) const {
    if (!isOnBoard(target)) {
        return false;
    }
    return target % 10 == (topSide ? 7 : 0);
}

bool ChessPiece::isLightSquare(int target) const {
    if (target < 0) {
        return false;
    }
    const int file = target / 10;
    const int row = target % 10;
    return file % 2 == row % 2;
}

std::string ChessPiece::diagonalKey(int target) const {
    if (target < 0) {
        return "i";
    }
    const int file = target / 10;
    const int row = target % 10;
    return std::string(1, static_cast<char>('i' + file - row));
}

ChessPiece* ChessPiece::occupantOf(int target) const {
    // Off the board nothing is an occupant; parked pieces on -1 are not "on" a square.
    if (!isOnBoard(target) || strategy == nullptr) {
        return nullptr;
    }
    const BoardRecord* board = strategy->currentBoard();
    if (board == nullptr) {
        return nullptr;
    }
    for (ChessPiece* piece : board->allPieces) {
        if (piece != nullptr && piece->square == target) {
            return piece;
        }
    }
    return nullptr;
}

int ChessPiece::gainOf(int target) const {
    if (!isOnBoard(target)) {
        return -1;
    }
    const ChessPiece* occupant = occupantOf(target);
    if (occupant == nullptr) {
        return 0;
    }
    if (occupant->color == pieceColor) {
        return -1;
    }
    return occupant->value;
}

bool onBoard(const ChessPiece* piece) { return piece != nullptr && piece->square >= 0; }

}  // namespace com::brenod::quillmarch
