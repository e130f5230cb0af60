#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/board_record.h"

namespace com::brenod::quillmarch {

class ChessPiece;
class WowChessStrategy;

// One weighed capture as a map from text keys to decimal texts. The keys of a capture's map:
//   "weight"            primaryWeight - weightDeduction (16-bit)
//   "extraWeight"       always "0.000000"
//   "primaryWeight", "totalWeight", "position", "ownPosition", "oppositePosition",
//   "capturesNumber", "firstWeight"   the MoveCandidate fields of the same names
//   "returnString"      mover's square, "x", target square, "<", the call's suffix number
//                       ("e4xd5<3"; the same suffix in every map of one call)
//   "checked"           "1" or "0"
//   "ownWeight"         ownWeight when the call's threat marker is set, else "0"
// The fallback map (no capture worth listing) holds "-1" in "weight", "extraWeight",
// "primaryWeight", "position", "ownPosition" and "oppositePosition", an empty "returnString",
// "0" in "capturesNumber", "firstWeight", "ownWeight" and "checked", and no "totalWeight".
// Readers convert the values with textToInt (board/numbers.h).
using MoveAnalysis = std::unordered_map<std::string, std::string>;

// One kept capture of buildMoveAnalyses before it becomes a map; only that call uses it.
struct MoveCandidate {
    std::int32_t position = -1;          // target square of the capture
    std::int32_t ownPosition = -1;       // square of the capturing piece
    std::int32_t oppositePosition = -1;  // square of the captured piece (en passant differs)
    std::int32_t primaryWeight = 0;      // gross weight of the capture
    std::int32_t weightDeduction = 0;    // always 0
    std::int32_t secondCaptureTerm = 0;  // nextCaptureGain after a lone two-capture line
    std::int32_t totalWeight = 0;        // primary + next gain - ownWeight - secondCaptureTerm
    std::int32_t ownWeight = 0;          // the opponent's best gain after the capture
    std::int32_t nextCaptureGain = 0;    // the own side's best gain at the end of the line
    bool checked = false;                // the own side reaches the enemy king at the line's end
    bool victimAttacksMover = false;     // the captured piece attacks the mover's square
    std::int32_t capturesNumber = 1;     // captures in the weighed line, 1 to 4
    std::int32_t firstWeight = 0;        // the mover's value
};

// Weighs every capture the own side can make now and fills out (emptied first) with one map per
// kept capture, best first, or with the fallback map alone; out is never empty.
//
//   ownSide / enemySide                the two sides by value descending
//   ownSideAscending / enemySideAscending  the same by value ascending; the movers are taken
//                                      from ownSideAscending in its order
//   ownKing           the piece whose safety makes a capture legal (callers pass the own king)
//   gameName          handed on to the look-ups and analyses
//   side              handed on to setPieceAlwaysCaptured
//   skipKingVictims   a capture of a king is not weighed
//   onlyMover         when given, only the own piece on its square moves
//   onlyTarget        when given, only the target square equal to its square is weighed
//   inLookahead       handed on to promotionPattern and setPieceAlwaysCaptured
//   enPassantMoveText when not empty, each mover's enPassantTarget for it is added to its targets
//   weighThreats      apply the trap and promotion penalties and the threat test
//
// A side without its king, or a null ownKing, gives the fallback map. Every trial move is taken
// back; only the pieces' exchange scratch fields and the heuristics' records change.
void buildMoveAnalyses(WowChessStrategy& strategy, std::vector<MoveAnalysis>& out,
                       const PieceList& ownSide, const PieceList& enemySide,
                       const PieceList& ownSideAscending, const PieceList& enemySideAscending,
                       ChessPiece* ownKing, const std::string& gameName, bool side,
                       bool skipKingVictims, ChessPiece* onlyMover, ChessPiece* onlyTarget,
                       bool inLookahead, const std::string& enPassantMoveText, bool weighThreats);

// The value of an analysis key as a number; a missing key reads as an empty text, so it throws
// like any text that is not a number.
int analysisInt(const MoveAnalysis& analysis, const char* key);

// The sum of the pieces' values.
int valueSum(const PieceList& pieces);

// Destroys the list's maps and leaves it empty.
void clearAnalyses(std::vector<MoveAnalysis>& analyses);

}  // namespace com::brenod::quillmarch
