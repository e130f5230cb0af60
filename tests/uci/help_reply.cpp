/*
 * Reads the comma-separated squares after "helpOut ", sorts all but the first `ordered` of them in
 * ascending order and joins them again: "helpOut 5,3,9,1" with ordered 1 gives "helpOut 5,1,3,9".
 * A reply without the prefix comes back unchanged, an `ordered` beyond the count sorts nothing,
 * and std::stoi throws on a field that is not a number.
 */
#include "uci/help_reply.h"

#include <algorithm>
#include <vector>

namespace com::brenod::quillmarch::testing {

std::string sortedHelpReply(const std::string& reply, std::size_t ordered) {
    const std::string prefix = "helpOut ";
    if (reply.rfind(prefix, 0) != 0) {
        return reply;
    }
    std::vector<int> squares;
    std::size_t position = prefix.size();
    while (position < reply.size()) {
        const std::size_t comma = std::min(reply.find(',', position), reply.size());
        squares.push_back(std::stoi(reply.substr(position, comma - position)));
        position = comma + 1;
    }
    std::sort(squares.begin() + static_cast<std::ptrdiff_t>(std::min(ordered, squares.size())),
              squares.end());
    std::string sorted = prefix;
    for (std::size_t i = 0; i < squares.size(); ++i) {
        if (i > 0) {
            sorted += ',';
        }
        sorted += std::to_string(squares[i]);
    }
    return sorted;
}

}  // namespace com::brenod::quillmarch::testing
