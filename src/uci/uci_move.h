#pragma once

#include <string>

namespace com::brenod::quillmarch {

class WowChessStrategy;

// The engine's move text in the protocol's coordinate form: the capture mark dropped
// ("e2xe4" gives "e2e4"), a castling text holding "O-O" as the king's move for the side and
// board orientation, anything else unchanged. A text holding "x" too short to cut comes back
// unchanged.
std::string engineMoveToUci(const std::string& moveText, bool whiteSide, bool orientation);

// True for a coordinate move as the protocol writes it: from and to square, optionally
// followed by a promotion letter q, r, b or n ("e2e4", "e7e8n").
bool isUciMoveShape(const std::string& text);

// Replaces the queen that a promotion left on the square by the piece of the promotion letter
// (r, b or n) of the same colour and side. The new piece takes the queen's place in every list
// that held it, so list order and ownership stay as they were; the queen is freed. False when
// no queen stands on the square or the letter is not r, b or n.
bool replacePromotedQueen(WowChessStrategy& strategy, int square, char letter,
                          const std::string& gameName);

}  // namespace com::brenod::quillmarch
