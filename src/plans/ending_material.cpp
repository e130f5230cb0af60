// The ending plans' material tests, their registration, and the move routine that
// AttackingPawns and KingAndKnights share.

#include <memory>
#include <vector>

#include "board/chess_bishop.h"
#include "board/chess_king.h"
#include "board/chess_knight.h"
#include "board/chess_pawn.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"
#include "board/strategy.h"
#include "plans/ending_plans.h"

namespace com::brenod::quillmarch {

namespace {

// What one side holds, by kind. `board` counts only pieces standing on a square, `anywhere`
// also those parked or captured (square -1) that are still in the list. Pawns the look-ahead
// flagged as captured are counted apart.
struct Material {
    int queens = 0;
    int rooks = 0;
    int bishops = 0;
    int knights = 0;
    int pawns = 0;
    int livePawns = 0;  // pawns without the captured flag
    int others = 0;     // pieces of any kind but the king
};

struct SideMaterial {
    Material board;
    Material anywhere;
};

void count(Material& material, const ChessPiece* piece) {
    if (dynamic_cast<const ChessQueen*>(piece) != nullptr) {
        ++material.queens;
    } else if (dynamic_cast<const ChessRook*>(piece) != nullptr) {
        ++material.rooks;
    } else if (dynamic_cast<const ChessBishop*>(piece) != nullptr) {
        ++material.bishops;
    } else if (dynamic_cast<const ChessKnight*>(piece) != nullptr) {
        ++material.knights;
    } else if (dynamic_cast<const ChessPawn*>(piece) != nullptr) {
        ++material.pawns;
        if (!piece->captured) {
            ++material.livePawns;
        }
    }
    if (piece != nullptr && !isKing(piece)) {
        ++material.others;
    }
}

SideMaterial materialOf(const PieceList& pieces) {
    SideMaterial side;
    for (const ChessPiece* piece : pieces) {
        if (piece == nullptr) {
            continue;
        }
        count(side.anywhere, piece);
        if (onBoard(piece)) {
            count(side.board, piece);
        }
    }
    return side;
}

// The move routine of the plans that recognise their endgame but have no plan for it.
MoveProposal proposeNothing(const MoveProposal& reset) { return reset; }

}  // namespace

KingQueenOrTower::KingQueenOrTower(WowChessStrategy* owner)
    : ChessEnding(owner, "KingQueenOrTower") {}
KingAndPawns::KingAndPawns(WowChessStrategy* owner) : ChessEnding(owner, "KingAndPawns") {}
SingleKing::SingleKing(WowChessStrategy* owner) : ChessEnding(owner, "SingleKing") {}
KingAndKnights::KingAndKnights(WowChessStrategy* owner) : ChessEnding(owner, "KingAndKnights") {}
AttackingPawns::AttackingPawns(WowChessStrategy* owner) : ChessEnding(owner, "AttackingPawns") {}
KingBisshopAndKnight::KingBisshopAndKnight(WowChessStrategy* owner)
    : ChessEnding(owner, "KingBisshopAndKnight") {}

bool KingQueenOrTower::appliesTo(const PieceList& own, const PieceList& /*ownAscending*/,
                                 const PieceList& opponent,
                                 const PieceList& /*opponentAscending*/) {
    if (own.empty() || materialOf(opponent).anywhere.others > 0) {
        return false;
    }
    const Material mine = materialOf(own).board;
    return (mine.queens > 0 || mine.rooks == 1) && mine.pawns == 0;
}

bool KingAndPawns::appliesTo(const PieceList& own, const PieceList& /*ownAscending*/,
                             const PieceList& opponent, const PieceList& /*opponentAscending*/) {
    const Material mine = materialOf(own).board;
    const SideMaterial theirs = materialOf(opponent);
    const bool minorsFit = (mine.knights == 0 && mine.bishops == 0) ||
                           (mine.knights == 1 && mine.bishops == 0) ||
                           (mine.bishops == 1 && mine.knights == 0);
    return mine.queens == 0 && mine.rooks == 0 && mine.livePawns > 0 && minorsFit &&
           theirs.anywhere.queens == 0 && theirs.board.rooks == 0;
}

bool SingleKing::appliesTo(const PieceList& own, const PieceList& /*ownAscending*/,
                           const PieceList& /*opponent*/, const PieceList& /*opponentAscending*/) {
    return own.size() == 1;
}

bool KingAndKnights::appliesTo(const PieceList& own, const PieceList& /*ownAscending*/,
                               const PieceList& opponent, const PieceList& /*opponentAscending*/) {
    const Material mine = materialOf(own).board;
    const Material theirs = materialOf(opponent).board;
    return mine.knights > 0 && mine.queens == 0 && mine.rooks == 0 && mine.bishops == 0 &&
           theirs.pawns > 0 && theirs.pawns > mine.pawns;
}

bool AttackingPawns::appliesTo(const PieceList& own, const PieceList& /*ownAscending*/,
                               const PieceList& opponent, const PieceList& /*opponentAscending*/) {
    const Material mine = materialOf(own).anywhere;
    const Material theirs = materialOf(opponent).anywhere;
    return mine.queens == 0 && mine.rooks == 0 && mine.bishops == 0 && mine.knights == 0 &&
           theirs.pawns > 0 && theirs.pawns > mine.pawns;
}

bool KingBisshopAndKnight::appliesTo(const PieceList& own, const PieceList& /*ownAscending*/,
                                     const PieceList& opponent,
                                     const PieceList& /*opponentAscending*/) {
    if (own.empty()) {
        return false;
    }
    for (ChessPiece* piece : opponent) {
        // Report-only: the piece stays where it is.
        if (piece != nullptr && !isKing(piece) && piece->findFreeStep(true, false) >= 0) {
            return false;
        }
    }
    const Material mine = materialOf(own).board;
    return mine.bishops > 0 && mine.knights > 0 && mine.queens == 0 && mine.rooks == 0 &&
           mine.pawns == 0;
}

MoveProposal KingAndKnights::proposeMove(const std::string& /*gameName*/, bool /*side*/,
                                         int /*moveCount*/, const PieceList& /*own*/,
                                         const PieceList& /*ownAscending*/,
                                         const PieceList& /*opponent*/,
                                         const PieceList& /*opponentAscending*/) {
    return proposeNothing(emptyResult());
}

MoveProposal AttackingPawns::proposeMove(const std::string& /*gameName*/, bool /*side*/,
                                         int /*moveCount*/, const PieceList& /*own*/,
                                         const PieceList& /*ownAscending*/,
                                         const PieceList& /*opponent*/,
                                         const PieceList& /*opponentAscending*/) {
    return proposeNothing(emptyResult());
}

ChessEnding* firstApplyingEnding(const std::vector<ChessEnding*>& plans, const PieceList& own,
                                 const PieceList& ownAscending, const PieceList& opponent,
                                 const PieceList& opponentAscending) {
    for (ChessEnding* plan : plans) {
        if (plan != nullptr && plan->appliesTo(own, ownAscending, opponent, opponentAscending)) {
            return plan;
        }
    }
    return nullptr;
}

void appendEndingPlans(WowChessStrategy& strategy) {
    // Each plan is held by a smart pointer until the list has taken it, so an exhausted
    // allocator leaks nothing.
    auto append = [&strategy](std::unique_ptr<ChessEnding> plan) {
        strategy.endings.reserve(strategy.endings.size() + 1);
        strategy.endings.push_back(plan.release());
    };
    append(std::make_unique<KingQueenOrTower>(&strategy));
    append(std::make_unique<KingAndPawns>(&strategy));
    append(std::make_unique<SingleKing>(&strategy));
    append(std::make_unique<KingAndKnights>(&strategy));
    append(std::make_unique<AttackingPawns>(&strategy));
    append(std::make_unique<KingBisshopAndKnight>(&strategy));
}

}  // namespace com::brenod::quillmarch
