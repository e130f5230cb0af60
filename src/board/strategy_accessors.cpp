#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "board/strategy.h"
#include "heuristics/piece_lists.h"
#include "plans/chess_ending.h"
#include "plans/chess_opening.h"
#include "plans/ending_plans.h"

namespace com::brenod::quillmarch {

namespace {

// A counter as the game files show it: at least three characters, zeros in front.
std::string counterText(const std::string& gameName, int counter) {
    if (gameName.empty()) {
        return "000";
    }
    const std::string digits = std::to_string(counter);
    if (counter <= 9) {
        return "00" + digits;
    }
    if (counter <= 99) {
        return "0" + digits;
    }
    return digits;
}

// Gives a strategy a new plan list, deleting the owned plans the new list leaves out.
template <typename Plan>
void replacePlans(std::vector<Plan*>& owned, std::unordered_map<std::string, Plan*>& chosen,
                  const std::vector<Plan*>& plans) {
    const std::unordered_set<Plan*> keep(plans.begin(), plans.end());
    std::unordered_set<Plan*> dropped;
    for (Plan* plan : owned) {
        if (plan != nullptr && keep.count(plan) == 0) {
            dropped.insert(plan);
        }
    }
    std::erase_if(chosen, [&dropped](const auto& entry) { return dropped.count(entry.second) != 0; });
    for (Plan* plan : dropped) {
        delete plan;
    }
    owned = plans;
}

}  // namespace

void WowChessStrategy::newGame(const std::string& gameName) {
    // 1. Opening plans: only the UCI game of the master or of the first worker plays book
    // lines, and a strategy that has plans keeps them.
    if (gameName == "UCI" && (instanceName == "master" || instanceName == "cloned0") &&
        openings.empty()) {
        registerOpenings();
    }

    // 2. Ending plans, created once per strategy and owned by it.
    if (endings.empty()) {
        // KingQueenOrTower, KingAndPawns, SingleKing, KingAndKnights, AttackingPawns and
        // KingBisshopAndKnight, in the order the ending step asks them.
        appendEndingPlans(*this);
    }

    // 3.
    searchContext.gameName = gameName;

    // 4. A fresh board in front; older records stay until setCurrentBoard drops them.
    boards.insert(boards.begin(), new BoardRecord(gameName));

    // 5. A new game starts without a chosen opening.
    const auto chosen = chosenOpenings.find(gameName);
    if (chosen != chosenOpenings.end() && chosen->second != nullptr) {
        chosenOpenings.erase(chosen);
    }

    // 6.
    gameRecord.name = gameName;
}

void WowChessStrategy::setGameMode(const std::string& gameName, int mode) {
    gameModes[gameName] = mode;
}

int WowChessStrategy::gameModeOf(const std::string& gameName) const {
    const auto found = gameModes.find(gameName);
    return found != gameModes.end() ? found->second : 0;
}

bool WowChessStrategy::firstSideIsWhite() const {
    const BoardRecord* board = currentBoard();
    return board != nullptr && board->firstSideIsWhite;
}

int WowChessStrategy::getCurrentSkillLevel() const { return searchContext.currentSkillLevel; }

std::string WowChessStrategy::firstCounterText() const {
    return counterText(gameRecord.name, gameRecord.firstCounter);
}

std::string WowChessStrategy::secondCounterText() const {
    return counterText(gameRecord.name, gameRecord.secondCounter);
}

bool WowChessStrategy::sideHasNoLegalMove(const PieceList& enemySide, const PieceList& ownSide) {
    // A board with an empty side is no position to test: nothing is looked at.
    const BoardRecord* board = currentBoard();
    if (board == nullptr || board->firstSidePieces.empty() || board->secondSidePieces.empty()) {
        return false;
    }
    return hasNoLegalMove(ownSide, enemySide);
}

void WowChessStrategy::emptyHook() {}

std::string WowChessStrategy::textCopy(const std::string& text) const { return text; }

std::string WowChessStrategy::getInstanceName() const { return instanceName; }

MoveProposal* WowChessStrategy::getResultProposal() { return &resultProposal; }

void WowChessStrategy::setResultProposal(const MoveProposal& proposal) {
    resultProposal = proposal;
}

// The plan lists are handed over as pointers; the plans themselves are never copied. Each
// strategy deletes the plans of its own lists, so a list must never be given to two strategies.
// A plan that a new list no longer holds would be unreachable, so it is deleted here, and a
// chosen entry pointing at it is dropped.
void WowChessStrategy::setOpenings(const std::vector<ChessOpening*>& plans) {
    replacePlans(openings, chosenOpenings, plans);
}

std::vector<ChessOpening*> WowChessStrategy::getOpenings() const { return openings; }

void WowChessStrategy::setEndings(const std::vector<ChessEnding*>& plans) {
    replacePlans(endings, chosenEndings, plans);
}

std::vector<ChessEnding*> WowChessStrategy::getEndings() const { return endings; }

std::unordered_map<std::string, ChessOpening*> WowChessStrategy::getChosenOpenings() const {
    return chosenOpenings;
}

void WowChessStrategy::setChosenOpenings(
    const std::unordered_map<std::string, ChessOpening*>& chosen) {
    chosenOpenings = chosen;
}

std::vector<int> WowChessStrategy::spareListCopy() const { return spareList; }

}  // namespace com::brenod::quillmarch
