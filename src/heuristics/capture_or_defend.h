#pragma once

#include <string>

#include "board/board_record.h"
#include "board/move_proposal.h"

namespace com::brenod::quillmarch {

class WowChessStrategy;

// Capture or defend pieces: is there a capture worth making, and if not, is one of the own
// pieces hanging and how is it saved? It weighs the own side's captures (buildMoveAnalyses),
// finds the own piece the opponent wins most by, searches a defence for it (moving it away, then
// guarding it with another piece) and finally walks the captures, best first, accepting the
// first that fits the threat and survives the opponent's replies. An accepted capture wins over
// any defence.
//
//   ownPieces / ownPiecesAscending      the side to move, by value descending (king first) and
//                                       ascending
//   enemyPieces / enemyPiecesAscending  the other side
//   side               handed on to the heuristics called
//   skillLevel         a defence is searched only at Skill Levels 1 to 3
//   returnStringOut    receives the "returnString" of the last analysis read
//   inLookahead        set inside the look-ahead; with ply >= 4 one capture test is skipped
//   strictCaptureFilter  the opening step's narrower capture filter
//
// Returns the thread's record named "captureOrDefendPieces": a capture (move, weight), or a
// defence (move, weight, fromSquare = the threatening piece's square, targetSquare = the
// threatened piece's square); when no defence loses at most 1, detail is "block" followed by
// the defence move (if any) and secondaryWeight the least loss found. Every trial move is taken
// back; an accepted guard reinstalls the current board's side-list copies.
// Throws std::runtime_error when an analysis value is no number.
MoveProposal* captureOrDefendPieces(WowChessStrategy& strategy, const PieceList& ownPieces,
                                    const PieceList& ownPiecesAscending,
                                    const PieceList& enemyPieces,
                                    const PieceList& enemyPiecesAscending,
                                    const std::string& gameName, bool side, int skillLevel,
                                    std::string& returnStringOut, bool inLookahead,
                                    bool strictCaptureFilter, int ply);

}  // namespace com::brenod::quillmarch
