// "translate": a game in short algebraic notation, played from the start position, written
// as from-square and to-square texts.

#include <algorithm>
#include <cctype>
#include <memory>

#include "board/chess_king.h"
#include "board/chess_pawn.h"
#include "board/chess_rook.h"
#include "board/legal_moves.h"
#include "board/notation.h"
#include "board/strategy.h"
#include "uci/uci_move.h"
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

// The coordinate text of the token when the piece can make it by its own move geometry, or ""
// when it cannot.
std::string candidateText(const std::string& token, MoveTextKind kind, ChessPiece* piece,
                          const std::string& lastMove) {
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
            const bool enPassant =
                !lastMove.empty() && target >= 0 && piece->enPassantTarget(lastMove) == target;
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
        case PIECE_RANK_CAPTURE:
            if (letterMatches && rowOfSquare(piece->square) == rowOfDigit(token[1]) &&
                holdsSquare(piece->targetsWithGain(1), squareAt(token, 3))) {
                return from + token.substr(2);
            }
            break;
        default:
            return "";
    }
    return "";
}

// The coordinate text of one token for the side's candidates, or "" when no candidate can
// make it. When several pieces reach the target (one of them pinned, say), the first whose move
// is legal is taken; when none is, the first that reaches it.
std::string translateToken(const std::string& token, const PieceList& candidates,
                           WowChessStrategy& board, int color) {
    const MoveTextKind kind = classifyMoveText(token);
    const std::string lastMove = board.enPassantMove();
    std::string firstMatch;
    std::vector<LegalMove> legal;
    bool legalKnown = false;
    for (ChessPiece* piece : candidates) {
        if (piece == nullptr || piece->square < 0) {
            continue;
        }
        const std::string text = candidateText(token, kind, piece, lastMove);
        if (text.empty()) {
            continue;
        }
        if (!legalKnown) {
            legal = legalMoves(board, color, lastMove);
            legalKnown = true;
        }
        if (findLegalMove(legal, squareFromMoveText(text, true), squareFromMoveText(text, false)) !=
            nullptr) {
            return text;
        }
        if (firstMatch.empty()) {
            firstMatch = text;
        }
    }
    return firstMatch;
}

// A token as short algebraic notation writes it, read into its move and its promotion piece.
struct SanToken {
    std::string move;       // the check, mate and annotation marks and the promotion dropped
    char promotion = '\0';  // 'q', 'r', 'b' or 'n' for a promotion written out, else '\0'
};

// Drops "+", "#", "!" and "?" and splits off a promotion written "e8=Q", "e8Q" or "e7e8q".
SanToken readSanToken(const std::string& token) {
    SanToken result;
    for (const char c : token) {
        if (c != '+' && c != '#' && c != '!' && c != '?') {
            result.move += c;
        }
    }
    std::string& move = result.move;
    const std::size_t size = move.size();
    if (size < 3) {
        return result;
    }
    const char piece = static_cast<char>(std::tolower(static_cast<unsigned char>(move[size - 1])));
    const char before = move[size - 2];
    if (std::string("qrbn").find(piece) == std::string::npos ||
        (before != '=' && before != '1' && before != '8')) {
        return result;
    }
    result.promotion = piece;
    move.erase(before == '=' ? size - 2 : size - 1);
    return result;
}

}  // namespace

std::string UCIServer::translateMoves(const std::string& movesText, const std::string& gameName,
                                      bool orientation, std::string* unreadToken) {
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
        // A token that cannot be read, translated or played ends the translation: the answer
        // holds what was done up to it, nothing is played twice, and the caller learns which
        // token it was.
        const auto stop = [&]() {
            if (unreadToken != nullptr) {
                *unreadToken = token;
            }
        };
        const PieceList candidates = white ? record->secondSidePieces : record->firstSidePieces;
        const SanToken san = readSanToken(token);
        const MoveTextKind kind = classifyMoveText(san.move);
        std::string result;
        if (kind == COORDINATE_MOVE && san.move.find("O-O") != std::string::npos) {
            // The marks are gone, so "O-O+" castles king side like "O-O".
            if (san.promotion != '\0') {
                stop();
                break;
            }
            const bool kingSide = san.move == "O-O";
            result = white ? (kingSide ? "e1g1" : "e1c1") : (kingSide ? "e8g8" : "e8c8");
        } else if (kind == COORDINATE_MOVE) {
            result = san.move;
        } else {
            result = translateToken(san.move, candidates, board, color);
        }
        if (result.empty()) {
            stop();
            break;
        }
        const int from = squareFromMoveText(result, true);
        const int to = squareFromMoveText(result, false);
        ChessPiece* mover = board.pieceAt(from);
        if (mover == nullptr || mover->color != color || to < 0) {
            stop();
            break;
        }
        // A promotion piece belongs to a pawn's step onto the last row, and nothing else.
        const bool reachesLastRow = dynamic_cast<ChessPawn*>(mover) != nullptr &&
                                    (rowOfSquare(to) == 0 || rowOfSquare(to) == 7);
        if (san.promotion != '\0' && !reachesLastRow) {
            stop();
            break;
        }
        if (isCastlingText(result) && dynamic_cast<ChessKing*>(mover) != nullptr) {
            int squares[4] = {-1, -1, -1, -1};
            castlingSquares(squares, result, static_cast<int>(i));
            if (dynamic_cast<ChessRook*>(board.pieceAt(squares[2])) == nullptr ||
                board.pieceAt(squares[2])->color != color) {
                stop();
                break;
            }
            output.push_back(result);
            board.makeMove(squares[0], squares[1], gameName, "", false, "", true);
            board.makeMove(squares[2], squares[3], gameName, "", false, "", true);
        } else {
            // The coordinate text of a promotion ends with its piece letter, as the protocol
            // writes it; the board gets that piece (a queen unless another is named).
            const std::string plain = result.substr(0, isCaptureText(result) ? 5 : 4);
            output.push_back(san.promotion != '\0' ? plain + san.promotion : result);
            board.makeMove(from, to, gameName, "", false, "", true);
            if (san.promotion != '\0' && san.promotion != 'q') {
                replacePromotedQueen(board, to, san.promotion, gameName);
            }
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
