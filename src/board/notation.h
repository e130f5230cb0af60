#pragma once

#include <string>

// Square texts and move texts. A move text is the from and to square ("e2e4"), with an "x"
// between them for a capture ("e2xe4"), or a castling: "O-O", "O-O-O" or the king's move
// "e1g1", "e1c1", "e8g8", "e8c8". Algebraic forms such as "Nf3" are recognised by
// classifyMoveText. All functions here are pure and safe on every thread.

namespace com::brenod::quillmarch {

// The form of a move text found by classifyMoveText.
enum MoveTextKind : int {
    NOT_A_MOVE = -1,
    COORDINATE_MOVE = 0,       // e2e4, e2xe4, O-O
    SQUARE_ONLY = 1,           // e4
    FILE_CAPTURE = 2,          // exd5
    PIECE_TO_SQUARE = 3,       // Nf3
    PIECE_CAPTURE = 4,         // Nxf3
    PIECE_FILE_TO_SQUARE = 5,  // Nbd7
    PIECE_FILE_CAPTURE = 6,    // Nbxd7
    PIECE_RANK_TO_SQUARE = 7,  // N1d2
    PIECE_RANK_CAPTURE = 8,    // N1xd2
};

// The two-character text of a square code: 0 gives "a8", 77 gives "h1". A negative code gives
// '`' followed by 9; a code on row 9 gives rank -1 ("a-1" for 9).
std::string squareToText(int square);

// Fills out with {king from, king to, rook from, rook to} for "O-O" / "O-O-O" (by side, taken
// modulo 2; any other side gives four -1) or for "e1g1", "e1c1", "e8g8", "e8c8" (any side).
// Any other text leaves out unchanged.
void castlingSquares(int (&out)[4], const std::string& text, int side);

// True for a text holding "O-O" and for the four king castling moves.
bool isCastlingText(const std::string& text);

// True for castling texts, coordinate moves and the algebraic forms of classifyMoveText. The
// null move "0000" and texts naming a square off the board are not move texts.
bool isMoveText(const std::string& text);

// The form of a move text; anything after a "+" or "*" is ignored. Every square the text names
// must lie on the board (files a to h, ranks 1 to 8), and the piece forms do not start with a
// digit; anything else is NOT_A_MOVE.
MoveTextKind classifyMoveText(const std::string& text);

// The from square (from true) or to square (from false) of a coordinate move text, or -1 when
// the square is off the board or the text is too short to hold it. A rank character that is
// not a digit throws std::runtime_error("invalid stoi argument").
int squareFromMoveText(const std::string& moveText, bool from);

// True when the text is not empty and holds "x".
bool isCaptureText(const std::string& text);

// The square seen from the other side of the board: "e2" gives "d7", "a8" gives "h1". A text
// holding "SMALL_CASTLING" comes back unchanged. Throws std::runtime_error("invalid string
// position") for a text shorter than two characters, and ("invalid stoi argument") when the
// second character is no digit.
std::string mirrorSquareText(const std::string& squareText);

// A move text seen from the other side of the board: "e2e4" gives "d7d5", "e2xd3" gives
// "d7xe6". Castling texts, "Mate", the empty text and texts with "-" but no "x" come back
// unchanged. Throws as mirrorSquareText for parts it cannot mirror.
std::string mirrorMoveText(const std::string& moveText);

}  // namespace com::brenod::quillmarch
