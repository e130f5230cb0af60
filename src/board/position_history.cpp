#include "board/position_history.h"

#include <cctype>
#include <cstdlib>
#include <utility>

#include "board/board_record.h"
#include "board/castling_rules.h"
#include "board/chess_bishop.h"
#include "board/chess_king.h"
#include "board/chess_knight.h"
#include "board/chess_pawn.h"
#include "board/chess_piece.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"
#include "board/legal_moves.h"
#include "board/notation.h"
#include "board/square.h"
#include "board/strategy.h"

namespace com::brenod::quillmarch {

namespace {

constexpr int kBoardSquares = 64;
constexpr char kEmptySquare = '.';
constexpr char kNoRight = '-';
constexpr const char* kNoEnPassant = "-";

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

bool isInPlay(const ChessPiece* piece) { return piece != nullptr && isOnBoard(piece->square); }

bool isPawnOf(const ChessPiece* piece, int color) {
    return dynamic_cast<const ChessPawn*>(piece) != nullptr && piece->color == color;
}

void appendPlacement(std::string& key, const PieceList& pieces) {
    const std::size_t start = key.size();
    key.append(kBoardSquares, kEmptySquare);
    for (const ChessPiece* piece : pieces) {
        if (!isInPlay(piece)) {
            continue;
        }
        const std::size_t index = start + piece->square / 10 * 8 + piece->square % 10;
        if (key[index] != kEmptySquare) {
            continue;
        }
        const char letter = kindLetter(piece);
        key[index] = piece->color == 0
                         ? letter
                         : static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
}

// The two castling characters of the side of `color`: its rook on file a, then on file h.
void appendCastlingRights(std::string& key, WowChessStrategy& strategy, const PieceList& pieces,
                          int color) {
    char rights[2] = {kNoRight, kNoRight};
    const bool castled = color == 0 ? strategy.whiteCastled : strategy.blackCastled;
    ChessPiece* king = nullptr;
    if (!castled) {
        for (ChessPiece* piece : pieces) {
            if (isInPlay(piece) && piece->color == color && isKing(piece)) {
                king = piece;
                break;
            }
        }
    }
    if (king != nullptr && isUnmovedCastlingPiece(*king)) {
        for (const ChessPiece* rook : pieces) {
            if (!isInPlay(rook) || rook->color != color ||
                dynamic_cast<const ChessRook*>(rook) == nullptr || !isUnmovedCastlingPiece(*rook) ||
                rook->square % 10 != king->square % 10) {
                continue;
            }
            // The king's own rule: its home square, a rook of its side with the right on file a
            // or h of its row. The path is not checked: pieces between them block a castling
            // for now, they do not take the right away.
            if (king->castleMove(rook->square, true, false) < 0) {
                continue;
            }
            const bool fileA = rook->square / 10 == 0;
            rights[fileA ? 0 : 1] = fileA ? 'A' : 'H';
        }
    }
    for (const char right : rights) {
        key += color == 0 || right == kNoRight
                   ? right
                   : static_cast<char>(std::tolower(static_cast<unsigned char>(right)));
    }
}

// The landing square of a legal en-passant capture of the side to move after lastMoveText, or
// "-". Only a double step beside a pawn of the side to move can allow one; the legal-move list,
// which knows pins and checks, is asked only then.
std::string enPassantSquare(WowChessStrategy& strategy, int sideToMove,
                            const std::string& lastMoveText) {
    const auto last = coordinateMoveSquares(lastMoveText);
    if (!last) {
        return kNoEnPassant;
    }
    const auto [from, to] = *last;
    if (from / 10 != to / 10 || std::abs(from % 10 - to % 10) != 2 ||
        !isPawnOf(strategy.pieceAt(to), 1 - sideToMove)) {
        return kNoEnPassant;
    }
    const int file = to / 10;
    const int row = to % 10;
    const int left = makeSquare(file - 1, row);
    const int right = makeSquare(file + 1, row);
    if (!(left >= 0 && isPawnOf(strategy.pieceAt(left), sideToMove)) &&
        !(right >= 0 && isPawnOf(strategy.pieceAt(right), sideToMove))) {
        return kNoEnPassant;
    }
    for (const LegalMove& move : legalMoves(strategy, sideToMove, lastMoveText)) {
        if (move.isEnPassant) {
            return squareToText(move.to);
        }
    }
    return kNoEnPassant;
}

}  // namespace

std::string positionKey(WowChessStrategy& strategy, int sideToMove,
                        const std::string& lastMoveText) {
    const BoardRecord* board = strategy.currentBoard();
    if (board == nullptr) {
        return {};
    }
    const PieceList& pieces = board->allPieces;
    std::string key;
    key.reserve(kBoardSquares + 7);
    appendPlacement(key, pieces);
    key += sideToMove == 0 ? 'w' : 'b';
    appendCastlingRights(key, strategy, pieces, 0);
    appendCastlingRights(key, strategy, pieces, 1);
    key += enPassantSquare(strategy, sideToMove, lastMoveText);
    return key;
}

void recordPosition(WowChessStrategy& strategy, int sideToMove, const std::string& lastMoveText) {
    std::string key = positionKey(strategy, sideToMove, lastMoveText);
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
