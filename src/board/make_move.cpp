// Making real moves on the current board and writing the game record.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "board/chess_king.h"
#include "board/chess_pawn.h"
#include "board/chess_piece.h"
#include "board/chess_rook.h"
#include "board/constants.h"
#include "board/log.h"
#include "board/notation.h"
#include "board/piece_adoption.h"
#include "board/promotion_piece.h"
#include "board/square.h"
#include "board/strategy.h"

namespace com::brenod::quillmarch {

namespace {

int fileOf(int square) { return square / 10; }
int rowOf(int square) { return square % 10; }

// A move makeMove refuses is written to the default log and changes nothing.
void reportIgnoredMove(int from, int to, const std::string& reason) {
    writeLog("makeMove ignored " + squareToText(from) + squareToText(to) + ": " + reason, "");
}

// The first piece of the list standing on the square, or null.
ChessPiece* pieceOnSquare(const PieceList& list, int square) {
    for (ChessPiece* piece : list) {
        if (piece != nullptr && piece->square == square) {
            return piece;
        }
    }
    return nullptr;
}

// Takes a piece that leaves the board for good out of every list that could still point at it:
// the board's lists and copies, and the strategy's value-ordered lists and analysis list (which
// may hold a piece more than once). Side counts are the caller's business.
void forgetPiece(WowChessStrategy& strategy, BoardRecord& board, const ChessPiece* piece) {
    for (PieceList* list :
         {&board.allPieces, &board.firstSidePieces, &board.secondSidePieces, &board.firstSideCopy,
          &board.secondSideCopy, &board.spareSidePieces, &strategy.ownPieces,
          &strategy.ownPiecesAscending, &strategy.enemyPieces, &strategy.enemyPiecesAscending,
          &strategy.analysedPieces}) {
        std::erase(*list, piece);
    }
}

// A real capture: the victim leaves its side list (and that side's count drops only when the
// list really held it), every other list, and is freed. A real capture never parks a piece on
// -1.
void removeCapturedPiece(WowChessStrategy& strategy, BoardRecord& board, ChessPiece* victim) {
    if (listHolds(board.firstSidePieces, victim)) {
        --board.firstSideCount;
    } else if (listHolds(board.secondSidePieces, victim)) {
        --board.secondSideCount;
    }
    forgetPiece(strategy, board, victim);
    delete victim;
}

// Replaces the pawn that reached its last row by a new queen of its colour on the same square.
// The queen belongs to this strategy from the start, joins the pawn's side list (and its copy)
// and allPieces, and so is owned by the named board record; the pawn is taken out of every
// list and freed. The side count stays as it was: one piece left, one joined.
void promotePawn(WowChessStrategy& strategy, BoardRecord& board, ChessPiece* pawn, int to,
                 bool onFirstSide, const std::string& gameName) {
    std::unique_ptr<ChessPiece> queen =
        makePromotedPiece('q', to, pawn->color, &strategy, gameName);
    queen->setTopSide(pawn->topSide);

    PieceList& side = onFirstSide ? board.firstSidePieces : board.secondSidePieces;
    PieceList& copy = onFirstSide ? board.firstSideCopy : board.secondSideCopy;
    const bool inCopy = listHolds(copy, pawn);
    // Make room first, so that nothing can fail between taking the pawn out and putting the
    // queen in.
    side.reserve(side.size() + 1);
    copy.reserve(copy.size() + 1);
    board.allPieces.reserve(board.allPieces.size() + 1);

    forgetPiece(strategy, board, pawn);
    side.push_back(queen.get());
    if (inCopy) {
        copy.push_back(queen.get());
    }
    board.allPieces.push_back(queen.release());
    delete pawn;
}

}  // namespace

void WowChessStrategy::makeMove(int from, int to, const std::string& gameName,
                                const std::string& note, bool moveFlag,
                                const std::string& spareText, bool record) {
    // The note is not read: no caller passes one, and the record carries the game name.
    (void)note;
    searchContext.spareText = spareText;

    BoardRecord* board = currentBoard();
    if (board == nullptr) {
        reportIgnoredMove(from, to, "no current board");
        return;
    }
    if (!isOnBoard(from) || !isOnBoard(to)) {
        reportIgnoredMove(from, to, "square off the board");
        return;
    }

    // The mover: the second side is searched first, then the first side.
    bool moverOnFirstSide = false;
    ChessPiece* mover = pieceOnSquare(board->secondSidePieces, from);
    if (mover == nullptr) {
        mover = pieceOnSquare(board->firstSidePieces, from);
        moverOnFirstSide = mover != nullptr;
    }
    if (mover == nullptr) {
        reportIgnoredMove(from, to, "no piece on the from square");
        return;
    }

    // Classify the move.
    const bool livePawn = dynamic_cast<ChessPawn*>(mover) != nullptr && !mover->captured;
    const bool diagonalPawnStep = livePawn && fileOf(from) != fileOf(to);
    const bool promotion = livePawn && ((rowOf(from) == 6 && rowOf(to) == 7) ||
                                        (rowOf(from) == 1 && rowOf(to) == 0));
    ChessPiece* target = pieceAt(to);

    // En passant: a diagonal step onto an empty square in the pawn's own direction takes the
    // enemy pawn standing beside the pawn's from square on the target's file. Anything else
    // there (an own piece, a piece that is not a pawn, nothing) leaves the step a plain move.
    bool enPassant = false;
    if (diagonalPawnStep && target == nullptr && std::abs(fileOf(to) - fileOf(from)) == 1) {
        const int forward = moverOnFirstSide ? 1 : -1;
        if (rowOf(to) == rowOf(from) + forward) {
            ChessPiece* beside = pieceAt(to - forward);
            if (dynamic_cast<ChessPawn*>(beside) != nullptr && beside->color != mover->color &&
                !beside->captured) {
                target = beside;
                enPassant = true;
            }
        }
    }

    if (target != nullptr && !enPassant && target->color == mover->color) {
        reportIgnoredMove(from, to, "the to square holds a piece of the mover's colour");
        return;
    }
    const bool capture = target != nullptr;

    // The record is written before the board changes. A move of the game made after a search
    // began ends the span of that search's step records: the game's moves go on from here.
    if (record) {
        const std::string text = squareToText(from) + (capture ? "x" : "") + squareToText(to);
        recordMove(text, gameName, gameName, true, true);
        gameRecord.searchRecordsFrom = kNoSearchRecords;
    }
    // A king or rook that moves in the game has lost its castling rights for good, even when
    // it comes back to its square later.
    if (dynamic_cast<ChessKing*>(mover) != nullptr || dynamic_cast<ChessRook*>(mover) != nullptr) {
        mover->castlingAllowed = false;
    }

    if (capture) {
        mover->moveTo(to, true, moveFlag ? 1 : 0, false);
        if (promotion) {
            promotePawn(*this, *board, mover, to, moverOnFirstSide, gameName);
        }
        removeCapturedPiece(*this, *board, target);
    } else {
        // A king's step of exactly two files is a castling; the rook follows in the caller's
        // next call as a plain move.
        if (dynamic_cast<ChessKing*>(mover) != nullptr &&
            std::abs(fileOf(to) - fileOf(from)) == 2) {
            (mover->color == 0 ? whiteCastled : blackCastled) = true;
        }
        mover->moveTo(to, false, moveFlag ? 1 : 0, false);
        if (promotion) {
            promotePawn(*this, *board, mover, to, moverOnFirstSide, gameName);
        }
    }
    setCurrentBoard(gameName, board);
}

std::string WowChessStrategy::recordMove(const std::string& move, const std::string& text,
                                         const std::string& note, bool appendNote, bool force) {
    if (gameRecord.skipNextRecord && !force) {
        gameRecord.skipNextRecord = false;
        return move;
    }
    if (!move.empty() && isMoveText(move)) {
        gameRecord.moveHistory.push_back(move);
        if (appendNote) {
            gameRecord.moveNotes.push_back(note.empty() ? text : note);
        }
        ++gameRecord.moveCount;
    }
    return move;
}

void WowChessStrategy::setSavedMoveHistory(const std::vector<std::string>& history) {
    savedMoveHistory = history;
}

std::vector<std::string> WowChessStrategy::getSavedMoveHistory() const {
    return savedMoveHistory;
}

}  // namespace com::brenod::quillmarch
