/*
 * Builds a WowChessStrategy from FEN text for tests. strategyFromFen splits the text into fields
 * and checks the placement and every later field, throwing std::runtime_error on the first fault.
 * It then creates one piece object per placed letter, adds each to a fresh strategy, attaches the
 * board and finally applies the castling field to kings and rooks. Squares are numbered file * 10
 * + row, with row 0 the first rank written in the text, so a8 is 0 and d4 is 34. enPassantMoveText
 * separately turns the en-passant field into the double pawn push that produced it.
 */
#include "support/fen_fixture.h"

#include <sstream>
#include <stdexcept>
#include <vector>

#include "board/chess_bishop.h"
#include "board/chess_king.h"
#include "board/chess_knight.h"
#include "board/chess_pawn.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"
#include "board/constants.h"
#include "board/numbers.h"

namespace com::brenod::quillmarch {

namespace {

// The same game name is passed to the strategy and to every piece made here.
const std::string kGame = "UCI";

[[noreturn]] void fail(const std::string& why) { throw std::runtime_error("invalid FEN: " + why); }

// Splits on any whitespace; one to six fields are accepted, so a text holding only the placement
// passes and the missing fields are simply not checked.
std::vector<std::string> fieldsOf(const std::string& fen) {
    std::istringstream in(fen);
    std::vector<std::string> fields;
    for (std::string field; in >> field;) {
        fields.push_back(field);
    }
    if (fields.empty()) {
        fail("empty text");
    }
    if (fields.size() > 6) {
        fail("more than six fields");
    }
    return fields;
}

struct PlacedPiece {
    char letter = ' ';
    int square = -1;
};

// The pieces of the placement field, in text order; every rank must hold exactly eight squares.
std::vector<PlacedPiece> parsePlacement(const std::string& placement) {
    std::vector<PlacedPiece> pieces;
    // row counts ranks from the top of the text and file counts the squares already filled in the
    // current rank.
    int row = 0;
    int file = 0;
    for (char c : placement) {
        if (c == '/') {
            if (file != 8) {
                fail("rank " + std::to_string(8 - row) + " does not hold eight squares");
            }
            ++row;
            file = 0;
            // A further '/' would open a ninth rank, beyond the board.
            if (row > 7) {
                fail("more than eight ranks");
            }
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
            if (file > 8) {
                fail("rank " + std::to_string(8 - row) + " holds more than eight squares");
            }
        } else if (std::string("pnbrqkPNBRQK").find(c) != std::string::npos) {
            if (file >= 8) {
                fail("rank " + std::to_string(8 - row) + " holds more than eight squares");
            }
            // Example: the P of "3P4" in the fifth rank of the text (row 4, the fourth rank) sits
            // at file 3 and gets square 3 * 10 + 4 = 34.
            pieces.push_back({c, file * 10 + row});
            ++file;
        } else {
            fail(std::string("unexpected character '") + c + "'");
        }
    }
    // Catches texts with fewer than eight ranks or a last rank cut short, which the check at each
    // '/' never sees.
    if (row != 7 || file != 8) {
        fail("the placement does not hold eight full ranks");
    }
    return pieces;
}

void checkSide(const std::string& side) {
    if (side != "w" && side != "b") {
        fail("side to move '" + side + "'");
    }
}

void checkCastling(const std::string& castling) {
    if (castling == "-") {
        return;
    }
    std::string seen;
    for (char c : castling) {
        // Each of K, Q, k and q may appear at most once, in any order; '-' alone means no rights.
        if (std::string("KQkq").find(c) == std::string::npos || seen.find(c) != std::string::npos) {
            fail("castling field '" + castling + "'");
        }
        seen += c;
    }
}

void checkEnPassant(const std::string& field) {
    if (field == "-") {
        return;
    }
    // Only ranks 3 and 6 can be passed over by a double pawn push.
    if (field.size() != 2 || field[0] < 'a' || field[0] > 'h' ||
        (field[1] != '3' && field[1] != '6')) {
        fail("en-passant field '" + field + "'");
    }
}

void checkMoveNumber(const std::string& field) {
    for (char c : field) {
        if (c < '0' || c > '9') {
            fail("move number '" + field + "'");
        }
    }
    textToInt(field);  // throws for a number out of range
}

// All fields but the placement, checked.
void checkOtherFields(const std::vector<std::string>& fields) {
    if (fields.size() > 1) checkSide(fields[1]);
    if (fields.size() > 2) checkCastling(fields[2]);
    if (fields.size() > 3) checkEnPassant(fields[3]);
    for (std::size_t i = 4; i < fields.size(); ++i) checkMoveNumber(fields[i]);
}

ChessPiece* makePiece(char letter, int square, WowChessStrategy* strategy) {
    // Lowercase letters are black and get color 1, uppercase get color 0; each piece's name is its
    // color's constant followed by its square number.
    const int color = (letter >= 'a') ? 1 : 0;
    const bool white = color == 0;
    const std::string at = std::to_string(square);
    switch (letter) {
        case 'P':
        case 'p':
            return new ChessPawn(square, color, (white ? PawnWhite : pawnBlack) + at, strategy,
                                 kGame, square, 1);
        case 'N':
        case 'n':
            return new ChessKnight(square, color, (white ? NknightWhite : nknightBlack) + at,
                                   strategy, kGame);
        case 'B':
        case 'b':
            return new ChessBishop(square, color, (white ? BishopWhite : bishopBlack) + at,
                                   strategy, kGame);
        case 'R':
        case 'r':
            return new ChessRook(square, color, (white ? RookWhite : rookBlack) + at, strategy,
                                 kGame);
        case 'Q':
        case 'q':
            return new ChessQueen(square, color, (white ? QueenWhite : queenBlack) + at, strategy,
                                  kGame);
        // parsePlacement lets only the twelve piece letters through, so this case receives only K
        // or k.
        default:
            return new ChessKing(square, color, (white ? KingWhite : KingBlack) + at, strategy,
                                 kGame);
    }
}

// Clears castlingAllowed of the kings and rooks the castling field leaves without a right.
void applyCastlingRights(const std::vector<std::pair<ChessPiece*, char>>& placed,
                         const std::string& castling, bool whiteOnTop) {
    auto has = [&](char right) { return castling.find(right) != std::string::npos; };
    // Kings get their right when either castling letter of their color is present; pieces other
    // than kings and rooks are left untouched.
    for (const auto& [piece, letter] : placed) {
        const bool white = piece->color == 0;
        if (letter == 'K' || letter == 'k') {
            piece->castlingAllowed = white ? (has('K') || has('Q')) : (has('k') || has('q'));
        } else if (letter == 'R' || letter == 'r') {
            // A side's back row is row 0 on top and row 7 below; its short castling goes
            // toward file h on the ordinary board and toward file a on the turned one.
            const bool onTop = white == whiteOnTop;
            const int backRow = onTop ? 0 : 7;
            const int shortFile = whiteOnTop ? 0 : 7;
            const int longFile = 7 - shortFile;
            const char shortRight = white ? 'K' : 'k';
            const char longRight = white ? 'Q' : 'q';
            const int square = piece->square;
            bool allowed = false;
            // Worked example on the ordinary board: whiteOnTop is false, so a white rook has
            // backRow 7 and shortFile 7; only square 77 (h1) takes K and 7 (a1) takes Q, and a
            // rook anywhere else loses the right.
            if (square == shortFile * 10 + backRow) {
                allowed = has(shortRight);
            } else if (square == longFile * 10 + backRow) {
                allowed = has(longRight);
            }
            piece->castlingAllowed = allowed;
        }
    }
}

}  // namespace

// Uses ByKingOrder, so the side whose king comes first in the text is placed on top.
std::unique_ptr<WowChessStrategy> strategyFromFen(const std::string& fen) {
    return strategyFromFen(fen, FenBoard::ByKingOrder);
}

std::unique_ptr<WowChessStrategy> strategyFromFen(const std::string& fen, FenBoard board) {
    const std::vector<std::string> fields = fieldsOf(fen);
    const std::vector<PlacedPiece> pieces = parsePlacement(fields[0]);
    checkOtherFields(fields);

    const std::size_t whiteKing = fields[0].find('K');
    const std::size_t blackKing = fields[0].find('k');
    // True only when both kings are present and the white K comes before the black k in the text;
    // "K7/8/8/8/8/8/8/7k" puts white on top, and a position lacking either king never does.
    const bool whiteOnTop = board == FenBoard::ByKingOrder && whiteKing != std::string::npos &&
                            blackKing != std::string::npos && whiteKing < blackKing;

    auto strategy = std::make_unique<WowChessStrategy>();
    strategy->newGame(kGame);
    strategy->setGameMode(kGame, 1);
    std::vector<std::pair<ChessPiece*, char>> placed;
    for (const PlacedPiece& p : pieces) {
        ChessPiece* piece = makePiece(p.letter, p.square, strategy.get());
        const bool white = piece->color == 0;
        // The second argument tells addPiece whether the piece's side is the top one.
        strategy->addPiece(piece, white == whiteOnTop, kGame, 1, true);
        placed.emplace_back(piece, p.letter);
    }
    strategy->attachBoard(kGame);
    // Castling rights are set after attachBoard, on the pieces just added; without a third field
    // the pieces keep the castlingAllowed value they were built with.
    if (fields.size() > 2) {
        applyCastlingRights(placed, fields[2], whiteOnTop);
    }
    return strategy;
}

std::string enPassantMoveText(const std::string& fen) {
    const std::vector<std::string> fields = fieldsOf(fen);
    // Fewer than four fields, or '-', yield an empty string; a malformed field throws through
    // checkEnPassant.
    if (fields.size() < 4) {
        return "";
    }
    checkEnPassant(fields[3]);
    if (fields[3] == "-") {
        return "";
    }
    // The pawn passed over the square: from rank 7 to 5 over rank 6, from rank 2 to 4 over 3.
    const char file = fields[3][0];
    const bool overSix = fields[3][1] == '6';
    // Example: "e3" gives "e2e4" and "d6" gives "d7d5".
    return std::string{file, overSix ? '7' : '2', file, overSix ? '5' : '4'};
}

}  // namespace com::brenod::quillmarch
