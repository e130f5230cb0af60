// Move texts between the engine's notation and the protocol's, and the promotion piece.

#include "uci/uci_move.h"

#include <memory>

#include "board/chess_queen.h"
#include "board/promotion_piece.h"
#include "board/strategy.h"
#include "uci/uci_server.h"

namespace com::brenod::quillmarch {

std::string engineMoveToUci(const std::string& moveText, bool whiteSide, bool orientation) {
    if (moveText.empty()) {
        return moveText;
    }
    // The capture test runs before the castling test, so a text holding both "x" and "O-O" is cut
    // as a capture.
    if (moveText.find('x') != std::string::npos) {
        // The guard keeps substr(3) in range: "e2xe4" gives "e2" plus "e4", that is "e2e4".
        if (moveText.size() < 3) {
            return moveText;
        }
        return moveText.substr(0, 2) + moveText.substr(3);
    }
    if (moveText.size() >= 3 && moveText.find("O-O") != std::string::npos) {
        // "O-O-O" also contains "O-O", so queen side needs the longer match; a text under five
        // characters cannot hold it.
        const bool queenSide = moveText.size() >= 5 && moveText.find("O-O-O") != std::string::npos;
        if (orientation) {
            if (whiteSide) {
                return queenSide ? "e1c1" : "e1g1";
            }
            return queenSide ? "e8c8" : "e8g8";
        }
        // On the turned board the king starts on the d-file, so king-side castling moves it toward
        // b and queen-side toward f.
        if (whiteSide) {
            return queenSide ? "d1f1" : "d1b1";
        }
        return queenSide ? "d8f8" : "d8b8";
    }
    return moveText;
}

std::string UCIServer::toUciMove(const std::string& moveText, bool whiteSide) const {
    return engineMoveToUci(moveText, whiteSide, boardOrientation);
}

bool isUciMoveShape(const std::string& text) {
    if (text.size() != 4 && text.size() != 5) {
        return false;
    }
    const auto fileOk = [](char c) { return c >= 'a' && c <= 'h'; };
    const auto rankOk = [](char c) { return c >= '1' && c <= '8'; };
    if (!fileOk(text[0]) || !rankOk(text[1]) || !fileOk(text[2]) || !rankOk(text[3])) {
        return false;
    }
    // A fifth character must be a lower-case promotion letter, so "e7e8Q" is rejected.
    return text.size() == 4 || std::string("qrbn").find(text[4]) != std::string::npos;
}

bool replacePromotedQueen(WowChessStrategy& strategy, int square, char letter,
                          const std::string& gameName) {
    ChessPiece* queen = strategy.pieceAt(square);
    BoardRecord* board = strategy.currentBoard();
    // Both checks come before anything is built, so a false return leaves the board untouched.
    if (dynamic_cast<ChessQueen*>(queen) == nullptr || board == nullptr) {
        return false;
    }
    if (letter != 'r' && letter != 'b' && letter != 'n') {
        return false;
    }
    std::unique_ptr<ChessPiece> piece =
        makePromotedPiece(letter, square, queen->color, &strategy, gameName);
    // The new piece copies the queen's colour and the side it plays from.
    piece->setTopSide(queen->topSide);
    // From here on only the raw pointers in the lists below refer to the new piece.
    ChessPiece* replacement = piece.release();
    // Every list that held the queen holds the new piece in its place; the side list that owned
    // the queen now owns the new piece.
    for (PieceList* list :
         {&board->allPieces, &board->firstSidePieces, &board->secondSidePieces,
          &board->firstSideCopy, &board->secondSideCopy, &board->spareSidePieces,
          &strategy.ownPieces, &strategy.ownPiecesAscending, &strategy.enemyPieces,
          &strategy.enemyPiecesAscending, &strategy.analysedPieces}) {
        // The entry is taken by reference, so the replacement is written in place: list order is
        // kept and every duplicate entry is replaced.
        for (ChessPiece*& entry : *list) {
            if (entry == queen) {
                entry = replacement;
            }
        }
    }
    // The queen is freed only after all eleven lists point at the replacement.
    delete queen;
    return true;
}

}  // namespace com::brenod::quillmarch
