// The Skill Level 3 look-ahead: each worker plays its share of the candidate moves forward, ply
// by ply, with the decision pipeline choosing every ply's move, scores the lines and keeps the
// best candidate. Lines are played on the worker's live pieces; the board is made whole again
// after every line.

#include "search/lookahead.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "board/chess_king.h"
#include "board/chess_pawn.h"
#include "board/chess_piece.h"
#include "board/constants.h"
#include "board/draw_rules.h"
#include "board/legal_moves.h"
#include "board/move_text_trial.h"
#include "board/notation.h"
#include "board/promotion_piece.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/draw_refusal.h"
#include "heuristics/exchange.h"
#include "heuristics/probes.h"
#include "heuristics/quiet_move.h"
#include "heuristics/repetition.h"
#include "plans/ending_plans.h"
#include "search/search_globals.h"

namespace com::brenod::quillmarch {

namespace {

// Line length: plies 0 to the limit, longer when the machine has threads to spare.
constexpr int kLongPlyLimit = 16;
constexpr int kShortPlyLimit = 14;
constexpr unsigned kThreadsForLongLines = 3;

// Candidate start scores.
constexpr double kCastlingBonus = 1.0;          // a two-move (castling) candidate
constexpr double kRepetitionPenalty = 10.0;     // a candidate that walks into a cycle
constexpr double kPlanMoveWeight = 0.8;         // the applying ending plan's own move
constexpr double kRunawayVictimBonus = 3.5;     // taking a pawn one step from promotion
constexpr double kLastDefenderBonus = 3.0;      // a safe capture against a two-piece side
constexpr double kShelterPawnTerm = -0.1;       // a king's shelter pawn that captures
constexpr double kKingMoveTerm = 0.5;           // a king move starts this much lower
constexpr double kPromotionGain = 8.0;          // a promotion, unless a pawn ending applies
constexpr double kPawnEndingPromotionGain = 1.0;

// Line scores.
constexpr double kNoMovePenalty = 0.5;  // divided by the mate base
constexpr double kPlyMoveBonus = 0.01;
constexpr double kPatPenalty = 5.0;
constexpr double kMateScore = 15.0;
constexpr double kStalemateScore = 0.0;      // a draw, whatever the line gained before
constexpr double kLineCutScore = -14.5;      // after the opponent's ply the line is lost
constexpr int kNearOwnMatePlies = 4;         // own side mated before this ply: near base
constexpr int kNearEnemyMatePlies = 8;       // opponent mated before this ply: near base
constexpr int kNearPromotionPlies = 5;

// The name of a line that ends in a stalemate, and of a candidate that repeats the game into a
// threefold repetition while the engine's side is ahead.
constexpr const char* kPatName = "Pat";
constexpr const char* kRepetitionName = "repetitionDraw";

// Result weights.
constexpr double kImmediateMateWeight = 50.0;
constexpr double kFallbackWeight = -10.0;

// How a candidate's evaluation ended.
enum class CandidateEnd {
    Scored,        // a proposal joined the list
    Dropped,       // not a playable move, or it leaves the own king attacked
    TimeUp,        // the time test stopped the line: no proposal, the slice ends
    ImmediateMate  // the candidate mates at once: the evaluation ends with it
};

bool isPawn(const ChessPiece* piece) {
    return piece != nullptr && !piece->captured && dynamic_cast<const ChessPawn*>(piece) != nullptr;
}

// The text goes from rank 7 to rank 8 or from rank 2 to rank 1.
bool hasPromotionShape(const std::string& text) {
    const std::size_t toRank = isCaptureText(text) ? 4 : 3;
    if (text.size() <= toRank) {
        return false;
    }
    return (text[1] == '7' && text[toRank] == '8') || (text[1] == '2' && text[toRank] == '1');
}

bool isLastRow(int square) { return square % 10 == 0 || square % 10 == 7; }

// The square of a pawn taken en passant: on the target's file, one row nearer the mover's row.
int besideSquare(int from, int to) {
    const int row = from % 10 > to % 10 ? to % 10 + 1 : to % 10 - 1;
    return row >= 0 && row < 8 ? (to / 10) * 10 + row : -1;
}

// Everything one evaluation keeps across its candidates. It owns the pieces its promotions
// create and makes the board whole again (makeWhole) between lines and however the evaluation
// ends, the value-ordered lists of the strategy included.
class Evaluation {
public:
    Evaluation(WowChessStrategy& strategy, PieceList& ownPieces, PieceList& ownPiecesAscending,
               PieceList& enemyPieces, PieceList& enemyPiecesAscending,
               const std::string& gameName)
        : strategy_(strategy), ownMember_(ownPieces), ownAscendingMember_(ownPiecesAscending),
          enemyMember_(enemyPieces), enemyAscendingMember_(enemyPiecesAscending),
          gameName_(gameName), own(ownPieces), ownAscending(ownPiecesAscending),
          enemy(enemyPieces), enemyAscending(enemyPiecesAscending) {}
    Evaluation(const Evaluation&) = delete;
    Evaluation& operator=(const Evaluation&) = delete;

