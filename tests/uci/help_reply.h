#pragma once

#include <cstddef>
#include <string>

namespace com::brenod::quillmarch::testing {

// A "helpOut" reply with its first `ordered` squares kept in place and the rest in ascending
// order: the order of a piece's targets follows the direction order its search drew.
std::string sortedHelpReply(const std::string& reply, std::size_t ordered);

}  // namespace com::brenod::quillmarch::testing
