// The book lines of the four fixed opening plans and their registration with a strategy.

#include "plans/opening_plans.h"

#include <memory>

#include "board/strategy.h"

namespace com::brenod::quillmarch {

namespace {

constexpr double kBookWeight = 3.0;

}  // namespace

// Lines from each side's own point of view on a normal board; "O-O" is the king-side castling.
Rue_Lopez_Opening::Rue_Lopez_Opening(WowChessStrategy* owner)
    : BookOpening(owner, {"e2e4", "g1f3", "f1b5", "b5a4", "d2d3", "c2c4", "b1c3", "h2h3"},
                  {"e7e5", "b8c6", "g8f6", "f8c5", "d7d6"}, kBookWeight, "Rue_Lopez_Opening") {}

std::string Rue_Lopez_Opening::typeName() const {
    return "com::brenod::quillmarch::Rue_Lopez_Opening";
}

Indian_Attack::Indian_Attack(WowChessStrategy* owner)
    : BookOpening(owner, {"g1f3", "g2g3", "f1g2", "d2d4", "e2e3", "O-O", "a2a4"},
                  {"b7b6", "c8b7", "g7g6", "f8g7", "e7e6", "g8e7"}, kBookWeight, "Indian_Attack") {}

std::string Indian_Attack::typeName() const { return "com::brenod::quillmarch::Indian_Attack"; }

English_Opening::English_Opening(WowChessStrategy* owner)
    : BookOpening(owner, {"c2c4", "d2d3", "b1c3", "g2g3", "f1g2", "g1f3"},
                  {"e7e5", "b8c6", "g7g6", "f8g7", "d7d6", "g8f6"}, kBookWeight,
                  "English_Opening") {}

std::string English_Opening::typeName() const { return "com::brenod::quillmarch::English_Opening"; }

Stonewall_Attack::Stonewall_Attack(WowChessStrategy* owner)
    : BookOpening(owner, {"d2d4", "e2e3", "f1d3", "b1d2", "c2c3", "f2f4", "g1f3", "O-O"},
                  {"d7d5", "e7e6", "g8f6", "f8d6", "b7b6", "b8c6"}, kBookWeight,
                  "Stonewall_Attack") {}

std::string Stonewall_Attack::typeName() const {
    return "com::brenod::quillmarch::Stonewall_Attack";
}

void WowChessStrategy::registerOpenings() {
    // Each plan joins the list as soon as it is complete; the list owns it from then on.
    auto append = [this](std::unique_ptr<ChessOpening> plan) {
        openings.push_back(plan.get());
        plan.release();
    };
    append(std::make_unique<Rue_Lopez_Opening>(this));
    append(std::make_unique<Indian_Attack>(this));
    append(std::make_unique<English_Opening>(this));
    append(std::make_unique<Stonewall_Attack>(this));
}

}  // namespace com::brenod::quillmarch
