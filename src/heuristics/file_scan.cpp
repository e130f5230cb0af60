#include "heuristics/file_scan.h"

#include <cstdlib>

#include "board/chess_piece.h"
#include "board/square.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/exchange.h"

namespace com::brenod::quillmarch {

namespace {

// A gain above this loses the pawn even on the edge row.
constexpr int kLargestToleratedGain = 3;

bool isEdgeRow(int row) { return row == 0 || row == 7; }

}  // namespace

void slideAlongFile(WowChessStrategy& strategy, FileScanResult& out, ChessPiece* piece,
                    const PieceList& defenders, const PieceList& attackerSide,
                    const PieceList& attackers, const std::string& /*gameName*/, int maxBlockers,
                    bool scanToEdge) {
    out = FileScanResult{};
    if (piece == nullptr || !isOnBoard(piece->square)) {
        return;
    }
    const int file = piece->square / 10;
    const int row = piece->square % 10;
    const SquareList free = piece->freeTargets();
    if (free.empty()) {
        return;
    }
    const bool towardRowSeven = free.front() >= 0 && free.front() % 10 > row;
    const int step = towardRowSeven ? 1 : -1;
    const int edge = towardRowSeven ? 7 : 0;
    auto beforeEdge = [step, edge](int t) { return step > 0 ? t <= edge : t >= edge; };

    // Pieces of the other colour ahead on the file, counted once before the walk.
    int blockers = 0;
    for (int t = row + step; beforeEdge(t); t += step) {
        const ChessPiece* ahead = strategy.pieceAt(makeSquare(file, t));
        if (ahead != nullptr && ahead->color != piece->color) {
            ++blockers;
        }
    }

    bool first = true;
    for (int t = row + step; beforeEdge(t); t += step) {
        TrialMoveGuard trial;
        // The square is not tested for occupancy: the piece may share it during the trial.
        trial.move(piece, makeSquare(file, t));
        const ChessPiece* credited = exchangeOnSquare(piece, strategy.ownPieces, defenders,
                                                      attackerSide, attackers, true);
        out.edgeDistance = std::abs(edge - t);
        if (first) {
            out.firstEdgeDistance = out.edgeDistance;
            first = false;
        }
        out.attackerSquare = credited != nullptr ? credited->square : -1;

        bool cut = blockers >= maxBlockers;
        if (!cut && !scanToEdge && credited != nullptr && credited->exchangeGain > 0) {
            const int gain = credited->exchangeGain;
            // A gain of 1 is tolerated on the row next to the edge row, and any gain up to 3
            // on the edge row itself (the pawn promotes there); anything else stops the scan.
            cut = gain > kLargestToleratedGain || (!isEdgeRow(t) && gain != 1) ||
                  (!isEdgeRow(t) && out.edgeDistance > 1);
        }
        if (cut) {
            out.edgeDistance = -1;
            return;  // the guard puts the piece back on its square
        }
    }
}

FileScanResult slideAlongFile(WowChessStrategy& strategy, ChessPiece* piece,
                              const PieceList& defenders, const PieceList& attackerSide,
                              const PieceList& attackers, const std::string& gameName,
                              int maxBlockers, bool scanToEdge) {
    FileScanResult out;
    slideAlongFile(strategy, out, piece, defenders, attackerSide, attackers, gameName,
                   maxBlockers, scanToEdge);
    return out;
}

}  // namespace com::brenod::quillmarch
