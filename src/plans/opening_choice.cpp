// Finding the opening plan to follow: by "Opening type" or the opponent's first move, by the
// moves played so far, or by a part of the plan's class name.

#include <cstddef>
#include <string>
#include <vector>

#include "board/notation.h"
#include "board/random.h"
#include "board/strategy.h"
#include "plans/chess_opening.h"

namespace com::brenod::quillmarch {

namespace {

// Games longer than this many plies are past the book.
constexpr int kLastBookPly = 13;

// The four castlings as a game's moves text writes them: the king's move, then the rook's.
const char* const kCastlingPairs[] = {"e8g8,h8f8", "e8c8,a8d8", "e1g1,h1f1", "e1c1,a1d1"};

// True when a game entry plays the book move of a line of one colour. A book castling ("O-O",
// "O-O-O") is played by that colour's king castling, which is how the game's moves text writes
// it; the other colour's castling is no move of this line.
bool playsBookMove(const std::string& entry, const std::string& bookMove, bool blackLine) {
    if (entry == bookMove) {
        return true;
    }
    if (bookMove.find("O-O") == std::string::npos) {
        return false;
    }
    const bool queenSide = bookMove.find("O-O-O") != std::string::npos;
    if (blackLine) {
        return entry == (queenSide ? "e8c8" : "e8g8");
    }
    return entry == (queenSide ? "e1c1" : "e1g1");
}

}  // namespace

ChessOpening* WowChessStrategy::chooseOpening(const std::string& move, int kind) {
    if (openings.empty()) {
        return nullptr;
    }
    ChessOpening* chosen = nullptr;
    const unsigned int type = static_cast<unsigned int>(kind);
    if (type == 5) {
        for (ChessOpening* plan : openings) {
            const std::string first = plan->firstWhiteMove().move;
            if (!first.empty() && first == move) {
                chosen = plan;
                break;
            }
        }
        if (chosen == nullptr) {
            return nullptr;
        }
    } else if (type >= 1 && type <= 4) {
        static const char* const kNames[] = {"English", "Rue", "Stonewall", "Indian"};
        chosen = findOpeningByName(kNames[type - 1]);
        if (chosen == nullptr) {
            chosen = openings.back();
        }
    } else {
        chosen = openings.back();
    }
    chosen->setFinished(false);
    return chosen;
}

ChessOpening* WowChessStrategy::matchOpeningPlan(const std::string& moves) {
    const std::vector<std::string> entries = split(moves, ",");
    const unsigned int r = threadRandom()();
    int castlingPairs = 0;
    for (const char* pair : kCastlingPairs) {
        if (moves.find(pair) != std::string::npos) {
            ++castlingPairs;
        }
    }
    const int plies = static_cast<int>(entries.size()) - castlingPairs;
    if (plies < 2 || plies > kLastBookPly || openings.empty()) {
        return nullptr;
    }
    const bool odd = plies % 2 == 1;
    const bool fromFirst = r % 3 == 0;
    const std::size_t count = openings.size();
    for (std::size_t i = 0; i < count; ++i) {
        ChessOpening* plan = openings[fromFirst ? i : count - 1 - i];
        const std::vector<std::string> book =
            split(odd ? plan->blackLine() : plan->whiteLine(), ",");
        if (book.empty() || book.front() != entries[odd ? 1 : 0]) {
            continue;
        }
        std::size_t k = 0;
        for (std::size_t index = 0; index < book.size(); ++index) {
            for (const std::string& entry : entries) {
                if (playsBookMove(entry, book[index], odd)) {
                    k = index;
                    break;
                }
            }
        }
        plan->setSteps(static_cast<int>(k + 1));
        return plan;
    }
    return nullptr;
}

ChessOpening* WowChessStrategy::findOpeningByName(const std::string& part) const {
    for (ChessOpening* plan : openings) {
        if (plan != nullptr && plan->typeName().find(part) != std::string::npos) {
            return plan;
        }
    }
    return nullptr;
}

}  // namespace com::brenod::quillmarch
