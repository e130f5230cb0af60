// The line of captures on one target square that buildMoveAnalyses weighs: the enemy's
// recapture, the own re-recapture and the enemy's second recapture.

#include "heuristics/capture_line_weighing.h"

#include <algorithm>

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_analysis.h"
#include "heuristics/mate_search_support.h"

namespace com::brenod::quillmarch {

namespace {

// firstRecapture while the enemy has not recaptured.
constexpr int kNoRecapture = -20;

// The own side attacks the enemy king.
bool enemyKingAttacked(const CaptureLineSetting& s) {
    return s.enemyKing != nullptr && anyReaches(s.ownSide, s.enemyKing->square);
}

// An enemy recapture of the piece `taken`, which stands on the line's target.
struct Recapture {
    ChessPiece* piece = nullptr;  // null when no recapture stands
    int refusals = 0;             // tries refused because they expose the enemy king
};

// The enemy's cheapest recapture of `taken`: the first enemy piece (ascending) with a capture
// square that is the target or the own king's square, whose try does not leave the enemy king
// attacked. Each such square is tried once; the try lifts `taken` and moves the piece onto the
// target, or with tryOnSquare onto that capture square. Nothing stays moved.
Recapture findRecapture(const CaptureLineSetting& s, ChessPiece* taken, bool tryOnSquare) {
    Recapture found;
    for (ChessPiece* piece : s.enemySideAscending) {
        if (!onBoard(piece)) continue;
        for (int square : piece->targetsWithGain(1)) {
            if (square != s.target && !(square >= 0 && square == s.ownKingSquare)) continue;
            bool refused = false;
            {
                TrialMoveGuard attempt;
                attempt.move(taken, -1);
                attempt.move(piece, tryOnSquare ? square : s.target);
                refused = enemyKingAttacked(s);
            }
            if (refused) {
                ++found.refusals;
                continue;
            }
            found.piece = piece;
            return found;
        }
    }
    return found;
}

}  // namespace

bool reachesSquare(ChessPiece* piece, int square) {
    return onBoard(piece) && square >= 0 && !piece->reachableTarget(square).empty();
}

bool anyReaches(const PieceList& pieces, int square) {
    if (square < 0) return false;
    return std::any_of(pieces.begin(), pieces.end(),
                       [square](ChessPiece* piece) { return reachesSquare(piece, square); });
}

CaptureLine weighCaptureLine(WowChessStrategy& strategy, TrialMoveGuard& trial,
                             const CaptureLineSetting& s) {
    CaptureLine line;
    ChessPiece* mover = s.mover;
    const int target = s.target;
    const int victimValue = s.victim->value;
    const int moverValue = mover->value;
    line.balance = victimValue;
    line.firstRecapture = kNoRecapture;

    int reaching = 0;
    for (ChessPiece* piece : s.enemySide) {
        if (reachesSquare(piece, target)) ++reaching;
    }
    line.singleAttacker = !s.enemySideAscending.empty() && reaching <= 1;

    // The enemy's recapture by its cheapest piece that does not expose its king; each refused
    // try counts on the line.
    const Recapture first = findRecapture(s, mover, false);
    line.lineCounter += first.refusals;
    ChessPiece* recapturer = first.piece;
    if (recapturer == nullptr) return line;
    const int recapturerHome = recapturer->square;
    trial.move(mover, -1);
    trial.move(recapturer, target);

    // The own re-recapture.
    line.firstRecapture = victimValue - moverValue;
    const int recapturerValue = recapturer->value;
    const bool recapturerIsKing = dynamic_cast<ChessKing*>(recapturer) != nullptr;
    ChessPiece* retaker = nullptr;
    int retakerHome = -1;
    bool retakeRefused = false;
    for (ChessPiece* piece : s.ownSideAscending) {
        if (!reachesSquare(piece, target)) continue;
        if (victimValue + recapturerValue < moverValue && !recapturerIsKing) continue;
        if (recapturerValue > moverValue && moverValue <= victimValue) {
            // The enemy paid more than the mover for it: the line stands at the full victim.
            line.balance = victimValue;
            line.lineCounter += 2;
            line.captures = 2;
            return line;
        }
        retakerHome = piece->square;
        trial.move(recapturer, -1);
        trial.move(piece, target);
        retaker = piece;
        line.captures = 3;
        line.recaptureThreat = bestGainOf(
            findCapturablePieces(strategy, s.ownSideAscending, s.enemySide, s.enemySideAscending,
                                 false, false, true, s.gameName, false, target));
        line.balance = victimValue - moverValue + recapturerValue;
        if (s.ownKing != nullptr && anyReaches(s.enemySide, s.ownKing->square)) {
            line.balance = victimValue - moverValue;
            retakeRefused = true;
        }
        break;
    }
    if (retaker == nullptr) {
        line.balance = victimValue - moverValue;
        line.lineCounter += 1;
        line.captures = 2;
        return line;
    }

    // The enemy's second recapture; no further own recapture is weighed.
    // Its tries move the piece onto its capture square, and refused ones are not counted.
    if (!retakeRefused) {
        const Recapture second = findRecapture(s, retaker, true);
        if (second.piece != nullptr) {
            trial.move(retaker, -1);
            trial.move(second.piece, target);
            line.balance -= retaker->value;
            line.lineCounter += 3;
            line.captures = 4;
            if (victimValue > moverValue && recapturerValue < retaker->value) {
                line.balance = victimValue - moverValue;
            }
            return line;
        }
    }

    // Closing the re-recapture.
    const int least = std::min(line.balance, victimValue);
    if (least <= 0 || recapturerValue <= victimValue || retakeRefused) {
        line.balance = least;
    } else {
        trial.move(retaker, retakerHome);
        trial.move(recapturer, recapturerHome);
        line.balance = victimValue;
    }
    line.lineCounter += 2;
    return line;
}

}  // namespace com::brenod::quillmarch
