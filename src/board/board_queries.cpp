// Small questions the heuristics, the move chooser and the plans ask of the strategy about its
// board, its game record and its square snapshot.

#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/numbers.h"
#include "board/side_order.h"
#include "board/strategy.h"
#include "board/text_utils.h"

namespace com::brenod::quillmarch {

namespace {

// One piece's letter and square: "K"/"k" for a king of the first/second list whatever its
// colour, otherwise the first character of its name (nothing for an empty name).
void appendKeyOf(std::string& key, const ChessPiece* piece, char kingLetter) {
    if (dynamic_cast<const ChessKing*>(piece) != nullptr) {
        key += kingLetter;
    } else if (!piece->name.empty()) {
        key += piece->name.front();
    }
    key += std::to_string(piece->square);
}

// The snapshot text of a piece: its square in decimal directly followed by its name.
std::string snapshotText(const ChessPiece* piece) {
    return std::to_string(piece->square) + piece->name;
}

// Reads a snapshot text back: the leading number (a minus sign, then digits) is the square and
// the rest the piece's name. False for a text that is too short or does not start with a number.
bool readSnapshotText(const std::string& text, int& square, std::string& pieceName) {
    if (text.size() < 2) {
        return false;
    }
    std::size_t end = text[0] == '-' ? 1 : 0;
    const std::size_t digitsStart = end;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) != 0) {
        ++end;
    }
    if (end == digitsStart) {
        return false;
    }
    square = textToInt(text.substr(0, end));
    pieceName = text.substr(end);
    return true;
}

}  // namespace

std::string WowChessStrategy::positionKey(const PieceList& firstList,
                                          const PieceList& secondList) const {
    std::string key;
    for (const ChessPiece* piece : firstList) {
        if (piece != nullptr) {
            appendKeyOf(key, piece, 'K');
        }
    }
    for (const ChessPiece* piece : secondList) {
        if (piece != nullptr) {
            appendKeyOf(key, piece, 'k');
        }
    }
    return key;
}

BoardRecord WowChessStrategy::orientedBoard(bool engineIsWhite, bool fallbackSwap,
                                            const std::string& gameName) {
    BoardRecord oriented;  // unnamed: it views the pieces and owns none of them
    BoardRecord* current = currentBoard();
    if (current == nullptr) {
        return oriented;
    }
    const auto mode = gameModes.find(gameName);
    bool flag = fallbackSwap;
    if (mode != gameModes.end() && mode->second == 1) {
        flag = engineIsWhite;
        current->oriented = 1;
    }
    if (sidesSwapped(*current, flag)) {
        oriented.firstSidePieces = current->secondSidePieces;
        oriented.secondSidePieces = current->firstSidePieces;
    } else {
        oriented.firstSidePieces = current->firstSidePieces;
        oriented.secondSidePieces = current->secondSidePieces;
    }
    return oriented;
}

std::int64_t WowChessStrategy::scanCountSum(const BoardRecord& board) const {
    const PieceList second = board.secondSidePieces;
    const PieceList first = board.firstSidePieces;
    std::int64_t sum = 0;
    for (const PieceList* list : {&second, &first}) {
        for (const ChessPiece* piece : *list) {
            if (piece != nullptr) {
                sum += piece->getScanCount();
            }
        }
    }
    return sum;
}

ChessPiece* WowChessStrategy::runawayPawn() const {
    return pieceAt(searchContext.runawayPawnSquare);
}

std::vector<int> WowChessStrategy::orderedTargets(ChessPiece* piece, const PieceList& ownSide,
                                                  const PieceList& ownDefenders,
                                                  const PieceList& enemySide,
                                                  const PieceList& enemyAttackers,
                                                  const std::string& gameName) {
    std::vector<int> ordered;
    if (piece == nullptr) {
        return ordered;
    }
    orderBySafety(ordered, piece, ownSide, ownDefenders, enemySide, enemyAttackers, gameName,
                  piece->freeTargets());
    return ordered;
}

std::string WowChessStrategy::lastMove() const {
    // The decision steps' records of a search are not moves of the game.
    const std::size_t played = gameRecord.gameMoveCount();
    return played == 0 ? std::string() : gameRecord.moveHistory[played - 1];
}

std::string WowChessStrategy::enPassantMove() const {
    return gameRecord.gameMoveCount() == 0 ? gameRecord.fenDoubleStep : lastMove();
}

std::vector<std::string> WowChessStrategy::split(const std::string& text,
                                                 const std::string& separator) const {
    return splitText(text, separator);
}

void WowChessStrategy::snapshotPieceSquares(const PieceList& ownList,
                                            const PieceList& enemyList) {
    ownPieceSquares.clear();
    enemyPieceSquares.clear();
    // Each text goes to the front, so each list ends in the reverse order of its pieces.
    for (const ChessPiece* piece : ownList) {
        if (piece != nullptr) {
            ownPieceSquares.insert(ownPieceSquares.begin(), snapshotText(piece));
        }
    }
    for (const ChessPiece* piece : enemyList) {
        if (piece != nullptr) {
            enemyPieceSquares.insert(enemyPieceSquares.begin(), snapshotText(piece));
        }
    }
}

void WowChessStrategy::restoreSnapshotSquares(const PieceList& ownList,
                                              const PieceList& enemyList) {
    // The texts of both snapshot lists, own first; a piece takes the square of the first text
    // carrying its name. Pieces the look-ahead flagged as captured, and pieces without a text,
    // stay where they are.
    std::vector<std::string> texts = ownPieceSquares;
    texts.insert(texts.end(), enemyPieceSquares.begin(), enemyPieceSquares.end());
    for (const PieceList* list : {&ownList, &enemyList}) {
        for (ChessPiece* piece : *list) {
            if (piece == nullptr || piece->captured) {
                continue;
            }
            for (const std::string& text : texts) {
                int square = -1;
                std::string pieceName;
                if (readSnapshotText(text, square, pieceName) && pieceName == piece->name) {
                    piece->placeOn(square);
                    break;
                }
            }
        }
    }
}

}  // namespace com::brenod::quillmarch
