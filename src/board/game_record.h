#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace com::brenod::quillmarch {

// searchRecordsFrom before any search: every entry of the history is a move of the game.
inline constexpr std::size_t kNoSearchRecords = static_cast<std::size_t>(-1);

// GameRecord is the game in play: the move history and its companion lists, the game's name,
// its counters and the Skill Level of the search. Copies are deep.
//
// positionCounts counts how often each position of the game has stood on the board (keys from
// positionKey in board/position_history.h: placement, side to move, castling rights and a legal
// en-passant capture); the replay of the received moves fills it through recordPosition, which
// also keeps positionRepeated, so that the draw test can skip the repetition questions in the
// usual game where no position has come back yet.
//
// During a search some decision steps write their candidate moves into moveHistory too (the
// stalemate release, the development step), and other steps read them there. Those records are
// no moves of the game: searchRecordsFrom marks where they begin, and gameMoveCount() counts the
// entries before it, the game's own moves as replayed from the "position" command.
struct GameRecord {
    std::vector<std::string> moveHistory;     // the game's move texts in order
    std::vector<std::string> lookaheadMoves;  // the look-ahead's working copy of the history
    std::vector<std::string> moveNotes;       // a note beside recorded moves
    std::vector<std::string> spareMoves;      // emptied by the search request, never filled
    std::string name;                         // the game name
    int firstCounter = 0;                     // shown by firstCounterText; nothing changes it
    int secondCounter = 0;                    // shown by secondCounterText; nothing changes it
    int searchSkillLevel = 0;                 // the Skill Level the search request was given
    int moveCount = 0;                        // moves recorded; 0 marks a game's first move
    std::int64_t chooseMoveStartMs = 0;       // wall clock when the move chooser started
    int blockingPieceSquare = -1;             // square of a blocking piece, -1 for none
    int blockingPieceColour = -1;             // the colour of that piece
    bool skipNextRecord = false;              // the next recordMove records nothing
    bool analysisOption = false;              // an option of the search request
    bool stalemateLatch = false;              // set by the stalemate step
    int openingType = 0;                      // the "Opening type" of the search request
    int spareValue = 0;                       // written by the search request, never read
    bool lookaheadFlag = false;               // copy of the move chooser's look-ahead flag
    std::unordered_map<std::string, int> positionCounts;  // position key -> times it occurred
    bool positionRepeated = false;  // some count of positionCounts has reached 2
    // moveHistory's length when the first search on this record began (findMove sets it), so
    // the entries from there on are the decision steps' records; a move makeMove records later
    // is a move of the game again and clears the mark. kNoSearchRecords: no search has begun.
    std::size_t searchRecordsFrom = kNoSearchRecords;
    // The pawn's double step ("d7d5") that a FEN's en-passant field stands for, "" without one.
    // It is no move of the game, so moveHistory and moveCount never hold it; it only leaves the
    // en-passant capture open until the game's first move (WowChessStrategy::enPassantMove).
    std::string fenDoubleStep;

    // The entries of moveHistory that are moves of the game: those before searchRecordsFrom.
    std::size_t gameMoveCount() const { return std::min(searchRecordsFrom, moveHistory.size()); }
};

// SearchContext holds values of the search in progress.
struct SearchContext {
    std::string gameName;           // the game name given to newGame
    bool spareFlag = false;         // never read
    int chooseMoveCount = 0;        // calls of the move chooser; nothing reads it
    int currentSkillLevel = -1;     // the Skill Level of the move chooser call in progress
    int spareValue = 0;             // never read
    std::string movesText;          // chooseMove's previousMove (the move before the game's
                                    // last one); nothing reads it
    std::string spareText;          // makeMove stores its spare text here; nothing reads it
    bool spareFlag2 = false;        // never read
    int spareValue2 = 0;            // never read
    int runawayPawnSquare = 0;      // enemy pawn running to promotion; starts on a8, not -1
    bool spareFlag3 = true;         // never read
    bool castleMoveOption = false;  // never set; handed to the pieces' castleMove
};

}  // namespace com::brenod::quillmarch
