#pragma once

#include <functional>
#include <string>
#include <vector>

namespace com::brenod::quillmarch {

class WowChessStrategy;

// The legal moves of the side of `color` as the protocol writes them ("e2e4", castling as the
// king's move "e1g1"), a promotion once for each piece letter ("e7e8q", "e7e8r", ...).
// lastMoveText is the previous move as a coordinate text, for en passant.
std::vector<std::string> legalUciMoves(WowChessStrategy& strategy, int color,
                                       const std::string& lastMoveText);

// What the replay of the received moves did.
struct ReplayResult {
    std::vector<std::string> replayed;  // the received texts played, in order
    std::string gameMoves;     // the texts joined by ",", a castling's rook move after the king's
    std::string lastMoveText;  // the last move played as a coordinate text ("" for none)
    bool whiteToMove = true;   // the side to move after the replay
    std::string error;         // why the first refused move was refused; "" when all were played
};

// Replays the received moves on the strategy's current board, each only when it is legal for
// the side to move: the text is read as the protocol's move (the engine's capture mark and
// castling texts allowed), checked against the legal-move list and made with makeMove (a
// castling as the king's move and the rook's; a promotion letter r, b or n makes that piece,
// none or q a queen). The first move that cannot be read or is not legal stops the replay; it
// and the moves after it are not played. The pieces are attached to the strategy after every
// move. The game's position history (board/position_history.h) counts the position the replay
// starts from and the position after every move played, each with its side to move and the move
// that led to it, for en passant (for the position set up, WowChessStrategy::enPassantMove: a
// FEN's double step, or none).
ReplayResult replayMoves(WowChessStrategy& strategy, const std::vector<std::string>& moves,
                         bool whiteToMove, const std::string& gameName, bool orientation);

// The search's answer made safe to send. The answer's mate and check marks are dropped and it
// is read as the protocol's move; a promotion gets its letter ("q" when none). When it is not
// one of the legal moves, the replacement is the first legal answer of `fallback` (when given)
// or else the first legal move, and a line about the replacement goes to the default log.
// With no legal move the answer is "0000".
std::string checkedBestMove(const std::string& answer, const std::vector<std::string>& legal,
                            bool whiteSide, bool orientation,
                            const std::function<std::string()>& fallback);

// The quiet-move fallback on the position after a search, for the side of `color` (0 white):
// the piece lists are sorted afresh, as the search may have left its own lists for the other
// side; engineSide is the side flag the search had. Returns a move text in the engine's
// notation, or "" when it finds nothing or fails.
std::string quietFallbackMove(WowChessStrategy& strategy, const std::string& gameName, int color,
                              bool engineSide);

}  // namespace com::brenod::quillmarch
