// Capture or defend pieces: the entry, the threat, and the assembly of the defence result. The
// escape, the guard and the capture choice live in threatened_piece_escape.cpp,
// threatened_piece_guard.cpp and capture_choice.cpp.

#include "heuristics/capture_or_defend.h"

#include <algorithm>

#include "board/chess_pawn.h"
#include "board/chess_piece.h"
#include "board/notation.h"
#include "board/numbers.h"
#include "board/strategy.h"
#include "board/trial_move_guard.h"
#include "heuristics/capture_analysis.h"
#include "heuristics/capture_or_defend_state.h"
#include "heuristics/exchange.h"

namespace com::brenod::quillmarch {

namespace {

constexpr double kWeightFloor = 2.01;
constexpr double kTopLevelWeightFloor = 0.0;
constexpr int kTopSkillLevel = 3;
constexpr int kDeepLookaheadPly = 4;
constexpr double kNoThreat = 0.0;
// A defence losing more than this is tagged "block".
constexpr double kTolerableLoss = 1.0;
const std::string kBlockTag = "block";

bool defenceSearched(int skillLevel) { return skillLevel >= 1 && skillLevel <= 3; }

// The last move (the look-ahead's own inside a line, else the game's) was a pawn's move written
// as a plain 4-character text, a double step among them ("d7d5"): a capture written with its
// mark ("d6xe5") never counts. Only then are king victims weighed and an en-passant capture
// of that pawn offered.
bool lastMoveWasPawnMove(WowChessStrategy& strategy, bool inLookahead, std::string& lastMove) {
    if (strategy.gameRecord.moveHistory.empty()) return false;
    lastMove = inLookahead ? strategy.lookaheadLastMove : strategy.lastMove();
    if (lastMove.size() != 4 || !isMoveText(lastMove)) return false;
    const int from = squareFromMoveText(lastMove, true);
    const int to = squareFromMoveText(lastMove, false);
    if (from < 0 || to < 0) return false;
    auto* pawn = dynamic_cast<ChessPawn*>(strategy.pieceAt(to));
    return pawn != nullptr && !pawn->captured && from % 10 != to % 10;
}

// The threatening pawn promotes with its next step: where it would go then (the first of its
// free squares), or -1.
int promotionSquareOf(ChessPiece* attacker) {
    auto* pawn = dynamic_cast<ChessPawn*>(attacker);
    if (pawn == nullptr || pawn->square < 0) return -1;
    const int from = pawn->square;
    const int step = pawn->findFreeStep(true, false);
    if (step < 0) return -1;
    std::string text;
    {
        TrialMoveGuard trial;
        trial.move(pawn, step);
        text = squareToText(from) + squareToText(step);
    }
    const bool promotes = text.size() >= 4 && ((text[1] == '2' && text[3] == '1') ||
                                               (text[1] == '7' && text[3] == '8'));
    if (!promotes) return -1;
    const SquareList free = pawn->freeTargets();
    return free.empty() ? -1 : free.front();
}

// Finds the own piece the opponent wins most by. False when there is none.
bool findThreat(CaptureOrDefendCall& call) {
    CaptureOrDefendState& s = call.state;
    const PieceList threats = call.opponentCaptures(false);
    if (threats.empty() || threats.front() == nullptr) {
        s.threatGain = kNoThreat;
        return false;
    }
    s.threatenedPiece = threats.front();
    s.threatGain = s.threatenedPiece->exchangeGain;
    s.threatenedSquare = s.threatenedPiece->square;
    s.threatAttacker = threats.size() > 1 ? threats[1] : nullptr;
    s.attackerSquare = s.threatAttacker != nullptr ? s.threatAttacker->square : -1;
    s.threatEntries = static_cast<int>(threats.size());
    s.threatSeen = true;
    s.promotionSquare = promotionSquareOf(s.threatAttacker);
    return true;
}

// A capture outweighs the threat: no defence is searched or proposed.
bool captureOutweighsThreat(const CaptureOrDefendState& s) {
    return s.secondWeight > 0 && s.secondWeight > s.threatGain;
}

void writeDefence(CaptureOrDefendCall& call) {
    CaptureOrDefendState& s = call.state;
    MoveProposal& record = call.record;
    if (s.bestLoss > kTolerableLoss && s.bestGuardScore > kTolerableLoss) {
        record.detail = kBlockTag + (s.guardAccepted    ? s.guardMove
                                     : s.escapeAccepted ? s.escapeMove
                                                        : std::string());
        record.secondaryWeight = std::min(s.bestGuardScore, s.bestLoss);
    }
    if (s.guardAccepted && !s.guardMove.empty()) {
        record.move = s.guardMove;
        record.weight = s.guardWeight;
        record.fromSquare = s.attackerSquare;
        record.targetSquare = s.threatenedSquare;
    } else if (s.escapeAccepted && !s.escapeMove.empty()) {
        record.move = s.escapeMove;
        record.weight = s.escapeWeight;
        record.fromSquare = s.attackerSquare;
        record.targetSquare = s.threatenedSquare;
    } else {
        record.targetSquare = s.threatenedSquare;
    }
}

void run(CaptureOrDefendCall& call) {
    CaptureOrDefendState& s = call.state;
    WowChessStrategy& strategy = call.strategy;
    s.weightFloor = strategy.gameRecord.searchSkillLevel == kTopSkillLevel ? kTopLevelWeightFloor
                                                                           : kWeightFloor;
    s.deepInLookahead = call.inLookahead && call.ply >= kDeepLookaheadPly;
    call.board = strategy.currentBoard();

    // First pass: the analyses, the threat and a defence.
    std::string lastMove;
    const bool pawnMoved = lastMoveWasPawnMove(strategy, call.inLookahead, lastMove);
    buildMoveAnalyses(strategy, s.analyses, call.ownPieces, call.enemyPieces,
                      call.ownPiecesAscending, call.enemyPiecesAscending, call.ownKing(),
                      call.gameName, call.side, !pawnMoved, nullptr, nullptr, call.inLookahead,
                      pawnMoved ? lastMove : std::string(), true);
    if (!s.analyses.empty()) {
        const MoveAnalysis& first = s.analyses.front();
        analysisInt(first, "weight");       // read for its check only
        analysisInt(first, "ownPosition");  // read for its check only
        const auto it = first.find("returnString");
        call.returnStringOut = it == first.end() ? std::string() : it->second;
    }
    if (s.analyses.size() >= 2) s.secondWeight = analysisInt(s.analyses[1], "weight");

    if (defenceSearched(call.skillLevel) && findThreat(call) && !captureOutweighsThreat(s)) {
        if (!escapeThreatenedPiece(call)) guardThreatenedPiece(call);
    }

    // Second pass: a capture, or else the defence.
    if (chooseCapture(call)) return;
    if (!defenceSearched(call.skillLevel) || !s.threatSeen || captureOutweighsThreat(s)) return;
    writeDefence(call);
}

}  // namespace

bool CaptureOrDefendCall::ownKingAttacked() const {
    ChessPiece* king = ownKing();
    return king != nullptr && firstAttacker(king, enemyPieces) != nullptr;
}

PieceList CaptureOrDefendCall::opponentCaptures(bool deeper) const {
    return findCapturablePieces(strategy, ownPiecesAscending, enemyPieces, enemyPiecesAscending,
                                deeper, false, true, gameName, false, -1);
}

// captureOrDefendPieces
// A capture worth making, or the defence of the own piece the opponent wins most by.
MoveProposal* captureOrDefendPieces(WowChessStrategy& strategy, const PieceList& ownPieces,
                                    const PieceList& ownPiecesAscending,
                                    const PieceList& enemyPieces,
                                    const PieceList& enemyPiecesAscending,
                                    const std::string& gameName, bool side, int skillLevel,
                                    std::string& returnStringOut, bool inLookahead,
                                    bool strictCaptureFilter, int ply) {
    thread_local MoveProposal record("captureOrDefendPieces");
    resetProposal(record);
    CaptureOrDefendCall call{
        strategy, record,  ownPieces,  ownPiecesAscending, enemyPieces, enemyPiecesAscending,
        gameName, side,    skillLevel, returnStringOut,    inLookahead, strictCaptureFilter,
        ply,      nullptr, {}};
    run(call);
    clearAnalyses(call.state.analyses);
    return &record;
}

}  // namespace com::brenod::quillmarch
