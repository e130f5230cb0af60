#include "board/position_history.h"

#include <cctype>
#include <utility>

#include "board/board_record.h"
#include "board/chess_bishop.h"
#include "board/chess_king.h"
#include "board/chess_knight.h"
#include "board/chess_pawn.h"
#include "board/chess_piece.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"
#include "board/square.h"
#include "board/strategy.h"

namespace com::brenod::quillmarch {

namespace {

constexpr int kBoardSquares = 64;
constexpr char kEmptySquare = '.';

// The white letter of the piece's kind; '?' for a piece of no known class.
char kindLetter(const ChessPiece* piece) {
    if (dynamic_cast<const ChessPawn*>(piece) != nullptr) {
        return 'P';
    }
    if (dynamic_cast<const ChessKnight*>(piece) != nullptr) {
        return 'N';
    }
    if (dynamic_cast<const ChessBishop*>(piece) != nullptr) {
        return 'B';
    }
    if (dynamic_cast<const ChessRook*>(piece) != nullptr) {
        return 'R';
    }
    if (dynamic_cast<const ChessQueen*>(piece) != nullptr) {
        return 'Q';
    }
    if (dynamic_cast<const ChessKing*>(piece) != nullptr) {
        return 'K';
    }
    return '?';
}

}  // namespace

std::string positionKey(WowChessStrategy& strategy, int sideToMove) {
    const BoardRecord* board = strategy.currentBoard();
    if (board == nullptr) {
        return {};
    }
    std::string key(kBoardSquares + 1, kEmptySquare);
    for (const ChessPiece* piece : board->allPieces) {
        if (piece == nullptr || !isOnBoard(piece->square)) {
            continue;
        }
        const int index = piece->square / 10 * 8 + piece->square % 10;
        if (key[index] != kEmptySquare) {
            continue;
        }
        const char letter = kindLetter(piece);
        key[index] = piece->color == 0
                         ? letter
                         : static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    key[kBoardSquares] = sideToMove == 0 ? 'w' : 'b';
    return key;
}

void recordPosition(WowChessStrategy& strategy, int sideToMove) {
    std::string key = positionKey(strategy, sideToMove);
    if (key.empty()) {
        return;
    }
    GameRecord& record = strategy.gameRecord;
    if (++record.positionCounts[std::move(key)] >= 2) {
        record.positionRepeated = true;
    }
}

int positionOccurrences(const WowChessStrategy& strategy, const std::string& key) {
    const auto found = strategy.gameRecord.positionCounts.find(key);
    return found == strategy.gameRecord.positionCounts.end() ? 0 : found->second;
}

bool anyPositionRepeated(const WowChessStrategy& strategy) {
    return strategy.gameRecord.positionRepeated;
}

}  // namespace com::brenod::quillmarch
