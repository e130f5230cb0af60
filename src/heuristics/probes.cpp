/*
 * Probes of squares and exchanges on one board whose squares are encoded as file * 10 + row. Each
 * probe uses a piece's reachableTarget, and a piece on no real square (such as one parked at -1)
 * neither reaches nor attacks anything. bestExchangeOnSquare plays the capture sequence on the
 * board through nested TrialMoveGuard scopes, with standingRecapture choosing each recapture. The
 * other functions read the board without moving anything: attackers of a square, king shelter
 * pawns, queen cover used to order candidate squares, and counts of pieces stepping to a square.
 */
#include "heuristics/probes.h"

#include <algorithm>
#include <cstdlib>

#include "board/chess_king.h"
#include "board/chess_pawn.h"
#include "board/chess_piece.h"
#include "board/chess_queen.h"
#include "board/square.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/exchange.h"
#include "heuristics/mate_search_support.h"

namespace com::brenod::quillmarch {

namespace {

// A captured king counts this much in the exchange balance, so that no gain outweighs it.
constexpr int kKingCaptureBalance = 30;
// The g-file, whose pawn shelters a king castled on the king side.
constexpr int kShelterFile = 6;
// A shelter pawn stands less than this many rows from its king.
constexpr int kShelterRows = 3;

bool onRealSquare(const ChessPiece* piece) { return piece != nullptr && isOnBoard(piece->square); }

bool reaches(ChessPiece* piece, int square) {
    return onRealSquare(piece) && !piece->reachableTarget(square).empty();
}

// In the file * 10 + row encoding the two back rows are row 0 and row 7 of every file.
bool isBackRow(int row) { return row == 0 || row == 7; }

// Is the candidate square covered by a queen of the colour along one of its eight lines?
bool coveredByQueen(const WowChessStrategy& strategy, int candidate, int color) {
    if (!isOnBoard(candidate)) {
        return false;
    }
    auto isOwnQueen = [color](const ChessPiece* piece) {
        return dynamic_cast<const ChessQueen*>(piece) != nullptr && piece->color == color;
    };
    if (const ChessPiece* here = strategy.pieceAt(candidate)) {
        // A queen on the square covers it; any other piece blocks every line through it.
        return isOwnQueen(here);
    }
    static constexpr int kLines[8][2] = {{0, 1}, {0, -1}, {1, 0},  {-1, 0},
                                         {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    // For example, square 63 is file 6, row 3; from 33 the {1, 1} line visits 44, 55 and so on
    // until makeSquare goes off the board.
    const int file = candidate / 10;
    const int row = candidate % 10;
    for (const auto& line : kLines) {
        for (int step = 1;; ++step) {
            const int square = makeSquare(file + line[0] * step, row + line[1] * step);
            if (square < 0) {
                break;
            }
            if (const ChessPiece* met = strategy.pieceAt(square)) {
                if (isOwnQueen(met)) {
                    return true;
                }
                // The first piece met on a line blocks it, whatever its colour.
                break;
            }
        }
    }
    return false;
}

// Walks the defenders for the first piece (not standing on the excluded squares) whose
// recapture on s stands; a refused candidate is put back and `taken` returns to s. Returns the
// defender left standing on s, or null with the board as on entry.
// home receives the standing defender's own square.
ChessPiece* standingRecapture(TrialMoveGuard& trial, ChessPiece* taken, int s, int excluded,
                              const PieceList& defenders, const PieceList& attackerSide,
                              ChessPiece* victimKing, bool alreadyAttacked, int& home) {
    // Defenders are tried in list order. Pieces standing on s or on the excluded square, and
    // pieces that cannot reach s, are skipped.
    for (ChessPiece* candidate : defenders) {
        if (!onRealSquare(candidate) || candidate->square == s || candidate->square == excluded ||
            !reaches(candidate, s)) {
            continue;
        }
        home = candidate->square;
        // The piece on s is lifted before the candidate moves onto s, so the two never share the
        // square.
        trial.move(taken, -1);
        trial.move(candidate, s);
        // A king's recapture is accepted without the check test. When the victim's king was
        // already attacked before the exchange, the recapture is accepted too; otherwise it stands
        // only if it leaves that king unattacked.
        if (isKing(candidate) || alreadyAttacked ||
            firstAttacker(victimKing, attackerSide) == nullptr) {
            return candidate;
        }
        // Restoring undoes both moves of this candidate, so the next candidate sees the board as
        // on entry.
        trial.restore();
    }
    return nullptr;
}

}  // namespace

void attackersOfSquare(WowChessStrategy& strategy, PieceList& out, int square,
                       const PieceList& colourList, const PieceList& pieces,
                       const std::string& /*gameName*/) {
    out.clear();
    if (!isOnBoard(square) || colourList.empty() || colourList.front() == nullptr) {
        return;
    }
    const ChessPiece* occupant = strategy.pieceAt(square);
    // When the square holds a piece of colourList's colour, no attackers are reported for it.
    if (occupant != nullptr && occupant->color == colourList.front()->color) {
        return;
    }
    for (ChessPiece* piece : pieces) {
        if (reaches(piece, square)) {
            out.push_back(piece);
        }
    }
}

bool isKingShelterPawn(WowChessStrategy& strategy, ChessPiece* pawn, const PieceList& kingList) {
    const ChessPiece* king = firstKingOf(kingList);
    // A parked or captured pawn (square -1) shelters nothing, nor does a lifted king.
    if (!onRealSquare(pawn) || !onRealSquare(king) ||
        dynamic_cast<const ChessPawn*>(pawn) == nullptr || pawn->captured) {
        return false;
    }
    // Colour 1 reads blackCastled and colour 0 reads whiteCastled.
    const bool castled =
        (pawn->color == 1 && strategy.blackCastled) || (pawn->color == 0 && strategy.whiteCastled);
    const int pawnFile = pawn->square / 10;
    const int kingFile = king->square / 10;
    const int kingRow = king->square % 10;
    // Close means fewer than three rows apart: a king on 40 and a pawn on 41 differ by one row.
    const bool close = std::abs(pawn->square % 10 - kingRow) < kShelterRows;
    if (castled) {
        return pawn->color == king->color && pawnFile == kingFile && isBackRow(kingRow) && close;
    }
    if (pawnFile == kingFile) {
        // Before castling any pawn in front of the king counts, even an enemy one.
        return close;
    }
    // Before castling, an own pawn on the g-file shelters a back-row king on any file. For
    // example, a pawn on 61 counts for a king on 40.
    return pawnFile == kShelterFile && pawn->color == king->color && isBackRow(kingRow) && close;
}

ChessPiece* bestExchangeOnSquare(ChessPiece* victim, const PieceList& victimSide,
                                 const PieceList& defenders, const PieceList& attackerSide,
                                 const PieceList& attackers) {
    if (!onRealSquare(victim)) {
        return nullptr;
    }
    // exchangeCount is cleared even when a missing king then ends the search with null.
    victim->exchangeCount = 0;
    ChessPiece* victimKing = firstKingOf(victimSide);
    ChessPiece* attackerKing = firstKingOf(attackerSide);
    if (victimKing == nullptr || attackerKing == nullptr) {
        return nullptr;
    }
    const int s = victim->square;
    const bool alreadyAttacked = firstAttacker(victimKing, attackerSide) != nullptr;
    double best = 0.0;
    ChessPiece* result = nullptr;

    for (ChessPiece* attacker : attackers) {
        if (!reaches(attacker, s)) {
            continue;
        }
        const int a = attacker->square;
        ChessPiece* credited = nullptr;
        int balance = 0;
        // Capturing a king ends the sequence at once: the balance is 30, later capped at the
        // victim's value.
        if (isKing(victim)) {
            credited = attacker;
            balance = kKingCaptureBalance;
        } else {
            balance = victim->value;
            TrialMoveGuard capture;
            capture.move(victim, -1);
            capture.move(attacker, s);
            if (firstAttacker(attackerKing, victimSide) != nullptr) {
                continue;  // exposes its own king: this attacker is not credited at all
            }
            TrialMoveGuard recapture;
            int d = -1;
            ChessPiece* defender = standingRecapture(recapture, attacker, s, -1, defenders,
                                                     attackerSide, victimKing, alreadyAttacked, d);
            if (defender == nullptr) {
                credited = attacker;
            } else {
                // The first defender took the attacker, so its value is lost. If no second
                // attacker follows, for example a pawn of value 1 taking a knight of value 3, the
                // balance is 3 - 1 = 2.
                balance -= attacker->value;
                ChessPiece* second = nullptr;
                // After a king's capture is recaptured, the king is gone and the sequence stops.
                if (!isKing(attacker)) {
                    // The second attacker is the first other piece in the list that reaches s from
                    // a square different from the first attacker's.
                    for (ChessPiece* candidate : attackers) {
                        if (onRealSquare(candidate) && candidate->square != s &&
                            candidate->square != a && reaches(candidate, s)) {
                            second = candidate;
                            break;
                        }
                    }
                }
                if (second == nullptr) {
                    credited = attacker;
                } else {
                    // The second capture wins the defender back, with 30 more when the defender is
                    // the king.
                    balance += defender->value + (isKing(defender) ? kKingCaptureBalance : 0);
                    TrialMoveGuard secondCapture;
                    secondCapture.move(defender, -1);
                    secondCapture.move(second, s);
                    TrialMoveGuard secondRecapture;
                    int e = -1;
                    // Excluding d, the first defender's home square, keeps the second recapture
                    // from being credited to a piece on that square.
                    if (standingRecapture(secondRecapture, second, s, d, defenders, attackerSide,
                                          victimKing, alreadyAttacked, e) != nullptr) {
                        balance -= second->value;
                    }
                    // With a second capture the credit goes to the second attacker, not to the one
                    // that started the sequence.
                    credited = second;
                }
            }
        }
        if (credited != nullptr) {
            if (result == nullptr) {
                result = credited;
            }
            // The victim's value caps the gain. For example, 3 - 1 + 3 = 5 with no second
            // recapture becomes 3.
            const int gain = std::min(balance, victim->value);
            credited->exchangeGain = gain;
            best = std::max(best, static_cast<double>(gain));
            if (gain > 0) {
                // exchangeCount ends as the number of credited attackers whose gain is positive.
                ++victim->exchangeCount;
            }
        }
    }
    if (result != nullptr) {
        // The first credited attacker carries the best gain over all attackers. Because best
        // starts at 0, that returned gain is never negative, even when every sequence loses.
        result->exchangeGain = static_cast<int>(best);
    }
    return result;
}

void orderSquaresBySliderCover(WowChessStrategy& strategy, SquareList& out, ChessPiece* piece,
                               const PieceList& /*ownSide*/, const SquareList& candidates,
                               const std::string& /*gameName*/) {
    out.clear();
    // Without a piece there is no colour to test, so the candidates are returned in their given
    // order.
    if (piece == nullptr) {
        out = candidates;
        return;
    }
    SquareList covered;
    // The partition is stable: uncovered squares keep their order and come first, and
    // queen-covered squares follow in their order. A moving queen is itself still on the board, so
    // its own line targets count as covered.
    for (int candidate : candidates) {
        if (coveredByQueen(strategy, candidate, piece->color)) {
            covered.push_back(candidate);
        } else {
            out.push_back(candidate);
        }
    }
    out.insert(out.end(), covered.begin(), covered.end());
}

SquareList orderSquaresBySliderCover(WowChessStrategy& strategy, ChessPiece* piece,
                                     const PieceList& ownSide, const SquareList& candidates,
                                     const std::string& gameName) {
    SquareList out;
    orderSquaresBySliderCover(strategy, out, piece, ownSide, candidates, gameName);
    return out;
}

void collectPiecesReachingRange(PieceList& out, ChessPiece* target, PieceList::const_iterator first,
                                PieceList::const_iterator last) {
    out.clear();
    // A target on no real square is reached by nobody, so the output is left empty.
    if (!onRealSquare(target)) {
        return;
    }
    for (auto it = first; it != last; ++it) {
        if (reaches(*it, target->square)) {
            out.push_back(*it);
        }
    }
}

PieceList collectPiecesReachingRange(ChessPiece* target, PieceList::const_iterator first,
                                     PieceList::const_iterator last) {
    PieceList out;
    collectPiecesReachingRange(out, target, first, last);
    return out;
}

void collectPiecesReaching(PieceList& out, ChessPiece* target, const PieceList& pieces) {
    collectPiecesReachingRange(out, target, pieces.begin(), pieces.end());
}

PieceList collectPiecesReaching(ChessPiece* target, const PieceList& pieces) {
    PieceList out;
    collectPiecesReaching(out, target, pieces);
    return out;
}

std::int16_t piecesTargetingSquare(int square, const PieceList& listA, const PieceList& listB) {
    auto count = [square](const PieceList& list) {
        int total = 0;
        for (ChessPiece* piece : list) {
            if (!onRealSquare(piece)) {
                continue;  // a parked piece steps nowhere
            }
            // Only free targets count. A square that appears twice in a piece's list counts twice.
            const SquareList targets = piece->freeTargets();
            total += static_cast<int>(std::count(targets.begin(), targets.end(), square));
        }
        return total;
    };
    if (!isOnBoard(square)) {
        return 0;
    }
    // The result is listA's count minus listB's. For example, two steps from listA and one from
    // listB give 1; a square off the board gives 0.
    return static_cast<std::int16_t>(count(listA) - count(listB));
}

}  // namespace com::brenod::quillmarch
