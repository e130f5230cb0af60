#include "heuristics/capture_analysis.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/exchange.h"
#include "heuristics/mate_search_support.h"

namespace com::brenod::quillmarch {

namespace {

// One capture that wins material, in the order found (victims in list order, for each victim
// its attackers in list order). The pieces themselves are kept beside the squares, so the
// result never depends on a square look-up finding the right piece again.
struct CaptureRecord {
    int victimSquare = -1;
    int attackerSquare = -1;
    int gain = 0;
    int followUpCount = 0;
    ChessPiece* victim = nullptr;
    ChessPiece* attacker = nullptr;
};

bool reaches(ChessPiece* piece, int square) {
    return onBoard(piece) && !piece->reachableTarget(square).empty();
}

// The settings one call shares among all the exchanges it plays.
struct ExchangeSetting {
    const PieceList& victims;
    const PieceList& attackerSide;
    const PieceList& attackers;
    ChessPiece* victimKing;
    ChessPiece* attackerKing;
    bool deeper;
    bool equalValueRule;
    bool testKing;
};

// What playing one capture and its recaptures came to.
enum class ExchangeOutcome {
    Refused,     // the capture itself exposed the attackers' king: no record
    StopVictim,  // a king took a defended victim: no record, no further attacker tried
    Played       // gain holds min(v - s, victim's value)
};

// Plays the capture of victim by attacker on square s and the recaptures that follow. Every
// piece it moves is back on its square when it returns, on every path.
ExchangeOutcome playExchange(const ExchangeSetting& set, ChessPiece* victim, ChessPiece* attacker,
                             int s, int& gain) {
    const bool cheap = (!set.deeper && victim->value > attacker->value) || isKing(victim);
    int v = victim->value;  // what the victims' side loses
    int lost = 0;           // what the attackers' side loses

    TrialMoveGuard capture;
    capture.move(victim, -1);
    capture.move(attacker, s);
    if (set.testKing &&
        (set.attackerKing->square < 0 || firstAttacker(set.attackerKing, set.victims) != nullptr)) {
        return ExchangeOutcome::Refused;
    }

    // First recapture by the victims' side.
    TrialMoveGuard recapture;
    ChessPiece* defender = nullptr;
    bool refusedByKingTest = false;
    bool candidateSeen = false;
    for (ChessPiece* candidate : set.victims) {
        if (candidate == victim || !reaches(candidate, s)) {
            continue;
        }
        if (!candidateSeen && isKing(attacker)) {
            // A king cannot take a defended piece.
            return ExchangeOutcome::StopVictim;
        }
        candidateSeen = true;
        recapture.move(attacker, -1);
        recapture.move(candidate, s);
        if (set.testKing && firstAttacker(set.victimKing, set.attackerSide) != nullptr) {
            recapture.restore();
            refusedByKingTest = true;
            continue;
        }
        defender = candidate;
        break;
    }

    auto finish = [&]() {
        gain = std::min(v - lost, victim->value);
        return ExchangeOutcome::Played;
    };
    if (defender == nullptr) {
        lost = 0;
        return finish();
    }
    // Even trade against a defender pinned to its king: the victim counts as won outright.
    if (set.equalValueRule && !set.deeper && !cheap && victim->value == attacker->value &&
        refusedByKingTest) {
        lost = 0;
        return finish();
    }
    lost = attacker->value;
    if (!set.deeper && cheap) {
        return finish();
    }

    // Second capture by the attackers' side.
    TrialMoveGuard secondCapture;
    ChessPiece* secondAttacker = nullptr;
    for (ChessPiece* candidate : set.attackers) {
        if (!reaches(candidate, s)) {
            continue;
        }
        secondCapture.move(defender, -1);
        secondCapture.move(candidate, s);
        if (!set.deeper && firstAttacker(set.attackerKing, set.victims) != nullptr) {
            secondCapture.restore();
            continue;
        }
        secondAttacker = candidate;
        break;
    }
    if (secondAttacker == nullptr) {
        return finish();
    }
    if (isKing(defender)) {
        // The king may not stay on a covered square: the first capture wins the victim.
        lost -= attacker->value;
        return finish();
    }
    v += defender->value;

    // Second recapture by the victims' side.
    TrialMoveGuard secondRecapture;
    ChessPiece* secondDefender = nullptr;
    for (ChessPiece* candidate : set.victims) {
        if (!reaches(candidate, s)) {
            continue;
        }
        secondRecapture.move(secondAttacker, -1);
        secondRecapture.move(candidate, s);
        if (set.testKing && firstAttacker(set.victimKing, set.attackerSide) != nullptr) {
            secondRecapture.restore();
            continue;
        }
        secondDefender = candidate;
        break;
    }
    if (secondDefender == nullptr) {
        return finish();
    }
    lost += secondAttacker->value;

    // Third capture: the first attacker that reaches the square, without a king test.
    TrialMoveGuard thirdCapture;
    ChessPiece* thirdAttacker = nullptr;
    for (ChessPiece* candidate : set.attackers) {
        if (reaches(candidate, s)) {
            thirdAttacker = candidate;
            break;
        }
    }
    if (thirdAttacker == nullptr) {
        return finish();
    }
    thirdCapture.move(secondDefender, -1);
    thirdCapture.move(thirdAttacker, s);
    v += secondDefender->value;

    // Third recapture: always tested against the victims' king.
    TrialMoveGuard thirdRecapture;
    for (ChessPiece* candidate : set.victims) {
        if (!reaches(candidate, s)) {
            continue;
        }
        thirdRecapture.move(thirdAttacker, -1);
        thirdRecapture.move(candidate, s);
        if (firstAttacker(set.victimKing, set.attackerSide) != nullptr) {
            thirdRecapture.restore();
            continue;
        }
        lost += thirdAttacker->value;
        break;
    }
    return finish();
}

// Writes one record into the first free gain slot of its victim; a fourth or later record of
// the same victim overwrites the third slot.
void writeRecordSlots(ChessPiece* victim, const CaptureRecord& record, int index) {
    victim->exchangeCount = record.followUpCount;
    if (!victim->hasExchangeGain) {
        victim->exchangeGain = record.gain;
        victim->hasExchangeGain = true;
        victim->captureRecordIndex = index;
    } else if (!victim->hasExchangeGain2) {
        victim->exchangeGain2 = record.gain;
        victim->hasExchangeGain2 = true;
        victim->captureRecordIndex2 = index;
    } else {
        victim->exchangeGain3 = record.gain;
        victim->hasExchangeGain3 = true;
        victim->captureRecordIndex3 = index;
    }
}

void resetScratch(const PieceList& victims, const PieceList& attackerSide) {
    for (ChessPiece* piece : victims) {
        if (piece != nullptr) {
            piece->exchangeGain = 0;
        }
    }
    for (const PieceList* list : {&victims, &attackerSide}) {
        for (ChessPiece* piece : *list) {
            if (piece == nullptr) {
                continue;
            }
            piece->exchangeGain2 = 0;
            piece->exchangeGain3 = 0;
            piece->hasExchangeGain = false;
            piece->hasExchangeGain2 = false;
            piece->hasExchangeGain3 = false;
            piece->captureRecordIndex2 = -1;
            piece->captureRecordIndex3 = -1;
        }
    }
}

}  // namespace

PieceList findCapturablePieces(WowChessStrategy& strategy, const PieceList& victims,
                               const PieceList& attackerSide, const PieceList& attackers,
                               bool deeper, bool equalValueRule, bool kingTests,
                               const std::string& /*gameName*/, bool /*clearResult*/,
                               int skipSquare) {
    const PieceList nothing{nullptr, nullptr};
    // Nothing reads analysedPieces; storing pieces there would only let it grow and keep
    // pointers to pieces that a real move frees later.
    strategy.analysedPieces.clear();

    resetScratch(victims, attackerSide);
    ChessPiece* victimKing = firstKingOf(victims);
    ChessPiece* attackerKing = firstKingOf(attackerSide);
    if (victims.empty() || victimKing == nullptr || attackerKing == nullptr) {
        return nothing;
    }

    const ExchangeSetting set{
        victims,        attackerSide,
        attackers,      victimKing,
        attackerKing,   deeper,
        equalValueRule, kingTests && firstAttacker(victimKing, attackerSide) == nullptr};
    const GameRecord& game = strategy.gameRecord;

    std::vector<CaptureRecord> records;
    for (ChessPiece* victim : victims) {
        if (!onBoard(victim)) {
            continue;
        }
        const int s = victim->square;
        for (ChessPiece* attacker : attackers) {
            if (!reaches(attacker, s)) {
                continue;
            }
            if (s == skipSquare || (!game.name.empty() && game.blockingPieceSquare == s)) {
                continue;
            }
            int gain = 0;
            const ExchangeOutcome outcome = playExchange(set, victim, attacker, s, gain);
            if (outcome == ExchangeOutcome::StopVictim) {
                break;
            }
            if (outcome == ExchangeOutcome::Refused || gain <= 0) {
                continue;
            }
            CaptureRecord record;
            record.victimSquare = s;
            record.attackerSquare = attacker->square;
            record.gain = gain;
            record.victim = victim;
            record.attacker = attacker;
            {
                TrialMoveGuard followUp;
                followUp.move(victim, -1);
                followUp.move(attacker, s);
                record.followUpCount = static_cast<int>(attacker->targetsWithGain(1).size());
            }
            victim->exchangeGain = gain;
            records.push_back(record);
        }
    }
    if (records.empty()) {
        return nothing;
    }

    PieceList pairs;
    PieceList victimOrder;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const CaptureRecord& record = records[k];
        writeRecordSlots(record.victim, record, static_cast<int>(k));
        pairs.push_back(record.victim);
        pairs.push_back(record.attacker);
        victimOrder.push_back(record.victim);
    }
    std::stable_sort(victimOrder.begin(), victimOrder.end(),
                     [](const ChessPiece* a, const ChessPiece* b) {
                         if (a->exchangeGain != b->exchangeGain) {
                             return a->exchangeGain > b->exchangeGain;
                         }
                         return a->exchangeCount > b->exchangeCount;
                     });

    // The markers hold for the whole call: only one victim gets the capturer of its second
    // (or third) record; all others get that of their first.
    auto capturerOf = [&pairs, &records](int index) -> ChessPiece* {
        if (index < 0 || static_cast<std::size_t>(index) >= records.size()) {
            return nullptr;
        }
        return pairs[2 * static_cast<std::size_t>(index) + 1];
    };
    bool thirdUsed = false;
    bool secondUsed = false;
    PieceList result;
    for (ChessPiece* victim : victimOrder) {
        result.push_back(victim);
        if (victim->hasExchangeGain3 && !thirdUsed) {
            result.push_back(capturerOf(victim->captureRecordIndex3));
            thirdUsed = true;
        } else if (victim->hasExchangeGain2 && !secondUsed) {
            result.push_back(capturerOf(victim->captureRecordIndex2));
            secondUsed = true;
        } else {
            result.push_back(capturerOf(victim->captureRecordIndex));
        }
    }
    return result;
}

}  // namespace com::brenod::quillmarch
