#pragma once

#include <string>

namespace com::brenod::quillmarch {

class WowChessStrategy;

// Base of the opening plans. A strategy owns the plans in its openings list and destroys them
// through this virtual destructor.
class ChessOpening {
public:
    virtual ~ChessOpening() = default;
};

// One entry read from the self-learning file.
class SelfLearning {
public:
    virtual ~SelfLearning() = default;
};

}  // namespace com::brenod::quillmarch
