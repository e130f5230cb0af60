#include "board/strategy.h"

#include <exception>
#include <iostream>
#include <unordered_set>

#include "board/chess_piece.h"
#include "board/random.h"
#include "plans/chess_ending.h"
#include "plans/chess_opening.h"

namespace com::brenod::quillmarch {

namespace {

// Deletes every plan of a list through its virtual destructor and empties the list.
template <typename Plan>
void deletePlans(std::vector<Plan*>& plans) {
    for (Plan*& plan : plans) {
        delete plan;
        plan = nullptr;
    }
    plans.clear();
}

// Makes sure no piece is owned by two records: a piece already listed on a side of an earlier
// record loses its entry in the later one, so destroying all records deletes it once.
void dropSharedOwnership(std::vector<BoardRecord*>& records) {
    std::unordered_set<ChessPiece*> owned;
    std::unordered_set<BoardRecord*> visited;
    for (BoardRecord*& record : records) {
        if (record == nullptr) {
            continue;
        }
        if (!visited.insert(record).second) {
            record = nullptr;  // the same record twice in the list is destroyed once
            continue;
        }
        if (record->name.empty()) {
            continue;  // an unnamed record owns nothing
        }
        for (PieceList* side : {&record->firstSidePieces, &record->secondSidePieces}) {
            for (ChessPiece*& piece : *side) {
                if (piece != nullptr && !owned.insert(piece).second) {
                    piece = nullptr;
                }
            }
        }
    }
}

}  // namespace

WowChessStrategy::WowChessStrategy() {
    // Every member starts from its initialiser in the class. The last step seeds this thread's
    // random generator, which draws the direction orders.
    seedThreadRandom();
}

WowChessStrategy::~WowChessStrategy() {
    // 1. The value-ordered lists only point at pieces of the boards.
    ownPieces.clear();
    ownPiecesAscending.clear();
    enemyPieces.clear();
    enemyPiecesAscending.clear();

    // 2. Release the pieces. Each named record deletes the pieces of its side lists; a piece
    // held by two records belongs to the first of them only. When anything escapes here the
    // rest of the clean-up is skipped and the members are simply destroyed.
    try {
        dropSharedOwnership(boards);
        for (BoardRecord* record : boards) {
            if (record != nullptr) {
                record->releasePieces();
            }
        }
    } catch (const std::exception&) {
        std::cout << "Exception occurred" << std::endl;
        return;
    }

    // 3. Free the board records; their pieces are gone already.
    for (BoardRecord*& record : boards) {
        delete record;
        record = nullptr;
    }
    boards.clear();

    // 4. The game's text lists.
    savedMoveHistory.clear();
    ownPieceSquares.clear();
    enemyPieceSquares.clear();

    // 5. The chosen plans only point into the plan lists.
    chosenOpenings.clear();
    chosenEndings.clear();

    // 6. The plans belong to this strategy.
    deletePlans(openings);
    deletePlans(endings);
    deletePlans(learnedOpenings);

    // 7. Nothing fills spareList. The clones in finishedClones belong to the search thread,
    // which deletes them after the merge.
    spareList.clear();
}

}  // namespace com::brenod::quillmarch
