// The candidate-capture analyses: every capture the own side can make now, weighed by its line
// of recaptures and the threats around it, handed out as text maps, best first.

#include "heuristics/move_analyses.h"

#include <algorithm>
#include <optional>

#include "board/chess_king.h"
#include "board/chess_pawn.h"
#include "board/chess_piece.h"
#include "board/notation.h"
#include "board/numbers.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_analysis.h"
#include "heuristics/capture_line_weighing.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/piece_always_captured.h"
#include "heuristics/promotion_pattern.h"

namespace com::brenod::quillmarch {

namespace {

constexpr int kPromotionBonus = 8;      // a pawn capture onto the last row
constexpr int kOwnKingTrapPenalty = 3;  // the enemy can trap the own king
constexpr int kPromotionPenalty = 5;    // the enemy gets a promotion it did not have
constexpr int kLateGameMoveCount = 9;   // from the tenth move on, captures sort by net weight
// With analysisOption set, this searchSkillLevel switches the material rule applied to even
// captures.
constexpr int kTopSkillLevel = 3;
constexpr int kWhite = 0;

// Returned both when a king is missing and when no capture survives the filters, so callers always
// find at least one map.
MoveAnalysis fallbackAnalysis() {
    return MoveAnalysis{
        {"weight", "-1"},           {"extraWeight", "-1"},   {"primaryWeight", "-1"},
        {"returnString", ""},       {"position", "-1"},      {"ownPosition", "-1"},
        {"oppositePosition", "-1"}, {"capturesNumber", "0"}, {"firstWeight", "0"},
        {"ownWeight", "0"},         {"checked", "0"}};
}

// The int16_t cast wraps any weight outside -32768..32767; inside that range, with weightDeduction
// 0, weight equals primaryWeight.
MoveAnalysis analysisOf(const MoveCandidate& c, int suffixNumber, bool threatMarker) {
    const auto text = [](int number) { return std::to_string(number); };
    MoveAnalysis map;
    map["weight"] = text(static_cast<std::int16_t>(c.primaryWeight - c.weightDeduction));
    map["extraWeight"] = std::to_string(0.0);  // "%f" of zero: "0.000000"
    map["primaryWeight"] = text(c.primaryWeight);
    map["totalWeight"] = text(c.totalWeight);
    map["returnString"] =
        squareToText(c.ownPosition) + "x" + squareToText(c.position) + "<" + text(suffixNumber);
    map["checked"] = c.checked ? "1" : "0";
    map["position"] = text(c.position);
    map["ownPosition"] = text(c.ownPosition);
    map["oppositePosition"] = text(c.oppositePosition);
    map["capturesNumber"] = text(c.capturesNumber);
    map["firstWeight"] = text(c.firstWeight);
    map["ownWeight"] = threatMarker ? text(c.ownWeight) : "0";
    return map;
}

// The capture of a pawn that takes en passant: the pawn beside the target, on the target's
// file one row nearer the mover; -1 when that square is off the board.
int enPassantVictimSquare(const ChessPiece* mover, int target) {
    // Squares are file*10 + row. Example: a mover on 44 capturing onto 55 has row 4 < 5, so the
    // passed pawn is on 54; a mover on 43 capturing onto 52 gives 53. A mover off the board is
    // treated as below the target, so a target on row 0 then gives -1.
    const int row = target % 10;
    const int besideRow = (mover->square < 0 || mover->square % 10 < row) ? row - 1 : row + 1;
    return besideRow >= 0 && besideRow < 8 ? (target / 10) * 10 + besideRow : -1;
}

}  // namespace

int analysisInt(const MoveAnalysis& analysis, const char* key) {
    const auto it = analysis.find(key);
    return textToInt(it == analysis.end() ? std::string() : it->second);
}

int valueSum(const PieceList& pieces) {
    int sum = 0;
    for (const ChessPiece* piece : pieces) {
        if (piece != nullptr) sum += piece->value;
    }
    return sum;
}

void clearAnalyses(std::vector<MoveAnalysis>& analyses) { analyses.clear(); }

// buildMoveAnalyses
// Weighs every capture of the own side into a text map, best first.
void buildMoveAnalyses(WowChessStrategy& strategy, std::vector<MoveAnalysis>& out,
                       const PieceList& ownSide, const PieceList& enemySide,
                       const PieceList& ownSideAscending, const PieceList& enemySideAscending,
                       ChessPiece* ownKing, const std::string& gameName, bool side,
                       bool skipKingVictims, ChessPiece* onlyMover, ChessPiece* onlyTarget,
                       bool inLookahead, const std::string& enPassantMoveText, bool weighThreats) {
    out.clear();
    ChessPiece* enemyKing = firstKingOf(enemySide);
    if (ownKing == nullptr || enemyKing == nullptr) {
        out.push_back(fallbackAnalysis());
        return;
    }
    // The passed ownKing decides legality, while ownKingSquare comes from the own side's first
    // king and only feeds the capture-line setting, so the two may differ.
    const ChessPiece* ownSideKing = firstKingOf(ownSide);
    const int ownKingSquare = ownSideKing != nullptr ? ownSideKing->square : -1;

    // With ownSideAscending as the first list the result names own pieces the enemy can win, so
    // threatBefore is the enemy's best gain before any capture.
    const int threatBefore =
        bestGainOf(findCapturablePieces(strategy, ownSideAscending, enemySide, enemySideAscending,
                                        false, false, true, gameName, true, -1));
    // Enemy pieces the own side can already win now; a check earns credit only for a victim that
    // is not on this list.
    SquareList beforeSquares;
    for (const ChessPiece* piece :
         findCapturablePieces(strategy, enemySideAscending, ownSide, ownSideAscending, false, false,
                              true, gameName, true, -1)) {
        if (piece != nullptr) beforeSquares.push_back(piece->square);
    }
    // topFlag is true when the enemy king's start square is off the board or not on row 0, and it
    // is handed to promotionPattern unchanged.
    const bool topFlag = enemyKing->startSquare < 0 || enemyKing->startSquare % 10 != 0;
    const auto enemyPromotes = [&]() {
        return promotionPattern(strategy, enemySide, enemySideAscending, ownSide, ownSideAscending,
                                gameName, topFlag, inLookahead, true)
            ->hasMove();
    };
    // Asked once with every piece in place, so the promotion penalty applies only when the enemy
    // had no promotion here.
    const bool enemyPromotionBefore = enemyPromotes();

    // The threat penalties look at the position before the capture (every piece is back by
    // then), which is the same for every target: each test is asked once, when first needed.
    std::optional<bool> ownKingTrapped;
    std::optional<bool> enemyPromotionAfter;
    const auto ownKingCanBeTrapped = [&]() {
        if (!ownKingTrapped.has_value()) {
            ownKingTrapped = setPieceAlwaysCaptured(
                                 strategy, enemySide, enemySideAscending, ownSide, ownSideAscending,
                                 gameName, side, nullptr, SquareList{}, ownKing, inLookahead, false)
                                 ->hasMove();
        }
        return *ownKingTrapped;
    };
    const auto enemyGetsPromotion = [&]() {
        if (!enemyPromotionAfter.has_value()) enemyPromotionAfter = enemyPromotes();
        return *enemyPromotionAfter;
    };

    std::vector<MoveCandidate> records;
    int suffixNumber = 0;
    int latestMargin = 0;
    int lastOwnWeight = 0;
    const ChessPiece* lastVictimLookup = nullptr;

    // Movers come cheapest first, and the stable sorts below keep that order among equal records.
    for (ChessPiece* mover : ownSideAscending) {
        if (!onBoard(mover)) continue;
        // onlyMover is matched by square, not by pointer.
        if (onlyMover != nullptr && mover->square != onlyMover->square) continue;
        const bool moverIsPawn = dynamic_cast<ChessPawn*>(mover) != nullptr;
        SquareList targets = mover->targetsWithGain(1);
        if (!enPassantMoveText.empty()) {
            const int passing = mover->enPassantTarget(enPassantMoveText);
            if (passing >= 0) targets.push_back(passing);
        }
        for (const int target : targets) {
            // Reset for every target, even one skipped below, so lastOwnWeight and the threat
            // marker reflect the last target examined rather than the last one kept.
            lastOwnWeight = 0;
            // Example: a pawn capturing onto square 47 (row 7) earns 8. The bonus is computed
            // before the filters, but only kept records use it.
            const int promotionBonus =
                moverIsPawn && target >= 0 && (target % 10 == 0 || target % 10 == 7)
                    ? kPromotionBonus
                    : 0;
            if (onlyTarget != nullptr && target != onlyTarget->square) continue;
            if (target < 0) continue;
            ChessPiece* victim = strategy.pieceAt(target);
            // An empty target reached by an uncaptured pawn is read as en passant, and the pawn
            // beside it becomes the victim.
            if (victim == nullptr && moverIsPawn && !mover->captured) {
                const int passed = enPassantVictimSquare(mover, target);
                victim = passed >= 0 ? strategy.pieceAt(passed) : nullptr;
            }
            // Stored before the checks below, so it can hold a rejected or null lookup; the
            // listing rule later reads its color.
            lastVictimLookup = victim;
            if (victim == nullptr || victim == mover || victim->color == mover->color) continue;
            if (isKing(victim) && skipKingVictims) continue;

            const int from = mover->square;
            const int victimSquare = victim->square;
            CaptureLine line;
            int ownWeight = 0;
            int nextCaptureGain = 0;
            bool checked = false;
            {
                // The guard undoes both moves when the block ends, including through the continue
                // on an illegal capture, so every later step sees the original board.
                TrialMoveGuard trial;
                trial.move(victim, -1);
                trial.move(mover, target);
                // The king's square is read after the trial move, so a capturing king is tested on
                // the target. Any enemy piece reaching it makes the capture illegal.
                if (anyReaches(enemySide, ownKing->square)) continue;
                const int threatAfter = bestGainOf(
                    findCapturablePieces(strategy, ownSideAscending, enemySide, enemySideAscending,
                                         false, false, true, gameName, true, target));
                const CaptureLineSetting setting{mover,
                                                 victim,
                                                 target,
                                                 ownSide,
                                                 enemySide,
                                                 ownSideAscending,
                                                 enemySideAscending,
                                                 ownKing,
                                                 ownKingSquare,
                                                 enemyKing,
                                                 gameName};
                // weighCaptureLine plays the recaptures on this same trial, so the tests after it
                // see the position where the line ends.
                line = weighCaptureLine(strategy, trial, setting);

                // The position where the line ends.
                checked = anyReaches(ownSide, enemyKing->square);
                ownWeight = std::max(threatAfter, line.recaptureThreat);
                lastOwnWeight = ownWeight;
                // The own side's next gain is measured only when the line's counter is even or the
                // enemy king is reached; otherwise nextCaptureGain stays 0.
                if (line.lineCounter % 2 == 0 || checked) {
                    const PieceList pairs = findCapturablePieces(strategy, enemySideAscending,
                                                                 ownSide, ownSideAscending, true,
                                                                 false, true, gameName, true, -1);
                    if (!checked) {
                        nextCaptureGain = bestGainOf(pairs);
                    } else {
                        // A gain the check itself brought: a victim that was not capturable
                        // before the capture, and not the king.
                        for (std::size_t i = 0; i < pairs.size(); i += 2) {
                            // The result is read two entries at a time with the victim first. The
                            // first victim that is neither a king nor already capturable before
                            // the capture supplies the gain.
                            const ChessPiece* next = pairs[i];
                            if (next == nullptr || isKing(next) ||
                                containsSquare(beforeSquares, next->square)) {
                                continue;
                            }
                            nextCaptureGain = next->exchangeGain;
                            break;
                        }
                    }
                }
            }

            int balance = line.balance;
            // A capture whose line loses material is dropped before any penalty is applied.
            if (balance < 0) continue;
            int margin = 0;
            if (weighThreats) {
                if (ownKingCanBeTrapped()) balance -= kOwnKingTrapPenalty;
                if (!enemyPromotionBefore && enemyGetsPromotion()) balance -= kPromotionPenalty;
                // Example: balance 4 with a trappable king (-3) leaves 1, and with ownWeight 3 the
                // margin is -2.
                margin = balance - ownWeight;
                latestMargin = margin;
            }
            // When weighThreats is off, margin stays 0 and only the balance test applies. Example:
            // balance 2, ownWeight 5 and threatBefore 3 give margin -3 and 5 - 2 >= 3, so the
            // capture is dropped; with threatBefore 4 it is kept.
            if (balance < 0 || (margin < 0 && ownWeight - balance >= threatBefore)) continue;

            MoveCandidate record;
            record.position = target;
            record.ownPosition = from;
            record.oppositePosition = victimSquare;
            // Example: a lone attacker in a two-capture line with nextCaptureGain 2 gives
            // secondCaptureTerm 2, which totalWeight subtracts.
            record.secondCaptureTerm =
                line.singleAttacker && line.captures == 2 ? nextCaptureGain : 0;
            const int best = std::max(line.firstRecapture, balance);
            // Example: a pawn capturing onto the last row (8), best 3, and a check with next gain
            // 2 give primaryWeight 13. With ownWeight 1 and secondCaptureTerm 0, totalWeight is 13
            // + 2 - 1 - 0 = 14.
            record.primaryWeight = promotionBonus + best + (checked ? nextCaptureGain : 0);
            record.ownWeight = ownWeight;
            record.nextCaptureGain = nextCaptureGain;
            record.totalWeight =
                record.primaryWeight + nextCaptureGain - ownWeight - record.secondCaptureTerm;
            record.checked = checked;
            // Read after the guard has put everything back, so from is again the mover's square
            // and the victim stands on its own square.
            record.victimAttacksMover = containsSquare(victim->targetsWithGain(1), from);
            record.capturesNumber = line.captures;
            record.firstWeight = mover->value;
            records.push_back(record);
            // Overwritten by each kept record, so every map of the call carries the value of the
            // last record in generation order, not of the first record after sorting.
            suffixNumber = record.secondCaptureTerm + best + promotionBonus;
        }
    }

    // Example: a record with primary 6 and ownWeight 3 and one with primary 4 and ownWeight 0 sort
    // the 4 first late in the game (net 4 over 3) but the 6 first earlier.
    if (strategy.gameRecord.moveCount > kLateGameMoveCount) {
        std::stable_sort(records.begin(), records.end(),
                         [](const MoveCandidate& a, const MoveCandidate& b) {
                             const int netA = a.primaryWeight - a.ownWeight;
                             const int netB = b.primaryWeight - b.ownWeight;
                             if (netA != netB) return netA > netB;
                             return a.nextCaptureGain > b.nextCaptureGain;
                         });
    } else {
        std::stable_sort(records.begin(), records.end(),
                         [](const MoveCandidate& a, const MoveCandidate& b) {
                             if (a.primaryWeight != b.primaryWeight) {
                                 return a.primaryWeight > b.primaryWeight;
                             }
                             if (a.ownWeight != b.ownWeight) return a.ownWeight < b.ownWeight;
                             return a.nextCaptureGain > b.nextCaptureGain;
                         });
    }

    // Both inputs are the latest values seen in the loop, not the values of any one listed record.
    const bool threatMarker = latestMargin < 0 && lastOwnWeight < threatBefore;
    const int ownSum = valueSum(ownSide);
    const int enemySum = valueSum(enemySide);
    // Example: ownSum 10 against enemySum 12 fails the usual rule. At the top level with
    // analysisOption, ownSum 3 against enemySum 1 fails and almost every other pair passes.
    const bool materialRule =
        strategy.gameRecord.searchSkillLevel == kTopSkillLevel && strategy.gameRecord.analysisOption
            ? !(ownSum >= 2 && enemySum == 1)
            : ownSum >= enemySum;
    for (const MoveCandidate& record : records) {
        if (record.primaryWeight < 0) continue;
        // Picks even captures (primaryWeight 0) where the victim does not attack the mover's
        // square and the material rule fails. records.size() counts every record, including ones
        // this loop drops.
        if (record.primaryWeight == 0 && !record.victimAttacksMover && !materialRule) {
            // An even capture while behind in material is listed only beside others, or when
            // a pawn stands parked off the board and the latest victim looked up is white.
            bool listed = records.size() >= 2;
            if (!listed) {
                const ChessPiece* parked = strategy.pieceAt(-1);
                listed = dynamic_cast<const ChessPawn*>(parked) != nullptr && !parked->captured &&
                         lastVictimLookup != nullptr && lastVictimLookup->color == kWhite;
            }
            if (!listed) continue;
        }
        out.push_back(analysisOf(record, suffixNumber, threatMarker));
    }
    // Reached with an empty out when every record was filtered away, so out still ends with the
    // fallback map.
    if (out.empty()) out.push_back(fallbackAnalysis());
}

}  // namespace com::brenod::quillmarch
