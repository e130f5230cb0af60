#include "heuristics/mate_in_two.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "board/chess_bishop.h"
#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"
#include "board/legal_moves.h"
#include "board/notation.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_analysis.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/exchange.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/piece_lists.h"
#include "heuristics/probes.h"
#include "heuristics/repetition.h"

namespace com::brenod::quillmarch {

namespace {

constexpr double kDirectMateWeight = 10.0;
constexpr double kForcedMateWeight = 4.5;
constexpr double kForcedMateLookaheadWeight = 3.0;
constexpr double kRefutedAnswerWeight = 2.5;  // a forcing check while its answers are examined
constexpr double kMateThreatWeight = 4.5;
constexpr double kMateThreatLookaheadWeight = 2.0;
constexpr int kForcedMatePlyLimit = 4;  // the look-ahead searches the forced mate below this ply
constexpr int kMateThreatPlyLimit = 3;  // and the mate threat up to this ply
const std::string kMated = "true";

// The direction of a first move, kept as its file and row differences. Its slope is
// |file difference| / |row difference|; a sideways move (no row difference) has an infinite
// slope, which no square on another row shares. Comparing by cross multiplication gives exactly
// that without dividing.
struct FirstMove {
    int origin = -1;
    int destination = -1;

    // Does the square lie in line with the first move, as seen from its origin?
    bool inLine(int square) const {
        const int fo = origin / 10;
        const int ro = origin % 10;
        const int fd = destination / 10;
        const int rd = destination % 10;
        const int fs = square / 10;
        const int rs = square % 10;
        if (fo == fd && fo == fs) return true;
        if (ro == rd && ro == rs) return true;
        if (rs == ro) return false;
        return std::abs(fs - fo) * std::abs(rd - ro) == std::abs(fd - fo) * std::abs(rs - ro);
    }
};

double distanceBetween(int a, int b) {
    const double df = a / 10 - b / 10;
    const double dr = a % 10 - b % 10;
    return std::sqrt(df * df + dr * dr);
}

// The working state of one call.
class MateInTwo {
  public:
    MateInTwo(WowChessStrategy& strategy, MoveProposal& record, const PieceList& own,
              const PieceList& ownAscending, const PieceList& enemy,
              const PieceList& enemyAscending, const std::string& gameName, bool side,
              bool inLookahead)
        : strategy_(strategy),
          record_(record),
          own_(own),
          ownAscending_(ownAscending),
          enemy_(enemy),
          enemyAscending_(enemyAscending),
          gameName_(gameName),
          side_(side),
          inLookahead_(inLookahead) {}

    bool findKings() {
        ownKing_ = firstKingOf(own_);
        enemyKing_ = firstKingOf(enemy_);
        return ownKing_ != nullptr && enemyKing_ != nullptr && enemyKing_->square >= 0;
    }

    bool directMate();
    bool forcedMate();
    void mateThreat();

  private:
    bool ownKingAttacked() const { return firstAttacker(ownKing_, enemy_) != nullptr; }
    bool enemyKingAttacked() const { return firstAttacker(enemyKing_, own_) != nullptr; }

    // The enemy king is mated now (the check answer's first answer is "true").
    bool enemyMated(bool ignoredFlag, bool sliderCoverOrder) {
        std::vector<MoveProposal> answers;
        isComputerCheckedMate(strategy_, answers, enemy_, enemyAscending_, own_, ownAscending_,
                              ignoredFlag, side_, gameName_, sliderCoverOrder, false, inLookahead_,
                              false);
        return !answers.empty() && answers.front().move == kMated;
    }

    enum class Refutation { kMateFound, kNotMated, kNoReplier };
    Refutation refuteAnswer(const MoveProposal& answer);

