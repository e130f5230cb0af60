#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace com::brenod::quillmarch {

// The one result record of the decision machinery: every heuristic, plan and decision step
// answers with a MoveProposal carrying at most one move and the weight its proposer gives it.
// An empty move means that nothing was found, whatever the weight. Proposals are compared by
// weight alone, heaviest first.
//
// Each named heuristic keeps one per-thread record and resets it on every call:
//     thread_local MoveProposal rec("castling");
//     resetProposal(rec);
// A caller that wants to keep a result copies the record before the same heuristic runs again
// on its thread. The record has copies only (no move operations), so vectors of proposals copy.
// How a Skill Level 3 look-ahead line ended for the engine's side, so that the draw rule of the
// look-ahead's choice finds the candidates that throw a won game away as a draw.
enum class LineEnd : std::int8_t {
    Unknown,        // not a look-ahead line, or a line that did not end in a draw while ahead
    DrawWhileAhead  // the line ended in a draw (stalemate, repetition) with the side ahead
};

struct MoveProposal {
    std::string name;                // the proposer's name, such as "performMateInTwo"
    std::string move;                // the proposed move text; empty when nothing was found
    double weight = 0.0;             // the proposal's weight
    std::string detail;              // a tag such as "mate" or a text beginning with "block"
    std::int32_t level = 0;          // printed in the status line; the worker merge tests >= 1
    std::int32_t fromSquare = -1;    // the moving piece's square
    double secondaryWeight = 0.0;    // a second weight (capture or defend); not reset per call
    std::int32_t targetSquare = -1;  // the square of the piece aimed at; not reset per call
    std::string context;             // free text searched by the worker merge; not reset per call
    LineEnd lineEnd = LineEnd::Unknown;  // set by the look-ahead on its lines only

    MoveProposal();
    explicit MoveProposal(const std::string& proposerName);
    MoveProposal(const MoveProposal& other);
    MoveProposal& operator=(const MoveProposal& other);
    ~MoveProposal();

    // True when the proposal carries a move.
    bool hasMove() const { return !move.empty(); }
};

// Clears the fields a heuristic fills on each call: move and detail become empty, weight 0.0,
// level 0, fromSquare -1 and lineEnd Unknown. name, secondaryWeight, targetSquare and context keep what the
// previous call on this thread left there. Returns the record.
MoveProposal& resetProposal(MoveProposal& proposal);

// Orders the proposals heaviest first; proposals of equal weight keep their order.
void sortHeaviestFirst(std::vector<MoveProposal>& proposals);

}  // namespace com::brenod::quillmarch