    ~Evaluation() {
        try {
            makeWhole();
            // The pipeline inside the lines left the lists of whichever side moved last.
            ownMember_ = own;
            ownAscendingMember_ = ownAscending;
            enemyMember_ = enemy;
            enemyAscendingMember_ = enemyAscending;
        } catch (...) {
            // Only an allocation can fail here; the board itself is already whole.
        }
    }

    // Takes the promoted pieces off every list and frees them, then puts every piece on its
    // snapshot square (a parked piece back on -1).
    void makeWhole() {
        strategy_.removeCapturedPieces();
        if (!promoted_.empty()) {
            BoardRecord* board = strategy_.currentBoard();
            for (const auto& piece : promoted_) {
                for (PieceList* list : {&ownMember_, &ownAscendingMember_, &enemyMember_,
                                        &enemyAscendingMember_, &strategy_.analysedPieces}) {
                    std::erase(*list, piece.get());
                }
                if (board != nullptr) {
                    std::erase(board->firstSideCopy, piece.get());
                    std::erase(board->secondSideCopy, piece.get());
                }
            }
            promoted_.clear();
        }
        // The board's own side lists hold every piece, those a line captured included.
        if (BoardRecord* board = strategy_.currentBoard()) {
            strategy_.restoreSnapshotSquares(board->firstSidePieces, board->secondSidePieces);
        }
    }

    // The pawn leaves the board and a piece of its colour takes the square, flagged so that
    // the restores pass it over and makeWhole takes it away: the piece of the move text's
    // promotion letter ("b2b1r"), a queen without one.
    void promote(ChessPiece* pawn, int square, const std::string& moveText, TrialMoveGuard& guard) {
        const char letter = promotionLetter(moveText);
        std::unique_ptr<ChessPiece> piece = makePromotedPiece(letter == '\0' ? 'q' : letter, square,
                                                              pawn->color, &strategy_, gameName_);
        promoted_.reserve(promoted_.size() + 1);
        guard.move(pawn, -1);
        promoted_.push_back(std::move(piece));
        ChessPiece* promoted = promoted_.back().get();
        promoted->captured = true;
        strategy_.addPiece(promoted, promoted->color == 1, gameName_, 1, false);
    }

    // Is the side of `colour` stalemated: no legal move, and its king (which it must have) not
    // attacked? lastMove is the move just played, for en passant. The promoted pieces stand on
    // the board lists and move and check as any piece.
    bool isStalemated(int colour, const std::string& lastMove) {
        return sideEnd(strategy_, colour, lastMove) == SideEnd::Stalemated;
    }

    // What a stalemate is worth to the engine's side: a draw, and the Pat penalty when the
    // engine's side has more material there and so throws the win away.
    double stalemateScore() { return ownSideAhead() ? -kPatPenalty : kStalemateScore; }

    // Has the engine's side more material than the opponent on the board as it stands?
    bool ownSideAhead() {
        return sideMaterial(strategy_, ownColour) > sideMaterial(strategy_, 1 - ownColour);
    }

private:
    WowChessStrategy& strategy_;
    PieceList& ownMember_;
    PieceList& ownAscendingMember_;
    PieceList& enemyMember_;
    PieceList& enemyAscendingMember_;
    const std::string& gameName_;
    std::vector<std::unique_ptr<ChessPiece>> promoted_;

public:
    // The lists as they stood at entry: A, B (own) and C, D (enemy).
    const PieceList own;
    const PieceList ownAscending;
    const PieceList enemy;
    const PieceList enemyAscending;

