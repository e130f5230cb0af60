// The quiet-move fallback: the last resort of the move choice, by piece type.

#include "heuristics/quiet_move.h"

#include <string>
#include <vector>

#include "board/chess_piece.h"
#include "board/notation.h"
#include "board/strategy.h"
#include "heuristics/draw_refusal.h"

namespace com::brenod::quillmarch {

namespace {

// From this much own material on (king included) pawns get more of the order values and the
// queen is tried.
constexpr int kRichMaterial = 40;

constexpr const char* kPawn = "chessPawn";
constexpr const char* kHorse = "chessHorse";
constexpr const char* kBishop = "chessBishop";
constexpr const char* kTower = "chessTower";
constexpr const char* kQueen = "chessQueen";
constexpr const char* kKing = "chessKing";

// The key of an order value 1 to 9; null for a value that is skipped. Value 10 (queen and king)
// is handled by the caller.
const char* keyOf(int orderValue, bool rich) {
    if (rich) {
        if (orderValue <= 6) {
            return kPawn;
        }
        return orderValue == 7 ? kHorse : orderValue == 8 ? kBishop : kTower;
    }
    switch (orderValue) {
        case 1: case 2: case 3: case 4: return kPawn;
        case 5: return kHorse;
        case 6: return kBishop;
        case 7: return kTower;
        default: return nullptr;
    }
}

}  // namespace

MoveProposal* fallbackPieceMove(WowChessStrategy& strategy, const PieceList& ownPieces,
                                const PieceList& ownPiecesAscending, const PieceList& enemyPieces,
                                const PieceList& enemyPiecesAscending, const std::string& gameName,
                                bool side, bool inLookahead) {
    thread_local MoveProposal result;
    resetProposal(result);
    const std::vector<int> order = strategy.indexOrder(1, 11);
    int material = 0;
    for (const ChessPiece* piece : ownPieces) {
        material += piece != nullptr ? piece->value : 0;
    }
    const bool rich = material >= kRichMaterial;

    // The capture pass ignores the key and depends only on which own list comes first, so a
    // capture pass that found nothing for one list order finds nothing again: it is not
    // repeated within this call. [0] pawn order (ascending first), [1] the other order.
    bool captureFoundNothing[2] = {false, false};

    // A move that ends the game in a draw while the side is ahead throws a won game away: it is
    // passed over like a piece type without a move and kept only as the last resort.
    DrawRefusal refusal(strategy, ownPieces, ownPiecesAscending, enemyPieces, enemyPiecesAscending);

    // Asks pieceMove and copies its answer; true when it carries a move.
    auto ask = [&](const std::string& key, int pass, bool captureFlag) {
        const bool pawnOrder = key == kPawn;
        if (pass == 1 && captureFlag && key != kKing && captureFoundNothing[pawnOrder ? 0 : 1]) {
            return false;
        }
        const PieceList& first = pawnOrder ? ownPiecesAscending : ownPieces;
        const PieceList& second = pawnOrder ? ownPieces : ownPiecesAscending;
        result = *pieceMove(strategy, key, pass == 0, captureFlag, first, second, enemyPieces,
                            enemyPiecesAscending, gameName, side, inLookahead);
        if (pass == 1 && captureFlag && key != kKing && !result.hasMove()) {
            captureFoundNothing[pawnOrder ? 0 : 1] = true;
        }
        return result.hasMove() && !refusal.refuses(result);
    };
    // The move found, or every move found drew: the refusal says what is played (the move found
    // when it keeps the lead, else a legal move that does, else the draw).
    auto found = [&]() {
        result = refusal.choose(result, {}, lastPlayedMove(strategy, inLookahead));
        return &result;
    };

    for (int pass = 0; pass < 3; ++pass) {
        for (const int orderValue : order) {
            if (orderValue != 10) {
                const char* key = keyOf(orderValue, rich);
                if (key != nullptr && ask(key, pass, pass == 1)) {
                    return found();
                }
                continue;
            }
            if (rich) {
                if (ask(kQueen, pass, pass == 1)) {
                    return found();
                }
                if (pass != 0 && ask(kKing, pass, pass == 1)) {
                    return found();
                }
            } else if (pass != 1 && ask(kKing, pass, false)) {
                return found();
            }
        }
    }
    return found();
}

}  // namespace com::brenod::quillmarch
