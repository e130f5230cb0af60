/*
 * Records a strategy's board state before a call and compares it afterwards, for tests that check
 * a step leaves the position as it found it. takeBoardSnapshot stores the current board's three
 * piece lists as entries holding each piece pointer with both of its square fields, plus the
 * strategy's four ordered lists and the game's move history. boardUnchanged takes a second
 * snapshot and compares the two list by list, stopping at the first difference. Its failure
 * message therefore names one list and, for board lists, the index that changed.
 */
#include "support/board_snapshot.h"

#include <sstream>

#include "board/chess_piece.h"
#include "board/strategy.h"

namespace com::brenod::quillmarch {

namespace {

// Null pointers are kept as entries whose squares stay -1, so a null still counts toward the
// list's size and keeps later entries at their positions.
std::vector<BoardSnapshot::Entry> entriesOf(const PieceList& list) {
    std::vector<BoardSnapshot::Entry> entries;
    for (const ChessPiece* piece : list) {
        BoardSnapshot::Entry entry;
        entry.piece = piece;
        if (piece != nullptr) {
            entry.square = piece->square;
            entry.currentSquare = piece->currentSquare;
        }
        entries.push_back(entry);
    }
    return entries;
}

// Both square fields are printed, since an entry can differ from its earlier state in either one
// alone.
std::string describe(const BoardSnapshot::Entry& entry) {
    std::ostringstream text;
    if (entry.piece == nullptr) {
        text << "null";
    } else {
        text << entry.piece->name << " on " << entry.square << "/" << entry.currentSquare;
    }
    return text.str();
}

// Compares one list entry by entry; appends a description of the first difference.
bool sameEntries(const char* listName, const std::vector<BoardSnapshot::Entry>& before,
                 const std::vector<BoardSnapshot::Entry>& after, std::string& message) {
    // A size change is reported before any entry is compared, so the index loop below never reads
    // past the shorter list.
    if (before.size() != after.size()) {
        message = std::string(listName) + ": size " + std::to_string(before.size()) + " became " +
                  std::to_string(after.size());
        return false;
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        const auto& was = before[i];
        const auto& is = after[i];
        if (was.piece != is.piece || was.square != is.square ||
            was.currentSquare != is.currentSquare) {
            message = std::string(listName) + "[" + std::to_string(i) + "]: " + describe(was) +
                      " became " + describe(is);
            return false;
        }
    }
    return true;
}

// Compares the whole list at once with its inequality operator, so the message names the list but
// not the position that differs.
bool samePieces(const char* listName, const PieceList& before, const PieceList& after,
                std::string& message) {
    if (before != after) {
        message = std::string(listName) + " changed its contents";
        return false;
    }
    return true;
}

}  // namespace

BoardSnapshot takeBoardSnapshot(const WowChessStrategy& strategy) {
    BoardSnapshot snapshot;
    // Without a current board the three entry lists stay empty; a later comparison fails on them
    // only when one of the two snapshots has a board holding pieces.
    if (const BoardRecord* board = strategy.currentBoard()) {
        snapshot.allPieces = entriesOf(board->allPieces);
        snapshot.firstSidePieces = entriesOf(board->firstSidePieces);
        snapshot.secondSidePieces = entriesOf(board->secondSidePieces);
    }
    snapshot.ownPieces = strategy.ownPieces;
    snapshot.ownPiecesAscending = strategy.ownPiecesAscending;
    snapshot.enemyPieces = strategy.enemyPieces;
    snapshot.enemyPiecesAscending = strategy.enemyPiecesAscending;
    snapshot.moveHistory = strategy.gameRecord.moveHistory;
    return snapshot;
}

::testing::AssertionResult boardUnchanged(const BoardSnapshot& before,
                                          const WowChessStrategy& strategy) {
    const BoardSnapshot after = takeBoardSnapshot(strategy);
    std::string message;
    // The && chain stops at the first failing list, so message holds the description of that list
    // alone.
    const bool same =
        sameEntries("allPieces", before.allPieces, after.allPieces, message) &&
        sameEntries("firstSidePieces", before.firstSidePieces, after.firstSidePieces, message) &&
        sameEntries("secondSidePieces", before.secondSidePieces, after.secondSidePieces,
                    message) &&
        samePieces("ownPieces", before.ownPieces, after.ownPieces, message) &&
        samePieces("ownPiecesAscending", before.ownPiecesAscending, after.ownPiecesAscending,
                   message) &&
        samePieces("enemyPieces", before.enemyPieces, after.enemyPieces, message) &&
        samePieces("enemyPiecesAscending", before.enemyPiecesAscending,
                   after.enemyPiecesAscending, message);
    if (!same) {
        return ::testing::AssertionFailure() << message;
    }
    // Checked only after every list matches, and reported without saying which move changed.
    if (before.moveHistory != after.moveHistory) {
        return ::testing::AssertionFailure() << "moveHistory changed";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace com::brenod::quillmarch
