#include "heuristics/exchange.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/square.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"

namespace com::brenod::quillmarch {

namespace {

// A king victim is never really taken; its loss is counted at most this much.
constexpr int kKingGainCap = 30;
// What a king lost as the first recapturer adds to the attacker's balance besides its value.
constexpr int kKingLossBonus = 30;

// The side's king: its first ChessKing, or its last piece when it holds none.
ChessPiece* sideKing(const PieceList& side) {
    for (ChessPiece* piece : side) {
        if (isKing(piece)) {
            return piece;
        }
    }
    return side.empty() ? nullptr : side.back();
}

bool reaches(ChessPiece* piece, int square) {
    return piece != nullptr && !piece->reachableTarget(square).empty();
}

}  // namespace

ChessPiece* firstAttacker(const ChessPiece* piece, const PieceList& list) {
    if (list.empty() || piece == nullptr || !isOnBoard(piece->square)) {
        return nullptr;
    }
    for (ChessPiece* candidate : list) {
        if (reaches(candidate, piece->square)) {
            return candidate;
        }
    }
    return nullptr;
}

ChessPiece* exchangeOnSquare(ChessPiece* victim, const PieceList& victimSide,
                             const PieceList& defenders, const PieceList& attackerSide,
                             const PieceList& attackers, bool deeper) {
    if (victim == nullptr) {
        return nullptr;
    }
    victim->exchangeCount = 0;
    const int target = victim->square;
    if (!isOnBoard(target)) {
        return nullptr;  // a lifted victim cannot be taken
    }
    const int victimValue = victim->value;
    ChessPiece* victimKing = sideKing(victimSide);
    ChessPiece* attackerKing = sideKing(attackerSide);
    const bool alreadyAttacked = firstAttacker(victimKing, attackerSide) != nullptr;

    // Only the first attacker that reaches the square is ever tried as the first capturer.
    std::size_t firstIndex = 0;
    while (firstIndex < attackers.size() && !reaches(attackers[firstIndex], target)) {
        ++firstIndex;
    }
    if (firstIndex == attackers.size()) {
        return nullptr;
    }
    ChessPiece* first = attackers[firstIndex];
    if (isKing(victim)) {
        first->exchangeGain = std::min(victimValue, kKingGainCap);
        return first;
    }

    // One guard per stage; they unwind in reverse order of declaration, so every piece goes
    // back in reverse order of its moves whichever stage the exchange stops at.
    TrialMoveGuard capture;
    TrialMoveGuard firstReply;
    TrialMoveGuard secondCapture;
    TrialMoveGuard secondReply;

    // A recapture that would expose the defenders' king counts only when that king was
    // attacked before the exchange began, or when the recapturer is the king itself.
    auto admitted = [&](const ChessPiece* defender) {
        return isKing(defender) || firstAttacker(victimKing, attackerSide) == nullptr ||
               alreadyAttacked;
    };

    int balance = victimValue;
    const int firstFrom = first->square;
    capture.move(victim, -1);
    capture.move(first, target);
    if (firstAttacker(attackerKing, victimSide) != nullptr) {
        return nullptr;  // the first attacker may not capture: its own king would be attacked
    }

    ChessPiece* firstDefender = nullptr;
    std::size_t firstDefenderIndex = 0;
    int defenderStart = -1;
    for (std::size_t i = 0; i < defenders.size(); ++i) {
        ChessPiece* defender = defenders[i];
        if (defender == nullptr || defender->square == target || !reaches(defender, target)) {
            continue;
        }
        const int from = defender->square;
        firstReply.move(first, -1);
        firstReply.move(defender, target);
        if (admitted(defender)) {
            firstDefender = defender;
            firstDefenderIndex = i;
            defenderStart = from;
            break;
        }
        firstReply.restore();
    }
    if (firstDefender == nullptr) {
        first->exchangeGain = victimValue;
        return first;
    }

    balance -= first->value;
    if (first->value < victimValue && !deeper) {
        first->exchangeGain = victimValue - first->value;
        return first;
    }
    if (isKing(first)) {
        first->exchangeGain = std::min(balance, victimValue);
        return first;
    }

    ChessPiece* second = nullptr;
    for (std::size_t i = firstIndex + 1; i < attackers.size(); ++i) {
        ChessPiece* attacker = attackers[i];
        if (attacker == nullptr || attacker->square == target || attacker->square == firstFrom) {
            continue;
        }
        if (reaches(attacker, target)) {
            second = attacker;
            break;
        }
    }
    if (second == nullptr) {
        first->exchangeGain = std::min(balance, victimValue);
        return first;
    }

    balance += firstDefender->value + (isKing(firstDefender) ? kKingLossBonus : 0);
    secondCapture.move(firstDefender, -1);
    secondCapture.move(second, target);

    for (std::size_t i = firstDefenderIndex + 1; i < defenders.size(); ++i) {
        ChessPiece* defender = defenders[i];
        if (defender == nullptr || defender->square == target ||
            defender->square == defenderStart || !reaches(defender, target)) {
            continue;
        }
        secondReply.move(second, -1);
        secondReply.move(defender, target);
        if (admitted(defender)) {
            balance -= second->value;
            break;
        }
        secondReply.restore();
    }
    second->exchangeGain = std::min(balance, victimValue);
    return second;
}

int safetyScore(WowChessStrategy& strategy, ChessPiece* piece, const PieceList& ownSide,
                const PieceList& ownDefenders, const PieceList& enemySide,
                const PieceList& enemyAttackers, const std::string& gameName) {
    (void)gameName;  // the board look-up needs no game name
    if (piece == nullptr) {
        return 0;
    }
    // A threat is an exchange that does not lose for the enemy: a gain of exactly 0 counts.
    auto threatened = [&]() {
        const ChessPiece* taker =
            exchangeOnSquare(piece, ownSide, ownDefenders, enemySide, enemyAttackers, true);
        return taker != nullptr && taker->exchangeGain >= 0;
    };

    int count = threatened() ? 0 : 1;
    for (int square : piece->freeTargets()) {
        if (square < 0) {
            continue;
        }
        TrialMoveGuard trial;
        trial.move(piece, square);
        if (!threatened()) {
            ++count;
        }
    }
    for (int square : piece->targetsWithGain(1)) {
        ChessPiece* taken = strategy.pieceAt(square);
        if (taken == nullptr || taken == piece) {
            continue;
        }
        TrialMoveGuard trial;
        trial.move(taken, -1);
        trial.move(piece, square);
        const ChessPiece* taker =
            exchangeOnSquare(piece, ownSide, ownDefenders, enemySide, enemyAttackers, true);
        if (taker == nullptr || taker->exchangeGain < taken->value) {
            ++count;
        }
    }
    return count;
}

void WowChessStrategy::orderBySafety(std::vector<int>& out, ChessPiece* piece,
                                     const PieceList& ownSide, const PieceList& ownDefenders,
                                     const PieceList& enemySide, const PieceList& enemyAttackers,
                                     const std::string& gameName, const std::vector<int>& squares) {
    out.clear();
    if (piece == nullptr) {
        return;
    }
    std::vector<std::pair<int, int>> scored;  // (square, score)
    {
        TrialMoveGuard trial;
        for (int square : squares) {
            trial.move(piece, square);
            scored.emplace_back(square, safetyScore(*this, piece, ownSide, ownDefenders, enemySide,
                                                    enemyAttackers, gameName));
        }
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& entry : scored) {
        out.push_back(entry.first);
    }
}

}  // namespace com::brenod::quillmarch
