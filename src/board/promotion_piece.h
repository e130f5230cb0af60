#pragma once

#include <memory>
#include <string>

namespace com::brenod::quillmarch {

class ChessPiece;
class WowChessStrategy;

// The pieces a pawn can become. A move text names a promotion by its squares alone, which makes
// a queen, or with the piece's letter after the to square: "b7b8r" and "d7xc8n" make a rook and
// a knight.

// The promotion letter ('q', 'r', 'b' or 'n') that ends a coordinate move text right after its
// to square ("e7e8r", "d7xc8n"); '\0' for a text without one.
char promotionLetter(const std::string& moveText);

// A new piece of the letter's kind ('q' queen, 'r' rook, 'b' bishop, 'n' knight) and colour on
// the square, named with its class's prefix for the colour; null for any other letter. The
// caller gives it the pawn's side (setTopSide) and an owner. A promoted rook never castles.
std::unique_ptr<ChessPiece> makePromotedPiece(char letter, int square, int color,
                                              WowChessStrategy* strategy,
                                              const std::string& clientType);

}  // namespace com::brenod::quillmarch