    WowChessStrategy& strategy_;
    MoveProposal& record_;
    const PieceList& own_;
    const PieceList& ownAscending_;
    const PieceList& enemy_;
    const PieceList& enemyAscending_;
    const std::string& gameName_;
    const bool side_;
    const bool inLookahead_;
    ChessPiece* ownKing_ = nullptr;
    ChessPiece* enemyKing_ = nullptr;
};

// Direct mate: a check that mates at once, captures tried first.
bool MateInTwo::directMate() {
    for (ChessPiece* piece : own_) {
        if (piece == nullptr || isKing(piece) || piece->square < 0) continue;
        const int from = piece->square;
        for (const auto& [target, capture] : candidateMovesCapturesFirst(*piece)) {
            bool mate = false;
            {
                TrialMoveGuard trial;
                makeTrialMove(trial, strategy_, piece, target, capture);
                if (ownKingAttacked() || !enemyKingAttacked()) continue;
                mate = enemyMated(false, false);
            }
            if (mate) {
                record_.move = moveTextOf(from, target, capture);
                record_.weight = kDirectMateWeight;
                return true;
            }
        }
    }
    return false;
}

// Plays the answer to the forcing check and looks for a mating second move. The forcing move
// stays on the board. Fills the record as the search goes: the candidate with weight 2.5 while
// its answers are refuted, emptied when one is not.
MateInTwo::Refutation MateInTwo::refuteAnswer(const MoveProposal& answer) {
    const int from = squareFromMoveText(answer.move, true);
    const int to = squareFromMoveText(answer.move, false);
    ChessPiece* replier = from >= 0 ? strategy_.pieceAt(from) : nullptr;
    if (replier == nullptr || to < 0) return Refutation::kNoReplier;

    // The answer takes what stands on its to-square, if anything. It is never an en-passant
    // capture: the check answer offers one only against a checking pawn that has just made its
    // double step, and forcedMate never asks about such a check. A checking pawn stands beside
    // the king, which reaches its square, so forcedMate drops a pawn's forcing check; and a pawn
    // gives no discovered check, so any other checking pawn already gave check before the forcing
    // move, with its own side to move: its double step was not the last move.
    ChessPiece* taken = strategy_.pieceAt(to);
    TrialMoveGuard reply;
    reply.move(taken, -1);
    reply.move(replier, to);
    for (ChessPiece* piece : own_) {
        if (piece == nullptr || isKing(piece) || piece->square < 0) continue;
        for (const auto& [target, capture] : candidateMovesCapturesFirst(*piece)) {
            TrialMoveGuard second;
            makeTrialMove(second, strategy_, piece, target, capture);
            if (ownKingAttacked()) continue;
            if (enemyMated(false, true)) return Refutation::kMateFound;
        }
    }
    return Refutation::kNotMated;
}

// Forced mate: a safe check after which every answer of the opponent can be mated.
bool MateInTwo::forcedMate() {
    for (ChessPiece* piece : own_) {
        if (piece == nullptr || isKing(piece) || piece->square < 0) continue;
        const int from = piece->square;
        for (const auto& [target, capture] : candidateMovesCapturesFirst(*piece)) {
            bool repeats = false;
            bool success = false;
            {
                TrialMoveGuard trial;
                makeTrialMove(trial, strategy_, piece, target, capture);
                if (ownKingAttacked()) continue;
                if (isRepeatingMove(strategy_, moveTextOf(from, target, false), 2)) {
                    repeats = true;
                } else {
                    if (exchangeOnSquare(piece, own_, ownAscending_, enemy_, enemyAscending_,
                                         true) != nullptr) {
                        continue;
                    }
                    if (!collectPiecesReaching(piece, enemy_).empty()) continue;
                    if (!enemyKingAttacked()) continue;

                    std::vector<MoveProposal> answers;
                    isComputerCheckedMate(strategy_, answers, enemy_, enemyAscending_, own_,
                                          ownAscending_, false, side_, gameName_, true, true,
                                          inLookahead_, false);
                    bool failed = false;
                    for (const MoveProposal& answer : answers) {
                        if (answer.move.empty() || answer.move == kMated) continue;
                        if (failed) break;
                        const Refutation refutation = refuteAnswer(answer);
                        if (refutation == Refutation::kNoReplier) {
                            failed = true;  // the record stays as it is
                        } else if (refutation == Refutation::kMateFound) {
                            record_.move = moveTextOf(from, target, capture);
                            record_.weight = kRefutedAnswerWeight;
                        } else {
                            record_.move.clear();
                            record_.weight = 0.0;
                            failed = true;
                        }
                    }
                    success = !failed;
                }
            }
            // A repeating forcing move ends the tries of this piece.
            if (repeats) break;
            if (success) {
                record_.move = moveTextOf(from, target, false);
                record_.weight = inLookahead_ ? kForcedMateLookaheadWeight : kForcedMateWeight;
                return true;
            }
        }
    }
    return false;
}

// Mate threat: a quiet, safe move after which some own move would mate; of several, the one
// landing farthest from the enemy king (the earlier one at equal distance).
void MateInTwo::mateThreat() {
    double bestDistance = 0.0;
    const int enemyKingSquare = enemyKing_->square;
    for (ChessPiece* mover : own_) {
        if (mover == nullptr || mover->square < 0) continue;
        const int from = mover->square;
        for (const auto& [target, capture] : candidateMovesFreeFirst(*mover)) {
            if (isRepeatingMove(strategy_, moveTextOf(from, target, false), 2)) continue;
            TrialMoveGuard trial;
            makeTrialMove(trial, strategy_, mover, target, capture);
            if (enemyKingAttacked() || ownKingAttacked()) continue;
            // The opponent must keep a legal move: a pinned piece's step or a king step into
            // check is none, so the move list decides, not the pieces' free squares.
            if (legalMoves(strategy_, enemyKing_->color, moveTextOf(from, target, false)).empty()) {
                continue;
            }
            if (hasVictim(findCapturablePieces(strategy_, ownAscending_, enemy_, enemyAscending_,
                                               false, false, true, gameName_, true, -1))) {
                continue;
            }
            if (!collectPiecesReaching(mover, enemy_).empty()) continue;

            const FirstMove first{from, target};
            const double distance = distanceBetween(target, enemyKingSquare);
            for (ChessPiece* piece : own_) {
                if (piece == nullptr || isKing(piece) || piece->square < 0) continue;
                for (int next : piece->freeTargets()) {
                    if (next < 0) continue;
                    if (piece == mover) {
                        if (next == from) continue;
                        if (isSlider(mover) && first.inLine(next)) continue;
                    }
                    bool mate = false;
                    {
                        TrialMoveGuard second;
                        makeTrialMove(second, strategy_, piece, next, false);
                        if (!ownKingAttacked()) mate = enemyMated(true, false);
                    }
                    if (!mate) continue;
                    record_.weight = inLookahead_ ? kMateThreatLookaheadWeight : kMateThreatWeight;
                    if (distance > bestDistance) {
                        record_.move = moveTextOf(from, target, capture);
                        bestDistance = distance;
                    }
                }
            }
        }
    }
}

}  // namespace

// performMateInTwo
// A mate within the next two moves: direct mate, forced mate, then mate threat.
MoveProposal* performMateInTwo(WowChessStrategy& strategy, const PieceList& ownPieces,
                               const PieceList& ownPiecesAscending, const PieceList& enemyPieces,
                               const PieceList& enemyPiecesAscending, const std::string& gameName,
                               bool side, bool inLookahead, int lookaheadPly) {
    thread_local MoveProposal record("performMateInTwo");
    resetProposal(record);

    MateInTwo search(strategy, record, ownPieces, ownPiecesAscending, enemyPieces,
                     enemyPiecesAscending, gameName, side, inLookahead);
    if (ownPieces.size() < 2 || !search.findKings()) return &record;

    // Without a safe check there is no mate to look for; only the emptiness counts.
    if (!setKingChecked(strategy, ownPieces, ownPiecesAscending, enemyPieces, enemyPiecesAscending,
                        gameName, inLookahead)
             ->hasMove()) {
        return &record;
    }

    if (search.directMate()) return &record;
    if (!inLookahead || lookaheadPly < kForcedMatePlyLimit) {
        if (search.forcedMate()) return &record;
    }
    if ((!inLookahead || lookaheadPly <= kMateThreatPlyLimit) &&
        record.weight <= kRefutedAnswerWeight) {
        search.mateThreat();
    }
    return &record;
}

}  // namespace com::brenod::quillmarch
