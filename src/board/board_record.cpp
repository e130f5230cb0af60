#include "board/board_record.h"

#include <unordered_set>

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
        // A piece listed twice (both sides, or twice in one list) is still deleted only once.
        std::unordered_set<ChessPiece*> deleted;
        auto release = [&deleted](PieceList& list) {
            for (ChessPiece*& piece : list) {
                if (piece != nullptr && deleted.count(piece) == 0 && isPlausiblePiece(piece)) {
                    deleted.insert(piece);
                    delete piece;
                }
                piece = nullptr;
            }
        };
        // The second side goes first, as the engine has always released them.
        release(secondSidePieces);
        release(firstSidePieces);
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
