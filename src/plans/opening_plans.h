#pragma once

#include <string>

#include "plans/chess_opening.h"

namespace com::brenod::quillmarch {

// The four fixed opening plans. registerOpenings (opening_plans.cpp) is the one place that
// gives them their book lines; each plan's weight is 3.0 and its name its class name.

class Rue_Lopez_Opening : public BookOpening {
  public:
    explicit Rue_Lopez_Opening(WowChessStrategy* owner);
    std::string typeName() const override;
};

class Indian_Attack : public BookOpening {
  public:
    explicit Indian_Attack(WowChessStrategy* owner);
    std::string typeName() const override;
};

class English_Opening : public BookOpening {
  public:
    explicit English_Opening(WowChessStrategy* owner);
    std::string typeName() const override;
};

class Stonewall_Attack : public BookOpening {
  public:
    explicit Stonewall_Attack(WowChessStrategy* owner);
    std::string typeName() const override;
};

}  // namespace com::brenod::quillmarch
