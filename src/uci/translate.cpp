// "translate": a game in short algebraic notation, played from the start position, written
// as from-square and to-square texts.

#include <algorithm>
#include <memory>

#include "board/chess_king.h"
#include "board/chess_pawn.h"
#include "board/chess_rook.h"
#include "board/notation.h"
#include "board/strategy.h"
#include "uci/uci_server.h"

namespace com::brenod::quillmarch {

namespace {

// A piece's letter: the first character of its name in upper case ("Nknight..." gives N).
char pieceLetter(const ChessPiece* piece) {
    return piece->name.empty() ? '\0'
                               : static_cast<char>(std::toupper(
                                     static_cast<unsigned char>(piece->name[0])));
}

int fileOfSquare(int square) { return square < 0 ? -1 : square / 10; }
int rowOfSquare(int square) { return square < 0 ? -1 : square % 10; }

// The file of a file letter and the row of a rank digit, read as square texts; -1 when off.
int fileOfLetter(char c) { return fileOfSquare(squareFromMoveText(std::string{c, '1'}, true)); }
int rowOfDigit(char c) { return rowOfSquare(squareFromMoveText(std::string{'a', c}, true)); }

// The square written from `position` on in the token; -1 when the token is too short.
int squareAt(const std::string& token, std::size_t position) {
    return token.size() < position + 2 ? -1 : squareFromMoveText(token.substr(position), true);
}

bool holdsSquare(const SquareList& squares, int square) {
    return std::find(squares.begin(), squares.end(), square) != squares.end();
}

// The coordinate text of one token for the side's candidates, or "" when no candidate can
// make it.
std::string translateToken(const std::string& token, const PieceList& candidates,
                           const std::string& lastMove) {
    const MoveTextKind kind = classifyMoveText(token);
    for (ChessPiece* piece : candidates) {
        if (piece == nullptr || piece->square < 0) {
            continue;
        }
        const std::string from = squareToText(piece->square);
        const bool isPawn = dynamic_cast<ChessPawn*>(piece) != nullptr;
        const bool letterMatches = !token.empty() && pieceLetter(piece) == token[0];
        switch (kind) {
            case SQUARE_ONLY: {
                const int target = squareAt(token, 0);
                if (isPawn && fileOfSquare(piece->square) == fileOfSquare(target) &&
                    holdsSquare(piece->freeTargets(), target)) {
                    return from + token;
                }
                break;
            }
            case FILE_CAPTURE: {
                const int target = squareAt(token, 2);
                const bool enPassant = !lastMove.empty() && target >= 0 &&
                                       piece->enPassantTarget(lastMove) == target;
                if (isPawn && fileOfSquare(piece->square) == fileOfLetter(token[0]) &&
                    (holdsSquare(piece->targetsWithGain(1), target) || enPassant)) {
                    return from + token.substr(1);
                }
                break;
            }
            case PIECE_TO_SQUARE:
                if (letterMatches && holdsSquare(piece->freeTargets(), squareAt(token, 1))) {
                    return from + token.substr(1);
                }
                break;
            case PIECE_CAPTURE:
                if (letterMatches && holdsSquare(piece->targetsWithGain(1), squareAt(token, 2))) {
                    return from + token.substr(1);
                }
                break;
            case PIECE_FILE_TO_SQUARE:
                if (letterMatches && fileOfSquare(piece->square) == fileOfLetter(token[1]) &&
                    holdsSquare(piece->freeTargets(), squareAt(token, 2))) {
                    return from + token.substr(2);
                }
                break;
            case PIECE_FILE_CAPTURE:
                if (letterMatches && fileOfSquare(piece->square) == fileOfLetter(token[1]) &&
                    holdsSquare(piece->targetsWithGain(1), squareAt(token, 3))) {
                    return from + token.substr(2);
                }
                break;
            case PIECE_RANK_TO_SQUARE:
                if (letterMatches && rowOfSquare(piece->square) == rowOfDigit(token[1]) &&
                    holdsSquare(piece->freeTargets(), squareAt(token, 2))) {
                    return from + token.substr(2);
                }
                break;
            default:
                return "";
        }
    }
    return "";
}

}  // namespace

std::string UCIServer::translateMoves(const std::string& movesText, const std::string& gameName,
                                      bool orientation) {
    WowChessStrategy board;
    const std::vector<std::string> tokens = board.split(movesText, " ");
    board.newGame(gameName);
    board.setupStartPosition(gameName, orientation, true);
    board.attachBoard(gameName);

    std::vector<std::string> output;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        const bool white = i % 2 == 0;
        const int color = white ? 0 : 1;
        BoardRecord* record = board.currentBoard();
        if (record == nullptr) {
            break;
        }
        const PieceList candidates = white ? record->secondSidePieces : record->firstSidePieces;
        const MoveTextKind kind = classifyMoveText(token);
        std::string result;
        if (kind == COORDINATE_MOVE && token.find("O-O") != std::string::npos) {
            // A check or mate mark after the castling does not make it a queen-side one.
            const bool kingSide = token.substr(0, token.find_first_of("+#")) == "O-O";
            result = white ? (kingSide ? "e1g1" : "e1c1") : (kingSide ? "e8g8" : "e8c8");
        } else if (kind == COORDINATE_MOVE) {
            result = token;
        } else {
            result = translateToken(token, candidates, board.lastMove());
        }
        // A token that cannot be translated or played ends the translation: the answer holds
        // what was done up to it, and nothing is played twice.
        if (result.empty()) {
            break;
        }
        const int from = squareFromMoveText(result, true);
        const int to = squareFromMoveText(result, false);
        ChessPiece* mover = board.pieceAt(from);
        if (mover == nullptr || mover->color != color || to < 0) {
            break;
        }
        if (isCastlingText(result) && dynamic_cast<ChessKing*>(mover) != nullptr) {
            int squares[4] = {-1, -1, -1, -1};
            castlingSquares(squares, result, static_cast<int>(i));
            if (dynamic_cast<ChessRook*>(board.pieceAt(squares[2])) == nullptr ||
                board.pieceAt(squares[2])->color != color) {
                break;
            }
            output.push_back(result);
            board.makeMove(squares[0], squares[1], gameName, "", false, "", true);
            board.makeMove(squares[2], squares[3], gameName, "", false, "", true);
        } else {
            output.push_back(result);
            board.makeMove(from, to, gameName, "", false, "", true);
        }
        board.attachBoard(gameName);
    }
    std::string joined;
    for (std::size_t i = 0; i < output.size(); ++i) {
        joined += (i > 0 ? " " : "") + output[i];
    }
    return joined;
}

}  // namespace com::brenod::quillmarch
