#pragma once

#include <optional>
#include <string>
#include <utility>

namespace com::brenod::quillmarch {

class ChessPiece;

// The rook's castling target for a rook standing on rookSquare: the same row, and the file the
// rook lands on when its king castles toward it. pieceColor and onTopSide give the board's
// orientation: with White at the bottom the kings stand on file e and the rooks go to d or f;
// with the board turned the kings stand on file d and the rooks go to c or e. A square on
// another file than a or h, or a colour other than 0 and 1, comes back unchanged; a square
// off the board (row 8 or 9, negative, or beyond file h) gives -1.
// ChessRook's and ChessKnight's castleMove both answer with this rule.
int rookCastleTarget(int rookSquare, int pieceColor, bool onTopSide);

// The castleMove of ChessRook and ChessKnight: rookCastleTarget for the piece's colour and
// orientation, -1 for a piece off the board. Unless lookOnly, a piece standing on rookSquare
// moves onto a real castling target (never onto a square that came back unchanged).
int rookCastleMove(ChessPiece& piece, int rookSquare, bool lookOnly);

// The from and to squares of a coordinate move text ("d7d5", "e4xd5", "e1g1,h1f1": its first
// move), or nothing for any other text.
std::optional<std::pair<int, int>> coordinateMoveSquares(const std::string& text);

// A king or rook that may still castle: it keeps castlingAllowed (a right the placement left it;
// makeMove clears it for a king or rook the game moves, and a castling uses the king's), it
// stands on the square it started on, and no trial move still on the board has moved it (a
// look-ahead line may take it away and back). The moves the decision steps record in the game
// record during a search do not count: they are not played on the board.
bool isUnmovedCastlingPiece(const ChessPiece& piece);

}  // namespace com::brenod::quillmarch
