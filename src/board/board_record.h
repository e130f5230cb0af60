#pragma once

#include <string>
#include <vector>

namespace com::brenod::quillmarch {

class ChessPiece;
using PieceList = std::vector<ChessPiece*>;

// BoardRecord is one board: every piece in the order it was added and one list per side. The
// first side is the one whose pieces have topSide set (they start on rows 0 and 1). A record
// with a name owns the pieces of its two side lists and deletes them when destroyed; an unnamed
// record, such as the oriented copies handed out by orientedBoard(), owns nothing. All lists of
// a record hold the same piece objects.
struct BoardRecord {
    BoardRecord() = default;
    explicit BoardRecord(const std::string& recordName) : name(recordName) {}
    // Copies are views: the copy's lists point at the same pieces. Only use copies as
    // unnamed records (the copy constructor keeps the name, so callers clear it).
    BoardRecord(const BoardRecord&) = default;
    BoardRecord& operator=(const BoardRecord&) = default;
    ~BoardRecord();

    // Deletes the side lists' pieces when the record is named (see the destructor), then
    // empties every list. Safe to call twice.
    void releasePieces();

    std::string name;
    PieceList allPieces;
    PieceList firstSidePieces;
    PieceList secondSidePieces;
    PieceList firstSideCopy;   // the first side list as addPiece last left it
    PieceList secondSideCopy;  // the same for the second side
    PieceList spareSidePieces;  // stays empty
    bool firstSideIsWhite = false;
    bool firstSideIsWhiteToo = false;  // set with firstSideIsWhite, never read
    int firstSideCount = 0;
    int secondSideCount = 0;
    int spareCount = 0;  // stays 0
    int oriented = 0;    // set by orientedBoard on the current board, never read
};

// The plausibility test a piece must pass before a named record deletes it: colour 0 or 1,
// square -1 to 77, value 1 to 10 and a label holding "White" or "Black".
bool isPlausiblePiece(const ChessPiece* piece);

}  // namespace com::brenod::quillmarch
