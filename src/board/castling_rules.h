#pragma once

#include <optional>
#include <string>
#include <utility>

namespace com::brenod::quillmarch {

class ChessPiece;
class WowChessStrategy;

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

// The cheap half of "never moved" for a king or rook: it keeps castlingAllowed (a right the
// placement left it and no castling has used) and stands on the square it started on.
bool keepsCastlingStart(const ChessPiece& piece);

// A king or rook that may still castle: keepsCastlingStart, and no move of the game record's
// history starts or ends on its square, so it has neither left the square and come back nor
// taken the place of a piece captured there. The squares the history's moves touched are kept
// in the game record (GameRecord::touchedSquares) and counted on only for the moves recorded
// since the last question, so a replay that asks after every move walks the history once.
bool isUnmovedCastlingPiece(const WowChessStrategy& strategy, const ChessPiece& piece);

}  // namespace com::brenod::quillmarch
