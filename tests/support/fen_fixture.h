#pragma once

#include <memory>
#include <string>

#include "board/strategy.h"

namespace com::brenod::quillmarch {

// Builds a fresh strategy holding the position of a FEN text, set up as the UCI front end sets
// up a placement: newGame("UCI"), game mode 1 for "UCI", each piece built with its class's
// name prefix followed by its square (the constructor appends the square once more) and handed
// to addPiece(piece, firstSide, "UCI", 1, true), then attachBoard("UCI").
//
// Black is the first side (the top side, its pawns moving toward row 7) unless both kings are
// present and the white king comes first in the placement, which is the board turned round.
//
// Only the placement is required; the side, castling, en-passant and move-number fields are
// checked when present. A castling field clears castlingAllowed of a king whose side has no
// right left and of a rook that has no right on its corner (every rook off a corner). The
// pieces keep no en-passant state: tests pass enPassantMoveText(fen) as the last move text.
//
// Throws std::runtime_error("invalid FEN: ...") for a malformed text.
std::unique_ptr<WowChessStrategy> strategyFromFen(const std::string& fen);

// Which side a FEN set-up puts on top (the first side).
enum class FenBoard {
    ByKingOrder,  // as above: turned round when the white king comes first in the placement
    Normal,       // Black on top whatever the placement, as the front end sets up every FEN
};

// As strategyFromFen(fen), with the board chosen explicitly.
std::unique_ptr<WowChessStrategy> strategyFromFen(const std::string& fen, FenBoard board);

// The last move text a FEN's en-passant field stands for: "d6" gives "d7d5", "e3" gives
// "e2e4"; empty when the field is "-" or absent. Throws as strategyFromFen for a bad field.
std::string enPassantMoveText(const std::string& fen);

}  // namespace com::brenod::quillmarch
