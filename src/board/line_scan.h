#pragma once

#include <span>
#include <vector>

#include "board/chess_piece.h"
#include "board/piece_steps.h"

namespace com::brenod::quillmarch {

// The walks along straight lines that the sliding pieces (bishop, rook, queen) share. A walk
// in a direction visits the squares at distance 1, 2, 3, ... from the piece's currentSquare
// and ends at the board edge. The classes differ only in their direction tables (direction
// number k is table[k - 1]), their direction orders and their bookkeeping in reachableTarget.
// Direction numbers outside the table are skipped. Every walk finds nothing for a piece off
// the board.

// findFreeStep's step: for each direction in dirOrder, the run of empty squares next to the
// piece; the first direction with a run gives the square at the first distance of distOrder
// that is not larger than the run. -1 when no direction has one.
int lineFreeStep(const ChessPiece& piece, std::span<const Direction> table,
                 const std::vector<int>& dirOrder, const std::vector<int>& distOrder);

// findFreeStep of a slider: previousSquare set to currentSquare; for a piece with a square
// the direction order and then the distance order are drawn and the step of lineFreeStep goes
// through finishFreeStep. -1 for a piece without a square (no order drawn) or without a step.
int slideFreeStep(ChessPiece& piece, std::span<const Direction> table, DirectionOrder& directions,
                  DirectionOrder& distances, bool stopAfterOne, bool commit);

// findBestCapture of a slider: the order is drawn, then the square of lineBestCapture for the
// mode's least value goes through finishCapture.
int slideBestCapture(ChessPiece& piece, std::span<const Direction> table, DirectionOrder& order,
                     int mode);

// findBestCapture's square: per direction the walk stops at an own piece or the edge, and at
// the first square whose gain reaches leastValue, which becomes the candidate; an enemy piece
// worth less is passed like an empty square. A candidate replaces the best one only with a
// strictly greater gain, so the first direction in the order wins a tie. -1 when none.
int lineBestCapture(const ChessPiece& piece, std::span<const Direction> table,
                    const std::vector<int>& order, int leastValue);

// targetsWithGain: the squares of the enemy pieces of positive value that the piece attacks
// (an enemy of value 0 is passed, one of negative value or an own piece ends the direction),
// sorted ascending.
SquareList lineTargets(const ChessPiece& piece, std::span<const Direction> table,
                       const std::vector<int>& order);

// freeTargets: direction by direction, the empty squares nearest first, up to the first piece.
SquareList lineFreeTargets(const ChessPiece& piece, std::span<const Direction> table,
                           const std::vector<int>& order);

// The check of the squares strictly between two squares on one line, as reachableTarget runs
// it. It examines them one by one, starting next to the target or next to the piece, and
// stops at the first occupied one.
struct BetweenScan {
    bool clear = false;     // every square between is empty
    int examined = 0;       // squares examined, the blocking one included
    int lastExamined = -1;  // the last square examined, -1 when none was
};

// Requires from and target on the board and on one line (equal file, equal row, or equal file
// and row distance); any other pair gives a scan that is not clear.
BetweenScan scanBetween(const ChessPiece& piece, int from, int target, bool startNextToTarget);

// True when the square lies on the board and on a diagonal of from (from on the board too).
bool onDiagonal(int from, int square);
// True when the square lies on the board and shares from's file or row (from on the board).
bool onFileOrRow(int from, int square);

}  // namespace com::brenod::quillmarch
