#pragma once

#include <string>

#include "board/board_record.h"
#include "board/move_proposal.h"

namespace com::brenod::quillmarch {

class WowChessStrategy;

// The quiet-move fallback, the move choice's last resort. It walks the piece types in the
// strategy's fixed random order (indexOrder(1, 11), shuffled once per strategy) and asks
// pieceMove for a move of each type: first every type in the check pass, then in the capture
// pass, then in the plain pass. Returns the thread's own record (reset on every call), holding
// the first move found, or the fields of the last pieceMove answer with an empty move. With own
// material of 40 or more pawns get 6 of the 10 order values and the queen one; with 39 or less
// pawns get 4, the queen is never moved and the king is not asked in the capture pass.
// A move that ends the game in a draw while the side is ahead (drawsWhileAhead: a stalemate or a
// threefold repetition) counts as no move and the walk goes on; the first such move is kept as
// the draw (DrawRefusal). A move found later stands only when it plays on keeping the lead
// (playsOnKeepingTheLead). Otherwise, and when every move found draws, the first legal move of
// the side that does takes the draw's place, with the draw's weight and the name
// "avoidDrawWhileAhead"; only when no legal move keeps the lead does the draw stand.
MoveProposal* fallbackPieceMove(WowChessStrategy& strategy, const PieceList& ownPieces,
                                const PieceList& ownPiecesAscending, const PieceList& enemyPieces,
                                const PieceList& enemyPiecesAscending, const std::string& gameName,
                                bool side, bool inLookahead);

// One move of a piece of the type named by key ("chessPawn", "chessHorse", "chessBishop",
// "chessTower", "chessQueen", "chessKing") in the pass the flags name:
//   checkPass    a move that passes the full safety review (adds targets in the first sweep)
//   capturePass  the quiet move of any own piece that leaves the opponent the least to capture
//   neither      any move (and then any capture, a pawn's en-passant capture after the game's
//                or the look-ahead line's last move included) that leaves the own king unattacked
// ownFirst / ownSecond are the two own lists (ascending then descending for "chessPawn",
// descending then ascending otherwise), enemy / enemyAscending the opponent's. side is handed
// only to prepareOrPerformMate. Accepted moves weigh 0.0058 to 0.0095 (-5.0 in the look-ahead)
// and are named by the rule that accepted them. Returns the thread's own record; its name keeps
// the previous call's tag until a move is accepted. The board is unchanged afterwards.
MoveProposal* pieceMove(WowChessStrategy& strategy, const std::string& key, bool checkPass,
                        bool capturePass, const PieceList& ownFirst, const PieceList& ownSecond,
                        const PieceList& enemy, const PieceList& enemyAscending,
                        const std::string& gameName, bool side, bool inLookahead);

}  // namespace com::brenod::quillmarch
