#pragma once

#include <cstdint>
#include <string>

#include "board/board_record.h"

namespace com::brenod::quillmarch {

class ChessPiece;
class WowChessStrategy;

// What slideAlongFile found while running a pawn up its file; the caller owns it.
struct FileScanResult {
    std::int32_t attackerSquare = -1;     // piece credited on the last square tried, -1 none
    std::int32_t edgeDistance = -1;       // rows from the last square tried to the edge; -1 cut
    std::int32_t firstEdgeDistance = -1;  // rows from the first square tried to the edge
};

// Slides the piece square by square along its file toward the edge row it heads for and asks
// exchangeOnSquare (victim side: strategy.ownPieces) on every square whether the other side
// wins it there. Cut short when maxBlockers or more pieces of the other colour stand ahead, or,
// unless scanToEdge, when the pawn would be lost on the way. The piece ends on its own square.
// A null piece, a piece off the board or one without a free square leaves -1, -1, -1.
void slideAlongFile(WowChessStrategy& strategy, FileScanResult& out, ChessPiece* piece,
                    const PieceList& defenders, const PieceList& attackerSide,
                    const PieceList& attackers, const std::string& gameName, int maxBlockers,
                    bool scanToEdge);
FileScanResult slideAlongFile(WowChessStrategy& strategy, ChessPiece* piece,
                              const PieceList& defenders, const PieceList& attackerSide,
                              const PieceList& attackers, const std::string& gameName,
                              int maxBlockers, bool scanToEdge);

}  // namespace com::brenod::quillmarch