    ChessPiece* ownKing = nullptr;  // first piece of the own list at entry
    int ownColour = 0;
    double captureBase = 0.0;  // carries over from candidate to candidate
    double mateBase = 0.0;     // likewise
    double promotionGain = kPromotionGain;
    std::string planMove;      // the applying ending plan's move, empty without one
    std::string planName;
    int plyLimit = kShortPlyLimit;
    bool sideFlag = false;     // the side of the ply to come, inverted after every ply

    // The call's arguments that every ply hands back to the pipeline.
    std::string previousMove;
    bool engineSide = false;
    bool skipNextRecord = false;
    bool analysisOption = false;
    int workerIndex = 0;
    int workerCount = 1;
    int remainingMs = 0;

    WowChessStrategy& strategy() { return strategy_; }
    const std::string& gameName() const { return gameName_; }
};

// The time test before every ply: the look-ahead's own limit, and the search's budget.
bool timeIsUp(const Evaluation& ev) {
    return wallClockMs() - lookaheadStartMs.load(std::memory_order_relaxed) > ev.remainingMs ||
           searchDeadlinePassed();
}

// Plays one ply's move on the board; false when the text names no piece to move (the line then
// ends). Scores captures and promotions into score.
bool playPlyMove(Evaluation& ev, const std::string& text, int ply, double& score,
                 TrialMoveGuard& guard) {
    WowChessStrategy& strategy = ev.strategy();
    const bool odd = ply % 2 == 1;
    const int e = ply / 2 + ply % 2;
    const double sign = odd ? 1.0 : -1.0;

    if (text.size() >= 8) {
        // Two moves written together (castling): each piece goes to its square, unscored.
        for (const std::string& part : {text.substr(0, 4), text.substr(4, 8)}) {
            if (!isMoveText(part)) {
                return false;
            }
            const int from = squareFromMoveText(part, true);
            const int to = squareFromMoveText(part, false);
            ChessPiece* piece = from >= 0 ? strategy.pieceAt(from) : nullptr;
            if (piece == nullptr || to < 0) {
                return false;
            }
            guard.move(piece, to);
        }
        return true;
    }

    const int from = squareFromMoveText(text, true);
    const int to = squareFromMoveText(text, false);
    ChessPiece* mover = from >= 0 ? strategy.pieceAt(from) : nullptr;
    if (mover == nullptr || to < 0) {
        return false;
    }
    if (ChessPiece* victim = strategy.pieceAt(to)) {
        const PieceList& first = odd ? ev.own : ev.enemy;
        const PieceList& second = odd ? ev.ownAscending : ev.enemyAscending;
        const ChessPiece* gainer =
            bestExchangeOnSquare(victim, first, second, ev.own, ev.ownAscending);
        if (gainer != nullptr && gainer->exchangeGain > 0) {
            victim->exchangeGain = gainer->exchangeGain;
        }
        guard.move(victim, -1);
        guard.move(mover, to);
        ev.captureBase = ply == 0 ? firstPlyWeight.load(std::memory_order_relaxed)
                                  : laterPlyWeight.load(std::memory_order_relaxed);
        const int counted = victim->exchangeCount >= 2 ? victim->value - 1 : victim->value;
        score += sign * counted * std::pow(ev.captureBase, e);
    } else {
        const int beside = besideSquare(from, to);
        ChessPiece* passed = beside >= 0 ? strategy.pieceAt(beside) : nullptr;
        if (isPawn(passed) && isPawn(mover) && passed->color != mover->color) {
            guard.move(passed, -1);
            score += sign * passed->value * std::pow(ev.captureBase, e);
        }
        guard.move(mover, to);
    }
    if (hasPromotionShape(text) && isLastRow(to) && isPawn(mover)) {
        const double decay = ply < kNearPromotionPlies
                                 ? nearPlyDecay.load(std::memory_order_relaxed)
                                 : farPlyDecay.load(std::memory_order_relaxed);
        score += (odd ? ev.promotionGain : -ev.promotionGain) * std::pow(decay, e);
        ev.promote(mover, to, text, guard);
    }
    return true;
}

// Plays the line after a candidate: the pipeline chooses every ply's move for the side to move.
// Fills R and adds it to the proposals, or reports the time being up or an immediate mate (R
// then holds the mate).
CandidateEnd playLine(Evaluation& ev, const std::string& moveText, const ChessPiece* victim,
                      double score, MoveProposal& R, std::vector<MoveProposal>& proposals,
                      TrialMoveGuard& guard) {
    WowChessStrategy& strategy = ev.strategy();
    ev.sideFlag = ev.engineSide;
    bool noMoveSeen = false;
    const double noMovePenalty = kNoMovePenalty / ev.mateBase;
    MoveProposal P;
    for (int ply = 0; ply <= ev.plyLimit; ++ply) {
        if (timeIsUp(ev)) {
            return CandidateEnd::TimeUp;
        }
        // A side to move without a legal move and not in check is stalemated, at any ply and
        // for either side: the line is a draw and ends here. The pipeline would answer no
        // move, which the line takes for a pass and plays on. Its score replaces what the line
        // gained: 0, or the Pat penalty without decay when the engine's side is ahead there.
        const int toMove = ply % 2 == 0 ? 1 - ev.ownColour : ev.ownColour;
        if (ev.isStalemated(toMove, strategy.lookaheadLastMove)) {
            // Named as the step that finds a side without a legal move names its proposal.
            R.weight = ev.stalemateScore();
            R.name = kPatName;
            R.move = moveText;
            R.lineEnd = ev.ownSideAhead() ? LineEnd::DrawWhileAhead : LineEnd::Unknown;
            proposals.push_back(R);
            return CandidateEnd::Scored;
        }
        // The side flag names the side that moved last, so ply 0 asks for the opponent's move.
        P = strategy.chooseMove("", ev.gameName(), ev.previousMove, 3, !ev.sideFlag,
                                ev.skipNextRecord, ev.analysisOption, ev.workerIndex,
                                ev.workerCount, true, ev.remainingMs, ply);
        // The line's last move, as the next ply's pipeline reads it (en passant, a pawn that
        // just moved): this ply's move, or none when the answer is no move ("Pat", "true").
        strategy.lookaheadLastMove = isMoveText(P.move) ? P.move : std::string();
        ev.sideFlag = !ev.sideFlag;
        const bool odd = ply % 2 == 1;
        const int e = ply / 2 + ply % 2;

        if (!P.hasMove()) {
            if (ply == 0) {
                score -= noMovePenalty;
            }
            // The own side without a move ends the line; the opponent gets one more chance.
            if (odd || noMoveSeen) {
                R.level = ply;
                break;
            }
            noMoveSeen = true;
            continue;
        }

        score += kPlyMoveBonus;
        strategy.gameRecord.lookaheadMoves.push_back(P.move);
        if (P.move == "Pat") {
            score += -kPatPenalty * std::pow(ev.captureBase, e);
            R.lineEnd = ev.ownSideAhead() ? LineEnd::DrawWhileAhead : LineEnd::Unknown;
            break;
        }
        if (P.move == "false") {
            break;
        }
        if (P.move == "true") {
            if (ply == 0) {
                R.move = moveText;
                R.weight = kImmediateMateWeight + (victim != nullptr ? victim->value : 0);
                R.name = "isComputerCheckedMate";
                R.level = 0;
                R.detail = "mate";
                return CandidateEnd::ImmediateMate;
            }
            const double near = nearPlyDecay.load(std::memory_order_relaxed);
            const double far = farPlyDecay.load(std::memory_order_relaxed);
            if (!odd) {
                ev.mateBase = ply < kNearEnemyMatePlies ? near : far;
                score += kMateScore * std::pow(ev.mateBase, e - 1);
            } else {
                ev.mateBase = ply < kNearOwnMatePlies ? near : far;
                score -= kMateScore * std::pow(ev.mateBase, e - 1);
            }
            break;
        }

        try {
            if (!playPlyMove(ev, P.move, ply, score, guard)) {
                break;
            }
        } catch (const std::runtime_error& error) {
            std::cerr << error.what() << '\n';
        }
        if (!odd && score < kLineCutScore) {
            break;
        }
    }
    R.weight = score;
    R.name = P.name;
    R.move = moveText;
    proposals.push_back(R);
    return CandidateEnd::Scored;
}

// The start score of a capture candidate that moves to `to`; lifts the victim off the board.
double captureStart(Evaluation& ev, ChessPiece* mover, ChessPiece* victim, int to, double base,
                    double& x, TrialMoveGuard& guard) {
    WowChessStrategy& strategy = ev.strategy();
    double bonus = 0.0;
    const int victimRow = victim->square % 10;
    if (isPawn(victim) && (victimRow == 1 || victimRow == 6)) {
        const int promotionSquare = (victim->square / 10) * 10 + (victimRow == 1 ? 0 : 7);
        const SquareList free = victim->freeTargets();
        if (strategy.pieceAt(promotionSquare) == nullptr &&
            std::find(free.begin(), free.end(), promotionSquare) != free.end()) {
            TrialMoveGuard moment;
            moment.move(victim, promotionSquare);
            PieceList attackers;
            attackersOfSquare(strategy, attackers, promotionSquare, ev.own, ev.enemy,
                              ev.gameName());
            if (attackers.empty()) {
                bonus = kRunawayVictimBonus;
            }
        }
    }
    guard.move(victim, -1);
    if (ev.enemy.size() == 2) {
        // The capture leaves the opponent its king alone. The bonus is for a capture that keeps
        // its piece, so the king's answer is weighed on the square the mover takes: asked on
        // the square it leaves, a piece hung to the lone king would earn the bonus too.
        TrialMoveGuard standing;
        standing.move(mover, to);
        const ChessPiece* taker = exchangeOnSquare(mover, ev.own, ev.ownAscending, ev.enemy,
                                                   ev.enemyAscending, true);
        if (taker == nullptr || taker->exchangeGain < 0) {
            bonus += kLastDefenderBonus;
        }
    }
    const double term = isKingShelterPawn(strategy, mover, ev.own)
                            ? kShelterPawnTerm
                            : std::max(0, (victim->value - mover->value) / 5);
    x = term + bonus;
    return 2 * base + x + victim->value;
}

// Plays one candidate of the slice and its line.
CandidateEnd playCandidate(Evaluation& ev, const std::string& candidate, MoveProposal& R,
                           std::vector<MoveProposal>& proposals, TrialMoveGuard& guard) {
    WowChessStrategy& strategy = ev.strategy();

    // Board set-up: every candidate starts from the snapshot position.
    strategy.gameRecord.stalemateLatch = false;
    ev.makeWhole();
    R = MoveProposal();
    strategy.gameRecord.lookaheadMoves = strategy.gameRecord.moveHistory;

    // A two-move text is a castling: the rook's move is made at once.
    std::string moveText = candidate;
    double castlingBonus = 0.0;
    if (candidate.size() == 8) {
        const std::string rookMove = candidate.substr(4);
        moveText = candidate.substr(0, 4);
        castlingBonus = kCastlingBonus;
        if (!isMoveText(rookMove)) {
            return CandidateEnd::Dropped;
        }
        const int rookFrom = squareFromMoveText(rookMove, true);
        const int rookTo = squareFromMoveText(rookMove, false);
        ChessPiece* rook = rookFrom >= 0 ? strategy.pieceAt(rookFrom) : nullptr;
        if (rook == nullptr || rookTo < 0) {
            return CandidateEnd::Dropped;
        }
        guard.move(rook, rookTo);
    }

    if (!ev.planMove.empty() && moveText == ev.planMove) {
        R.weight = kPlanMoveWeight + castlingBonus;
        R.name = ev.planName;
        R.move = moveText;
        proposals.push_back(R);
        return CandidateEnd::Scored;
    }

    // The text is checked before its squares are read, so that an unreadable candidate is
    // dropped rather than ending the whole evaluation.
    if (!isMoveText(moveText)) {
        return CandidateEnd::Dropped;
    }
    const int from = squareFromMoveText(moveText, true);
    const int to = squareFromMoveText(moveText, false);
    if (from < 0 || to < 0) {
        return CandidateEnd::Dropped;
    }
    // A candidate that completes a threefold repetition while the engine's side is ahead, or lets
    // the opponent complete one with its reply, draws the game at once; its line is not played.
    // (A stalemate ends its line at ply 0 and is scored there.)
    const bool repetitionDraw =
        candidate.size() != 8 &&
        drawWhileAhead(strategy, ev.ownColour, moveText) == DrawWhileAhead::Repetition;
    const double base =
        isRepeatingMove(strategy, squareToText(from) + squareToText(to), 3)
            ? castlingBonus - kRepetitionPenalty
            : castlingBonus;

    ChessPiece* mover = strategy.pieceAt(from);
    ChessPiece* victim = nullptr;
    double score = base;
    try {
        double x = 0.0;
        if (isCaptureText(moveText)) {
            victim = strategy.pieceAt(to);
            if (victim == nullptr) {
                const int beside = besideSquare(from, to);
                victim = beside >= 0 ? strategy.pieceAt(beside) : nullptr;
            }
            // A capture with nothing to take or nothing taking it is no move.
            if (victim == nullptr || mover == nullptr) {
                return CandidateEnd::Dropped;
            }
            score = captureStart(ev, mover, victim, to, base, x, guard);
        }
        if (mover != nullptr) {
            guard.move(mover, to);
            if (dynamic_cast<ChessKing*>(mover) != nullptr) {
                score += x - kKingMoveTerm;
            } else {
                const ChessPiece* gainer =
                    bestExchangeOnSquare(mover, ev.own, ev.ownAscending, ev.enemy,
                                         ev.enemyAscending);
                if (gainer != nullptr && gainer->exchangeGain > 0) {
                    mover->exchangeGain = gainer->exchangeGain;
                }
                score += x;
                if (mover->exchangeCount >= 2) {
                    score -= mover->exchangeGain;
                }
            }

            // A candidate that leaves the own king attacked is no move.
            if (ev.ownKing != nullptr) {
                const int kingSquare = ev.ownKing->square;
                for (ChessPiece* piece : ev.enemy) {
                    if (piece != nullptr && piece->square >= 0 &&
                        !piece->reachableTarget(kingSquare).empty()) {
                        guard.restore();
                        return CandidateEnd::Dropped;
                    }
                }
            }

            if (isPawn(mover) && hasPromotionShape(moveText) && isLastRow(to)) {
                score += kPromotionGain;
                ev.promote(mover, to, moveText, guard);
            }
        }
    } catch (const std::runtime_error& error) {
        std::cerr << "ERROR" << error.what() << '\n';
    }

    if (repetitionDraw) {
        R.weight = -kPatPenalty;
        R.name = kRepetitionName;
        R.move = moveText;
        R.lineEnd = LineEnd::DrawWhileAhead;
        proposals.push_back(R);
        return CandidateEnd::Scored;
    }

    strategy.gameRecord.lookaheadMoves.push_back(moveText);
    strategy.lookaheadLastMove = moveText;
    return playLine(ev, moveText, victim, score, R, proposals, guard);
}

// Does the move of the side of `colour` mate the opponent at once?
bool matesAtOnce(WowChessStrategy& strategy, int colour, const std::string& moveText) {
    const MoveTextTrial trial(strategy, colour, moveText);
    return trial.played() && sideEnd(strategy, 1 - colour, trial.plainMove()) == SideEnd::Mated;
}

}  // namespace

MoveProposal preferLineKeepingTheLead(WowChessStrategy& strategy, const MoveProposal& chosen,
                                      const std::vector<MoveProposal>& lines, const PieceList& own,
                                      const PieceList& ownAscending, const PieceList& enemy,
                                      const PieceList& enemyAscending,
                                      const std::string& lastMove) {
    DrawRefusal refusal(strategy, own, ownAscending, enemy, enemyAscending);
    // The heaviest candidate that itself draws while ahead is the draw; a line that meets a
    // stalemate later on was drawn by the modelled replies, not by its candidate.
    for (const MoveProposal& line : lines) {
        if (line.lineEnd == LineEnd::DrawWhileAhead && refusal.refuses(line)) {
            break;
        }
    }
    return refusal.choose(chosen, lines, lastMove);
}

std::vector<std::string> candidateSlice(const std::vector<std::string>& candidates,
                                        int workerIndex, int workerCount) {
    std::vector<std::string> slice;
    const int count = std::max(1, workerCount);
    if (workerIndex < 0 || workerIndex >= count) {
        return slice;
    }
    const int n = static_cast<int>(candidates.size());
    const int per = n / count;
    const int rest = n - per * count;
    for (int i = workerIndex * per; i < (workerIndex + 1) * per; ++i) {
        slice.push_back(candidates[i]);
    }
    if (workerIndex < rest) {
        slice.push_back(candidates[n - 1 - workerIndex]);
    }
    return slice;
}

void WowChessStrategy::removeCapturedPieces() {
    BoardRecord* board = currentBoard();
    if (board == nullptr) {
        return;
    }
    const auto flagged = [](const ChessPiece* piece) {
        return piece != nullptr && piece->captured;
    };
    std::erase_if(board->secondSidePieces, flagged);
    std::erase_if(board->firstSidePieces, flagged);
    std::erase_if(board->allPieces, flagged);
}

MoveProposal* evaluateCandidateSlice(WowChessStrategy& strategy, PieceList& ownPieces,
                                     PieceList& ownPiecesAscending, PieceList& enemyPieces,
                                     PieceList& enemyPiecesAscending, const std::string& gameName,
                                     const std::string& previousMove, bool engineSide,
                                     bool skipNextRecord, bool analysisOption, int workerIndex,
                                     int workerCount, int remainingMs) {
    thread_local MoveProposal result;
    resetProposal(result);
    strategy.lineProposals.clear();
    if (stopRequested()) {
        return &result;
    }

    std::vector<MoveProposal> proposals;
    {
        Evaluation ev(strategy, ownPieces, ownPiecesAscending, enemyPieces, enemyPiecesAscending,
                      gameName);
        ev.ownKing = ev.own.empty() ? nullptr : ev.own.front();
        ev.ownColour = ev.ownKing != nullptr ? ev.ownKing->color : 0;
        ev.captureBase = firstPlyWeight.load(std::memory_order_relaxed);
        ev.mateBase = nearPlyDecay.load(std::memory_order_relaxed);
        ev.plyLimit = std::thread::hardware_concurrency() >= kThreadsForLongLines
                          ? kLongPlyLimit
                          : kShortPlyLimit;
        ev.previousMove = previousMove;
        ev.engineSide = engineSide;
        ev.sideFlag = engineSide;
        ev.skipNextRecord = skipNextRecord;
        ev.analysisOption = analysisOption;
        ev.workerIndex = workerIndex;
        ev.workerCount = std::max(1, workerCount);
        ev.remainingMs = remainingMs;

        const std::vector<std::string> slice =
            candidateSlice(strategy.candidateMoves, workerIndex, ev.workerCount);
        // Ending plans, asked once per call and only for candidates to play: the first that
        // applies gives the plan move, and a pawn ending counts promotions in the lines at a
        // fraction.
        ChessEnding* plan = slice.empty()
                                ? nullptr
                                : firstApplyingEnding(strategy.endings, ev.own, ev.ownAscending,
                                                      ev.enemy, ev.enemyAscending);
        if (plan != nullptr) {
            ev.planMove = plan->proposeMove(gameName, engineSide, strategy.gameRecord.moveCount,
                                            ev.own, ev.ownAscending, ev.enemy, ev.enemyAscending)
                              .move;
            // A plan move that draws while ahead, or that mates at once, gets no shortcut: its
            // line is played and scored as any other candidate's, and a mate then ends the
            // evaluation with the mate's weight.
            if (drawsWhileAhead(strategy, ev.ownColour, ev.planMove) ||
                matesAtOnce(strategy, ev.ownColour, ev.planMove)) {
                ev.planMove.clear();
            }
            ev.planName = plan->typeName();
            if (ev.planName.find("KingAndPawns") != std::string::npos) {
                ev.promotionGain = kPawnEndingPromotionGain;
            }
        }

        MoveProposal R;
        for (const std::string& candidate : slice) {
            TrialMoveGuard guard;
            const CandidateEnd end = playCandidate(ev, candidate, R, proposals, guard);
            if (end == CandidateEnd::ImmediateMate) {
                result = R;
                return &result;  // the guard and the evaluation make the board whole
            }
            if (end == CandidateEnd::TimeUp) {
                break;
            }
        }
        // The board whole again before the fallback looks at it.
        ev.makeWhole();

        sortHeaviestFirst(proposals);
        // The draw rule chooses over every candidate at once: here when this worker has them
        // all, in the merge of the workers' choices otherwise, which reads the lines kept here.
        strategy.lineProposals = proposals;
        if (!proposals.empty()) {
            result = ev.workerCount == 1
                         ? preferLineKeepingTheLead(strategy, proposals.front(), proposals, ev.own,
                                                    ev.ownAscending, ev.enemy, ev.enemyAscending,
                                                    strategy.enPassantMove())
                         : proposals.front();
        }
        if (!result.hasMove() && !stopRequested()) {
            result = *fallbackPieceMove(strategy, ev.own, ev.ownAscending, ev.enemy,
                                        ev.enemyAscending, gameName, ev.sideFlag, true);
            result.weight = kFallbackWeight;
        }
    }
    return &result;
}

}  // namespace com::brenod::quillmarch
