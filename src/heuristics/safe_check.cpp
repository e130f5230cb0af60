#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/strategy.h"
#include "heuristics/check_and_mate.h"
#include "heuristics/mate_search_support.h"
#include "heuristics/repetition.h"

namespace com::brenod::quillmarch {

namespace {

constexpr double kSafeCheckWeight = 0.97;
constexpr double kSafeCheckLookaheadWeight = 0.0;

}  // namespace

// setKingChecked
// A check that does not lose the checking piece: the first piece of the side in list order that
// has one wins, even when a later piece has a better check. The king's own moves are never
// proposed. When a piece's only safe check repeats the game, the next piece is asked; the piece
// is not asked for a second check.
MoveProposal* setKingChecked(WowChessStrategy& strategy, const PieceList& checkingSide,
                             const PieceList& checkingSideAscending, const PieceList& defendingSide,
                             const PieceList& defendingSideAscending, const std::string& gameName,
                             bool inLookahead) {
    thread_local MoveProposal record("setKingChecked");
    resetProposal(record);

    for (ChessPiece* piece : checkingSide) {
        if (piece == nullptr || dynamic_cast<ChessKing*>(piece) != nullptr) continue;
        const int from = piece->square;
        const int target =
            findSafeCheckingMove(strategy, piece, checkingSide, checkingSideAscending,
                                 defendingSide, defendingSideAscending, gameName);
        if (target < 0) continue;
        // The guard compares texts without capture mark, as every heuristic asks it.
        if (isRepeatingMove(strategy, moveTextOf(from, target, false), 2)) continue;
        record.move = moveTextOf(from, target, strategy.pieceAt(target) != nullptr);
        record.weight = inLookahead ? kSafeCheckLookaheadWeight : kSafeCheckWeight;
        return &record;
    }
    return &record;
}

}  // namespace com::brenod::quillmarch
