#pragma once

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

}  // namespace com::brenod::quillmarch
