/*
 * Provides the ending plans' shared base: the constructor stores the owning strategy and plan
 * name, typeName reads the class name from the dynamic type, and emptyResult resets a proposal
 * named after the plan.
 */
#include "plans/chess_ending.h"

#include <typeinfo>

#include "plans/plan_type_name.h"

namespace com::brenod::quillmarch {

ChessEnding::ChessEnding(WowChessStrategy* owner, const std::string& name)
    : strategy(owner), planName(name) {}

ChessEnding::~ChessEnding() = default;

std::string ChessEnding::typeName() const { return readableTypeName(typeid(*this)); }

MoveProposal ChessEnding::emptyResult() const {
    MoveProposal result(planName);
    resetProposal(result);
    return result;
}

}  // namespace com::brenod::quillmarch
