#pragma once

#include <string>
#include <vector>

namespace com::brenod::quillmarch {

class WowChessStrategy;

// One legal move of a side: the moving piece's from and to squares, with what else the move
// does. A castling is the king's move plus the rook's; an en-passant capture takes the pawn on
// capturedSquare, not on the landing square; a promotion is listed once, without a piece (its
// text is the queen's promotion; the rook's, bishop's and knight's add their letter).
struct LegalMove {
    int from = -1;
    int to = -1;
    bool isCastling = false;
    int rookFrom = -1;  // castling only
    int rookTo = -1;    // castling only
    bool isEnPassant = false;
    int capturedSquare = -1;  // the square of the piece taken, -1 for none
    bool isPromotion = false;
};

// The legal moves of the side of `color` (0 white, 1 black) on the strategy's current board,
// for the front end's last check before it sends a move. Every step, capture, double step, en
// passant and castling the side's pieces offer by their own searches is kept only when the
// side's king is not attacked afterwards; each trial is made on the live pieces and undone.
//
// lastMoveText is the previous move as a coordinate text ("d7d5"); a pawn may take en passant
// only right after an enemy pawn's double step named there. Any other text allows no en passant.
//
// Castling needs the king and the rook on their start squares, neither having moved in the game
// or on a trial still on the board (isUnmovedCastlingPiece in board/castling_rules.h), and the
// side not castled yet (whiteCastled / blackCastled). The king may not be in check and may not
// pass over or land on an attacked square, and the squares between king and rook must be empty.
//
// Attacks are the pieces' move geometry with a clear path (reachableTarget); a pawn attacks the
// two squares diagonally ahead in the direction it moves. Bishops, rooks and queens update
// their reach scratch fields (scanCount, lastScannedSquare) as in any reach test.
std::vector<LegalMove> legalMoves(WowChessStrategy& strategy, int color,
                                  const std::string& lastMoveText);

// The move of the list that goes from `from` to `to`, or null when the list has none.
const LegalMove* findLegalMove(const std::vector<LegalMove>& legal, int from, int to);

// The move as the engine sends it: from and to square ("e2e4"; a castling as the king's move,
// "e1g1").
std::string legalMoveText(const LegalMove& move);

// True when a piece of the side of `color` attacks the square on the strategy's current board.
bool isSquareAttacked(WowChessStrategy& strategy, int square, int color);

// How the side of `color` stands when it is to move, lastMoveText as for legalMoves: mated (no
// legal move, its king attacked), stalemated (no legal move, its king not attacked), or playing
// on (it has a legal move, or it has no king on the board to be mated or stalemated).
enum class SideEnd { PlaysOn, Mated, Stalemated };
SideEnd sideEnd(WowChessStrategy& strategy, int color, const std::string& lastMoveText);

// The material of the side of `color` on the strategy's current board: pawn 1, knight 3,
// bishop 3, rook 5, queen 9 for every piece on a square; kings are left out.
int sideMaterial(WowChessStrategy& strategy, int color);

}  // namespace com::brenod::quillmarch
