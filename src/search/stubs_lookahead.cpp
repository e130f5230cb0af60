// Temporary stand-in for the look-ahead until its own source exists: no proposal.
#include "search/lookahead.h"

namespace com::brenod::quillmarch {

MoveProposal* evaluateCandidateSlice(WowChessStrategy& /*strategy*/, PieceList& /*ownPieces*/,
                                     PieceList& /*ownPiecesAscending*/,
                                     PieceList& /*enemyPieces*/,
                                     PieceList& /*enemyPiecesAscending*/,
                                     const std::string& /*gameName*/,
                                     const std::string& /*previousMove*/, bool /*engineSide*/,
                                     bool /*skipNextRecord*/, bool /*analysisOption*/,
                                     int /*workerIndex*/, int /*workerCount*/,
                                     int /*remainingMs*/) {
    thread_local MoveProposal result;
    resetProposal(result);
    return &result;
}

}  // namespace com::brenod::quillmarch
