#include "board/board_record.h"

#include <algorithm>
#include <cstddef>

#include "board/chess_piece.h"

namespace com::brenod::quillmarch {

bool isPlausiblePiece(const ChessPiece* piece) {
    if (piece == nullptr) {
        return false;
    }
    if (piece->color != 0 && piece->color != 1) {
        return false;
    }
    if (piece->square < -1 || piece->square > 77) {
        return false;
    }
    if (piece->value < 1 || piece->value > 10) {
        return false;
    }
    return piece->label.find("White") != std::string::npos ||
           piece->label.find("Black") != std::string::npos;
}

BoardRecord::~BoardRecord() { releasePieces(); }

void BoardRecord::releasePieces() {
    if (!name.empty()) {
        // A piece listed twice (both sides, or twice in one list) is still deleted only once:
        // an entry is deleted only when no earlier entry of the two lists names the same piece.
        // Nothing here allocates, so a destructor that calls it cannot throw.
        auto listedBefore = [this](const PieceList& list, std::size_t index) {
            const ChessPiece* piece = list[index];
            if (&list == &firstSidePieces &&
                std::find(secondSidePieces.begin(), secondSidePieces.end(), piece) !=
                    secondSidePieces.end()) {
                return true;
            }
            return std::find(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(index),
                             piece) != list.begin() + static_cast<std::ptrdiff_t>(index);
        };
        // The second side goes first, as the engine has always released them. Entries are
        // nulled only after both lists are done, so the duplicate test sees every entry.
        for (PieceList* list : {&secondSidePieces, &firstSidePieces}) {
            for (std::size_t i = 0; i < list->size(); ++i) {
                ChessPiece* piece = (*list)[i];
                if (piece != nullptr && !listedBefore(*list, i) && isPlausiblePiece(piece)) {
                    delete piece;
                }
            }
        }
        std::fill(secondSidePieces.begin(), secondSidePieces.end(), nullptr);
        std::fill(firstSidePieces.begin(), firstSidePieces.end(), nullptr);
    }
    // Every list shares the side lists' pieces, so none of them may be read again.
    allPieces.clear();
    firstSidePieces.clear();
    secondSidePieces.clear();
    firstSideCopy.clear();
    secondSideCopy.clear();
    spareSidePieces.clear();
    name.clear();
}

}  // namespace com::brenod::quillmarch
