/*
 * Walks a piece's straight lines, drawn from a direction table in the order a list of 1-based
 * numbers gives, to find free squares, captures and clear paths. walkLines drives the
 * per-direction walk for lineBestCapture, lineTargets and lineFreeTargets, while lineFreeStep
 * walks on its own to pick one free square by a distance order. scanBetween checks the squares
 * strictly between two points on one line. Squares are file*10+row, and a negative result of
 * offsetSquare ends a line. The slide functions take both orders from the piece's strategy and
 * pass the chosen square to finishFreeStep or finishCapture.
 */
#include "board/line_scan.h"

#include <algorithm>
#include <cstdlib>

#include "board/piece_direction_order.h"

namespace com::brenod::quillmarch {

namespace {

// The direction of a number of the drawn order, or null for a number outside the table.
const Direction* directionOf(std::span<const Direction> table, int number) {
    // Number 1 is table[0]; 0 or a number past the table's end gives null, and callers skip that
    // direction.
    if (number < 1 || number > static_cast<int>(table.size())) {
        return nullptr;
    }
    return &table[static_cast<std::size_t>(number - 1)];
}

// -1, 0 or 1 by the sign of n, used as a one-square step toward the target.
int sign(int n) { return (n > 0) - (n < 0); }

// Walks the directions of the order one after the other, each from the square next to the
// piece out to the board edge, and hands every square to visit; visit returns false to end
// that direction there. Nothing is visited for a piece off the board or one that sees no board.
template <typename Visit>
void walkLines(const ChessPiece& piece, std::span<const Direction> table,
               const std::vector<int>& order, Visit visit) {
    const int from = piece.currentSquare;
    if (!isOnBoard(from) || !seesBoard(piece)) {
        return;
    }
    for (int number : order) {
        const Direction* d = directionOf(table, number);
        if (d == nullptr) {
            continue;
        }
        for (int k = 1;; ++k) {
            const int sq = offsetSquare(from, k * d->fileStep, k * d->rowStep);
            if (sq < 0 || !visit(sq)) {
                break;
            }
        }
    }
}

}  // namespace

int lineFreeStep(const ChessPiece& piece, std::span<const Direction> table,
                 const std::vector<int>& dirOrder, const std::vector<int>& distOrder) {
    const int from = piece.currentSquare;
    if (!isOnBoard(from) || !seesBoard(piece)) {
        return -1;
    }
    for (int number : dirOrder) {
        const Direction* d = directionOf(table, number);
        if (d == nullptr) {
            continue;
        }
        // run counts the empty squares in a row from the piece. Example: run 3 with distOrder {5,
        // 2} skips 5 and returns the square two steps out.
        int run = 0;
        for (int k = 1;; ++k) {
            const int sq = offsetSquare(from, k * d->fileStep, k * d->rowStep);
            if (sq < 0 || piece.occupantOf(sq) != nullptr) {
                break;
            }
            run = k;
        }
        // A direction blocked on its first square offers nothing, so the next number of dirOrder
        // is tried.
        if (run == 0) {
            continue;
        }
        for (int distance : distOrder) {
            if (distance >= 1 && distance <= run) {
                return offsetSquare(from, distance * d->fileStep, distance * d->rowStep);
            }
        }
    }
    return -1;
}

int slideFreeStep(ChessPiece& piece, std::span<const Direction> table, DirectionOrder& directions,
                  DirectionOrder& distances, bool stopAfterOne, bool commit) {
    // previousSquare is written before the off-board check, so a piece with no square records it
    // too.
    piece.previousSquare = piece.currentSquare;
    if (piece.currentSquare < 0) {
        return -1;
    }
    const std::vector<int>& dirOrder = directions.get(piece.strategy);
    const std::vector<int>& distOrder = distances.get(piece.strategy);
    const int step = lineFreeStep(piece, table, dirOrder, distOrder);
    return finishFreeStep(piece, step, stopAfterOne, commit);
}

int slideBestCapture(ChessPiece& piece, std::span<const Direction> table, DirectionOrder& order,
                     int mode) {
    const int target =
        lineBestCapture(piece, table, order.get(piece.strategy), leastCaptureValue(piece, mode));
    return finishCapture(piece, target, mode);
}

int lineBestCapture(const ChessPiece& piece, std::span<const Direction> table,
                    const std::vector<int>& order, int leastValue) {
    int best = -1;
    int bestGain = 0;
    walkLines(piece, table, order, [&](int sq) {
        const int gain = piece.gainOf(sq);
        // A square worth at least leastValue ends its direction. Over all directions the highest
        // gain wins, and a tie keeps the square found first.
        if (gain >= leastValue) {
            if (best < 0 || gain > bestGain) {
                best = sq;
                bestGain = gain;
            }
            return false;
        }
        // A square below leastValue lets the walk go on only while its gain is not negative.
        return gain >= 0;
    });
    return best;
}

SquareList lineTargets(const ChessPiece& piece, std::span<const Direction> table,
                       const std::vector<int>& order) {
    SquareList result;
    walkLines(piece, table, order, [&](int sq) {
        const ChessPiece* occupant = piece.occupantOf(sq);
        // An empty square, or an enemy of value 0, neither blocks the line nor is listed.
        if (occupant == nullptr || (occupant->color != piece.pieceColor && occupant->value == 0)) {
            return true;
        }
        if (occupant->color != piece.pieceColor && occupant->value > 0) {
            result.push_back(sq);
        }
        return false;
    });
    // Sorting by square number means the result does not follow the direction order.
    std::sort(result.begin(), result.end());
    return result;
}

SquareList lineFreeTargets(const ChessPiece& piece, std::span<const Direction> table,
                           const std::vector<int>& order) {
    SquareList result;
    walkLines(piece, table, order, [&](int sq) {
        if (piece.occupantOf(sq) != nullptr) {
            return false;
        }
        result.push_back(sq);
        return true;
    });
    return result;
}

BetweenScan scanBetween(const ChessPiece& piece, int from, int target, bool startNextToTarget) {
    BetweenScan scan;
    if (!isOnBoard(from) || !isOnBoard(target) || from == target || !seesBoard(piece)) {
        return scan;
    }
    const int df = target / 10 - from / 10;
    const int dr = target % 10 - from % 10;
    // Only a file, a row or a diagonal gives a scan; any other pair returns clear false with
    // nothing examined.
    if (df != 0 && dr != 0 && std::abs(df) != std::abs(dr)) {
        return scan;
    }
    const int fileStep = sign(df);
    const int rowStep = sign(dr);
    // Example: from 11 to 44, df and dr are 3, so 2 squares lie between, 22 and 33.
    const int between = std::max(std::abs(df), std::abs(dr)) - 1;
    for (int i = 0; i < between; ++i) {
        // With startNextToTarget the squares are taken from the target's side back toward from.
        const int k = startNextToTarget ? between - i : i + 1;
        const int sq = offsetSquare(from, k * fileStep, k * rowStep);
        if (sq < 0) {
            return scan;
        }
        ++scan.examined;
        scan.lastExamined = sq;
        // examined and lastExamined include the occupied square that stops the scan.
        if (piece.occupantOf(sq) != nullptr) {
            return scan;
        }
    }
    scan.clear = true;
    return scan;
}

bool onDiagonal(int from, int square) {
    // A square counts as on its own diagonal, since both distances are then 0.
    return isOnBoard(from) && isOnBoard(square) &&
           std::abs(square / 10 - from / 10) == std::abs(square % 10 - from % 10);
}

bool onFileOrRow(int from, int square) {
    return isOnBoard(from) && isOnBoard(square) &&
           (square / 10 == from / 10 || square % 10 == from % 10);
}

}  // namespace com::brenod::quillmarch
