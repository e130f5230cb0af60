#pragma once

#include <string>

#include "board/board_record.h"

namespace com::brenod::quillmarch {

class ChessPiece;
class WowChessStrategy;

// Two tests about a piece under attack. Both play their trial moves on the live pieces through
// a TrialMoveGuard and leave every piece on its square; only the exchange scratch fields change.
// Safety is judged by exchangeOnSquare with the deeper flag set and the piece as the victim: the
// piece is safe where no attacker is credited or the credited gain is below 0, and attacked with
// profit where the credited gain is above 0.

// True when the piece cannot be saved: (with checkNow) it is attacked with profit now, none of
// its free squares is safe, and no other piece of its side makes it safe by a free move on which
// that piece is safe itself. Every exchangeOnSquare call uses the four lists in this order:
// the piece's side (descending), its defenders (ascending), the other side (descending) and its
// attackers (ascending). A null piece or a piece off the board gives false.
bool isPieceSafeAfterReplies(ChessPiece* piece, const PieceList& pieceSide,
                             const PieceList& defenders, const PieceList& otherSide,
                             const PieceList& attackers, bool checkNow);

// True when some own piece has a quiet move (a free square, never a capture) that wins the
// target piece of the other side: after it the other side wins nothing, the target cannot be
// saved (isPieceSafeAfterReplies), cannot capture anything itself, is won with a gain of 1 or
// more, and no reply of its side (a free move or standing still, the target included) turns
// that exchange unprofitable. It does not tell which move.
bool findQuietSafeMove(WowChessStrategy& strategy, ChessPiece* target, const PieceList& ownPieces,
                       const PieceList& ownPiecesAscending, const PieceList& otherPieces,
                       const PieceList& otherPiecesAscending, const std::string& gameName);

}  // namespace com::brenod::quillmarch
