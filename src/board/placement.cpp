#include <algorithm>
#include <unordered_set>

#include "board/chess_piece.h"
#include "board/strategy.h"

namespace com::brenod::quillmarch {

namespace {

// A side list takes at most this many pieces when a set-up asks for the limit.
constexpr int kSideLimit = 16;

}  // namespace

void WowChessStrategy::addPiece(ChessPiece* piece, bool firstSide, const std::string& name,
                                int /*spare*/, bool limitFlag) {
    if (piece == nullptr) {
        return;
    }
    // 1. The first side is the top side: its pieces start on rows 0 and 1.
    piece->setTopSide(firstSide);

    // 2. The current board, made under the game's name when there is none yet.
    BoardRecord* board = currentBoard();
    if (board == nullptr) {
        boards.erase(std::remove(boards.begin(), boards.end(), nullptr), boards.end());
        board = new BoardRecord(name);
        boards.insert(boards.begin(), board);
    }

    // 3. The game record takes the first name it is given.
    if (gameRecord.name.empty()) {
        gameRecord.name = name;
    }

    // 4. A limited set-up starts a fresh game record, on every call.
    if (limitFlag) {
        gameRecord.moveCount = 0;
        gameRecord.moveHistory.clear();
        gameRecord.searchRecordsFrom = kNoSearchRecords;
        gameRecord.moveNotes.clear();
        gameRecord.positionCounts.clear();
        gameRecord.positionRepeated = false;
        gameRecord.fenDoubleStep.clear();
    }

    // 5. A white piece on the first side marks the board as turned around.
    if (!board->firstSideIsWhite && firstSide && piece->color == 0) {
        board->firstSideIsWhite = true;
        board->firstSideIsWhiteToo = true;
    }

    // 6. The side list, unless it is full under the limit. A refused piece is owned by no
    // side list, so the board never deletes it: it stays the caller's.
    if (firstSide) {
        if (board->firstSideCount < kSideLimit || !limitFlag) {
            board->firstSidePieces.push_back(piece);
            ++board->firstSideCount;
        }
    } else {
        if (board->secondSideCount < kSideLimit || !limitFlag) {
            board->secondSidePieces.push_back(piece);
            ++board->secondSideCount;
        }
    }

    // 7. Every piece is on the board for the occupancy look-ups.
    board->allPieces.push_back(piece);

    // 8. The side lists as this call leaves them.
    board->firstSideCopy = board->firstSidePieces;
    board->secondSideCopy = board->secondSidePieces;

    // 9.
    setCurrentBoard(name, board);
}

ChessPiece* WowChessStrategy::pieceAt(int square) const {
    const BoardRecord* board = currentBoard();
    if (board == nullptr) {
        return nullptr;
    }
    // Linear on purpose: there is no square index, and the first piece added wins when a
    // trial move has put two pieces on one square. Parked pieces answer for -1.
    for (ChessPiece* piece : board->allPieces) {
        if (piece != nullptr && piece->square == square) {
            return piece;
        }
    }
    return nullptr;
}

PieceList WowChessStrategy::firstSidePieces() const {
    const BoardRecord* board = currentBoard();
    return board != nullptr ? board->firstSidePieces : PieceList{};
}

PieceList WowChessStrategy::secondSidePieces() const {
    const BoardRecord* board = currentBoard();
    return board != nullptr ? board->secondSidePieces : PieceList{};
}

BoardRecord* WowChessStrategy::currentBoard() const {
    return boards.empty() ? nullptr : boards.front();
}

std::vector<BoardRecord*> WowChessStrategy::allBoards() const { return boards; }

void WowChessStrategy::attachBoard(const std::string& name) {
    BoardRecord* board = currentBoard();
    if (board == nullptr) {
        return;
    }
    for (ChessPiece* piece : board->allPieces) {
        if (piece != nullptr) {
            piece->setStrategy(this);
        }
    }
    setCurrentBoard(name, board);
}

void WowChessStrategy::setCurrentBoard(const std::string& name, BoardRecord* board) {
    // The records dropped here would be unreachable for good, so they are freed now instead
    // of leaking. A piece the kept board still lists stays with the kept board; the others were
    // reachable through the dropped record only and go with it.
    std::unordered_set<ChessPiece*> kept;
    if (board != nullptr) {
        for (const PieceList* list : {&board->allPieces, &board->firstSidePieces,
                                      &board->secondSidePieces}) {
            kept.insert(list->begin(), list->end());
        }
    }
    std::unordered_set<BoardRecord*> dropped;
    for (BoardRecord* record : boards) {
        if (record != nullptr && record != board) {
            dropped.insert(record);
        }
    }
    boards.clear();
    for (BoardRecord* record : dropped) {
        for (PieceList* side : {&record->firstSidePieces, &record->secondSidePieces}) {
            for (ChessPiece*& piece : *side) {
                if (kept.count(piece) != 0) {
                    piece = nullptr;
                } else if (piece != nullptr) {
                    kept.insert(piece);  // deleted once even when two dropped records list it
                }
            }
        }
        delete record;
    }

    if (board == nullptr) {
        return;
    }
    if (board->name != name) {
        board->name = name;
    }
    boards.push_back(board);
}

}  // namespace com::brenod::quillmarch
