#pragma once

#include <string>
#include <vector>

#include "board/board_record.h"
#include "board/move_proposal.h"
#include "heuristics/move_analyses.h"

namespace com::brenod::quillmarch {

class ChessPiece;
class WowChessStrategy;

// The working state of one captureOrDefendPieces call, shared by its phases: the escape of the
// threatened piece, the guard of it and the choice of a capture. Everything starts afresh at
// each call.
struct CaptureOrDefendState {
    double weightFloor = 2.01;              // least weight of a capture (0.0 at Skill Level 3)
    bool deepInLookahead = false;           // inside the look-ahead at ply 4 or later
    std::vector<MoveAnalysis> analyses;     // the own captures, best first
    int secondWeight = 0;                   // "weight" of the second analysis
    ChessPiece* threatenedPiece = nullptr;  // the own piece the opponent wins most by
    double threatGain = 10.0;               // the opponent's gain on it
    int threatenedSquare = -1;
    ChessPiece* threatAttacker = nullptr;  // the enemy piece that wins it
    int attackerSquare = -1;
    int threatEntries = 0;  // entries of the opponent's capture list
    bool threatSeen = false;
    int promotionSquare = -1;  // where a threatening pawn promotes with its next step
    double bestLoss = 10.0;    // least loss of an escape square
    bool escapeAccepted = false;
    std::string escapeMove;
    double escapeWeight = 0.0;
    double bestGuardScore = 10.0;  // best guard score (lower is better)
    bool guardAccepted = false;
    std::string guardMove;
    double guardWeight = 0.0;
    int defendedSquare = -1;  // the threatened piece's square once defended
    int defendedValue = 0;
    int rememberedSquare = -1;        // an accepted escape's square, then each capture's target
    MoveProposal keptSafetyProposal;  // the opponent's last setPieceAlwaysCaptured answer
};

// One call: its arguments, the current board and the state.
struct CaptureOrDefendCall {
    WowChessStrategy& strategy;
    MoveProposal& record;
    const PieceList& ownPieces;
    const PieceList& ownPiecesAscending;
    const PieceList& enemyPieces;
    const PieceList& enemyPiecesAscending;
    const std::string& gameName;
    bool side = false;
    int skillLevel = 0;
    std::string& returnStringOut;
    bool inLookahead = false;
    bool strictCaptureFilter = false;
    int ply = 0;
    BoardRecord* board = nullptr;  // the current board when the call began
    CaptureOrDefendState state;

    ChessPiece* ownKing() const { return ownPieces.empty() ? nullptr : ownPieces.front(); }
    // Some enemy piece reaches the own king's square.
    bool ownKingAttacked() const;
    // The opponent's best capture now ([victim, capturer] pairs).
    PieceList opponentCaptures(bool deeper) const;
};

// The weight of a defended piece: its value, or 2.1 for a pawn below Skill Level 3.
double defenceWeightOf(const CaptureOrDefendCall& call, const ChessPiece* piece);

// Moves the threatened piece away. True when an escape losing nothing was accepted, which
// makes the guard search unnecessary.
bool escapeThreatenedPiece(CaptureOrDefendCall& call);

// Guards the threatened piece with another own piece stepping to an empty square.
void guardThreatenedPiece(CaptureOrDefendCall& call);

// Walks the analyses and accepts the first capture that fits; true when one was accepted (the
// record then holds it).
bool chooseCapture(CaptureOrDefendCall& call);

}  // namespace com::brenod::quillmarch
