// A copy of the strategy for one worker thread: its own pieces, boards, records, maps and plans.

#include <memory>
#include <string>
#include <unordered_set>

#include "board/chess_bishop.h"
#include "board/chess_king.h"
#include "board/chess_knight.h"
#include "board/chess_pawn.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"
#include "board/piece_adoption.h"
#include "board/strategy.h"
#include "plans/ending_plans.h"

namespace com::brenod::quillmarch {

namespace {

// The text a copy's name starts with; the constructor appends the square. It is the original's
// name, unless a copy already holds that name followed by the square: the look-ahead finds a
// worker's pieces by name, yet two names can run together with their squares ("queenBlack7" on
// 75 and "queenBlack77" on 5 both give "queenBlack775"). Then a "_" stands between name and
// square ("queenBlack77_5"), one more for every further clash, so no two copies share a name.
std::string copyPrefix(const ChessPiece& original, const std::unordered_set<std::string>& taken) {
    const std::string square = std::to_string(original.square);
    std::string prefix = original.name;
    while (taken.count(prefix + square) != 0) {
        prefix += '_';
    }
    return prefix;
}

// A new piece of the same class as the original on the same square, named the prefix followed
// by the square (the constructor appends it), owned by the clone from the start. The move state
// a worker's castling and en-passant tests read is carried over too. Null for a piece of no
// known class.
std::unique_ptr<ChessPiece> copyPiece(const ChessPiece& original, const std::string& prefix,
                                      WowChessStrategy* owner, const std::string& gameName) {
    const int square = original.square;
    const int color = original.color;
    std::unique_ptr<ChessPiece> copy;
    if (dynamic_cast<const ChessKing*>(&original) != nullptr) {
        copy = std::make_unique<ChessKing>(square, color, prefix, owner, gameName);
    } else if (dynamic_cast<const ChessQueen*>(&original) != nullptr) {
        copy = std::make_unique<ChessQueen>(square, color, prefix, owner, gameName);
    } else if (dynamic_cast<const ChessRook*>(&original) != nullptr) {
        copy = std::make_unique<ChessRook>(square, color, prefix, owner, gameName);
    } else if (dynamic_cast<const ChessBishop*>(&original) != nullptr) {
        copy = std::make_unique<ChessBishop>(square, color, prefix, owner, gameName);
    } else if (dynamic_cast<const ChessKnight*>(&original) != nullptr) {
        copy = std::make_unique<ChessKnight>(square, color, prefix, owner, gameName);
    } else if (dynamic_cast<const ChessPawn*>(&original) != nullptr) {
        copy = std::make_unique<ChessPawn>(square, color, prefix, owner, gameName, square,
                                           original.value);
    } else {
        return nullptr;
    }
    copy->tag = original.tag;
    copy->startSquare = original.startSquare;
    copy->castlingAllowed = original.castlingAllowed;
    copy->enPassantSquare = original.enPassantSquare;
    copy->previousSquare = original.previousSquare;
    copy->setStrategy(owner);
    return copy;
}

// Copies the pieces of one side list of the parent into the clone's current board. names holds
// the names of the clone's copies so far and takes the new ones.
PieceList copySide(const PieceList& parentSide, WowChessStrategy& clone, bool firstSide,
                   const std::string& gameName, std::unordered_set<std::string>& names) {
    PieceList copies;
    for (const ChessPiece* original : parentSide) {
        if (original == nullptr) {
            continue;
        }
        std::unique_ptr<ChessPiece> copy =
            copyPiece(*original, copyPrefix(*original, names), &clone, gameName);
        if (copy == nullptr) {
            continue;
        }
        names.insert(copy->name);
        ChessPiece* raw = copy.get();
        // Without the limit flag addPiece neither resets the game record nor caps a side.
        adoptPiece(clone, std::move(copy), firstSide, gameName, 1, false);
        copies.push_back(raw);
    }
    return copies;
}

}  // namespace

WowChessStrategy* WowChessStrategy::clone(const std::string& gameName, int workerIndex) const {
    // Held by a smart pointer while it is built: an exception destroys the partly built clone
    // with everything it holds and leaves the parent as it was.
    auto copy = std::make_unique<WowChessStrategy>();
    copy->instanceName = "cloned" + std::to_string(workerIndex);
    // The name is set first, so newGame registers the opening plans in worker 0 only.
    copy->newGame(gameName);
    // A worker asks every ending plan twice: newGame's six, then six more in the same order.
    appendEndingPlans(*copy);
    copy->setSavedMoveHistory(getSavedMoveHistory());

    PieceList secondCopies;
    PieceList firstCopies;
    if (const BoardRecord* board = currentBoard(); board != nullptr) {
        const PieceList secondSide = board->secondSidePieces;
        const PieceList firstSide = board->firstSidePieces;
        std::unordered_set<std::string> names;
        secondCopies = copySide(secondSide, *copy, false, gameName, names);
        firstCopies = copySide(firstSide, *copy, true, gameName, names);
    }
    copy->snapshotPieceSquares(secondCopies, firstCopies);

    // The game record: the constructor's values, with the parent's history and search values
    // when the parent's record has a name. The clone's record itself stays unnamed.
    GameRecord record;
    if (!gameRecord.name.empty()) {
        record.moveHistory = gameRecord.moveHistory;
        record.searchRecordsFrom = gameRecord.searchRecordsFrom;
        record.searchSkillLevel = gameRecord.searchSkillLevel;
        record.moveCount = gameRecord.moveCount;
        record.blockingPieceSquare = gameRecord.blockingPieceSquare;
        record.blockingPieceColour = gameRecord.blockingPieceColour;
        record.skipNextRecord = gameRecord.skipNextRecord;
        record.analysisOption = gameRecord.analysisOption;
        record.openingType = gameRecord.openingType;
        record.lookaheadFlag = gameRecord.lookaheadFlag;
    }
    // Every worker asks the draw test about the whole game's repetitions, whatever the record's
    // name.
    record.positionCounts = gameRecord.positionCounts;
    record.positionRepeated = gameRecord.positionRepeated;
    // The same for the en-passant capture a FEN leaves open.
    record.fenDoubleStep = gameRecord.fenDoubleStep;
    copy->gameRecord = record;

    copy->gameModes = gameModes;
    copy->candidateMoves = candidateMoves;
    copy->whiteCastled = whiteCastled;
    copy->blackCastled = blackCastled;
    return copy.release();
}

}  // namespace com::brenod::quillmarch
