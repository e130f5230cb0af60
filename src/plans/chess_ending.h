#pragma once

#include <string>

namespace com::brenod::quillmarch {

class WowChessStrategy;

// Base of the ending plans. A strategy owns the plans in its endings list and destroys them
// through this virtual destructor.
class ChessEnding {
public:
    virtual ~ChessEnding() = default;
};

}  // namespace com::brenod::quillmarch
