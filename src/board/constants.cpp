/*
 * Builds two vector copies of the start-position value table at start-up, each holding the table's
 * 80 values in order.
 */
#include "board/constants.h"

namespace com::brenod::quillmarch {

// initialBoardTable is constexpr, so it is already filled when these vectors are built during
// dynamic initialisation.
const std::vector<std::int32_t> initialBoardValues(initialBoardTable.begin(),
                                                   initialBoardTable.end());
const std::vector<std::int32_t> initialBoardValuesCopy(initialBoardTable.begin(),
                                                       initialBoardTable.end());

}  // namespace com::brenod::quillmarch
