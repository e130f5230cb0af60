// heavyPieceMateMove: the queen's or rook's move against a lone king.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "board/chess_king.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/exchange.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/repetition.h"
#include "plans/ending_plans.h"
#include "plans/ending_support.h"

namespace com::brenod::quillmarch {

namespace {

// The line between the lone king and the centre: one file and one row towards the centre from
// the lone king (with nearSide, a file or row of 4 or more stays the lone king's own), and which
// of the two lies nearer its edge.
struct CutOffLine {
    int file = -1;
    int row = -1;
    int fileEdge = 0;
    int rowEdge = 0;

    CutOffLine(int loneKingSquare, bool nearSide) {
        const int lf = fileOf(loneKingSquare);
        const int lr = rowOf(loneKingSquare);
        row = lr <= 3 ? lr + 1 : (nearSide ? lr : lr - 1);
        file = lf <= 3 ? lf + 1 : (nearSide ? lf : lf - 1);
        fileEdge = std::min(file, 7 - file);
        rowEdge = std::min(row, 7 - row);
    }

    // Whether a piece on the square already holds the line: with equal edges either the file
    // or the row counts.
    bool holds(int square) const {
        if (fileEdge < rowEdge) {
            return fileOf(square) == file;
        }
        if (fileEdge > rowEdge) {
            return rowOf(square) == row;
        }
        return fileOf(square) == file || rowOf(square) == row;
    }

    // Whether a move onto the square takes the line: with equal edges the row.
    bool takenBy(int square) const {
        return fileEdge < rowEdge ? fileOf(square) == file : rowOf(square) == row;
    }
};

// Next to the lone king on its file or on its rank (never a diagonal neighbour).
bool besideOnLine(int square, int loneKingSquare) {
    const int df = std::abs(fileOf(square) - fileOf(loneKingSquare));
    const int dr = std::abs(rowOf(square) - rowOf(loneKingSquare));
    return (df == 0 && dr == 1) || (dr == 0 && df == 1);
}

// No own piece loses material in the exchange on its square.
bool placementSafe(const PieceList& own, const PieceList& ownAscending, const PieceList& opponent,
                   const PieceList& opponentAscending) {
    for (ChessPiece* piece : ownAscending) {
        if (!onBoard(piece)) {
            continue;
        }
        const ChessPiece* taker =
            exchangeOnSquare(piece, own, ownAscending, opponent, opponentAscending, true);
        if (taker != nullptr && taker->exchangeGain > 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

void heavyPieceMateMove(WowChessStrategy& strategy, std::string& out, const PieceList& own,
                        const PieceList& ownAscending, const PieceList& opponent,
                        const PieceList& opponentAscending, bool nearSide) {
    // 1. The own king, the heavy piece after it and the lone king; without them no move.
    out.clear();
    if (own.size() < 2 || opponent.empty()) {
        return;
    }
    ChessPiece* king = own[0];
    ChessPiece* heavy = own[1];
    const ChessPiece* loneKing = opponent[0];
    const bool heavyIsQueen = dynamic_cast<const ChessQueen*>(heavy) != nullptr;
    const bool heavyIsRook = dynamic_cast<const ChessRook*>(heavy) != nullptr;
    if (!isKing(king) || !onBoard(king) || !(heavyIsQueen || heavyIsRook) || !onBoard(heavy) ||
        !isKing(loneKing) || !onBoard(loneKing)) {
        return;
    }
    const int loneSquare = loneKing->square;

    // 2. The queen two files beside the lone king on the own king's side, kings two rows
    // apart: the line moves one step nearer.
    const int kf = fileOf(king->square);
    const int lf = fileOf(loneSquare);
    const int hf = fileOf(heavy->square);
    if (heavyIsQueen && std::abs(rowOf(king->square) - rowOf(loneSquare)) == 2 &&
        ((kf < lf && hf == lf - 2) || (kf > lf && hf == lf + 2))) {
        nearSide = true;
    }

    // 3.
    const CutOffLine line(loneSquare, nearSide);
    const bool onLine = line.holds(heavy->square);

    // 4. to 6. The first placement of the kind asked for that exposes nothing, keeps the own
    // king unattacked, does not repeat the game and does not stalemate the lone king (a mate
    // is kept).
    const int from = heavy->square;
    auto firstPlacement = [&](auto&& wanted) {
        for (int square : heavy->freeTargets()) {
            if (square < 0) {
                continue;
            }
            {
                TrialMoveGuard trial;
                trial.move(heavy, square);
                if (!wanted(square) || kingAttacked(king, opponent) ||
                    !placementSafe(own, ownAscending, opponent, opponentAscending)) {
                    continue;
                }
            }
            const std::string move = moveTextOf(from, square, false);
            if (!isRepeatingMove(strategy, move, 2) &&
                !pieceStepDrawsWhileAhead(strategy, *heavy, square)) {
                return move;
            }
        }
        return std::string();
    };

    // 5. The blow: next to the lone king on its file or rank.
    out = firstPlacement([&](int square) { return besideOnLine(square, loneSquare); });
    // 6. The cut-off.
    if (out.empty() && !onLine) {
        out = firstPlacement([&](int square) { return line.takenBy(square); });
    }
}

}  // namespace com::brenod::quillmarch
