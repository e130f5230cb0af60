// A Skill Level 3 search answers for the side to move, also when the other side could castle:
// its candidate moves, the castling among them and its answer all belong to that side.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "board/chess_piece.h"
#include "board/notation.h"
#include "uci/engine_process.h"
#include "uci/uci_move.h"
#include "uci/uci_test_support.h"

namespace com::brenod::quillmarch {
namespace {

// One case: a start position ("startpos" or a FEN), the moves played from it, and which side must
// be to move after them. An empty fen stands for the bothCastle placement, with the side taken
// from whiteToMove.
struct SideCase {
    const char* fen;  // "startpos" or a FEN
    std::vector<std::string> moves;
    bool whiteToMove;
};

TEST(SearchSide, Skill3CandidatesAndAnswerBelongToTheSideToMove) {
    // The default log of the search goes to a temporary home.
    const std::string home = testing::makeTempFolder();
    std::filesystem::create_directories(home + "/quillmarch");
    const std::string saved = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.c_str(), 1);
    unsetenv("USERPROFILE");

    const char* bothCastle = "r3k2r/pppq1ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPPQ1PPP/R3K2R";
    const SideCase cases[] = {
        {"startpos", {"e2e4", "e7e5", "g1f3", "g8f6", "d2d3", "f8c5"}, true},
        {"startpos", {"e2e4", "e7e5", "g1f3", "g8f6", "f1c4", "b8c6", "d2d3"}, false},
        {"startpos", {"e2e4", "e7e5", "g1f3", "g8f6", "f1c4", "f8c5"}, true},
        {"startpos", {"e2e4", "e7e5", "g1f3", "g8f6", "f1c4", "f8c5", "b1c3"}, false},
    };
    std::vector<SideCase> all(std::begin(cases), std::end(cases));
    // Two cases with an empty fen: the same placement, once with White and once with Black to
    // move.
    all.push_back({"", {}, true});
    all.push_back({"", {}, false});
    int castlings = 0;
    // Every case runs at a budget of 0 and of 30, so six cases give twelve searches.
    for (const int budgetMs : {0, 30}) {
        for (const SideCase& c : all) {
            const std::string fen =
                c.fen[0] != '\0'
                    ? std::string(c.fen)
                    : std::string(bothCastle) + (c.whiteToMove ? " w" : " b") + " KQkq - 0 1";
            SCOPED_TRACE(fen + " after " + std::to_string(c.moves.size()) + " moves, budget " +
                         std::to_string(budgetMs));
            testing::UciPosition position = testing::uciPosition(fen, c.moves);
            ASSERT_EQ(position.replay.error, "");
            ASSERT_EQ(position.replay.whiteToMove, c.whiteToMove);
            const std::vector<std::string> legal = testing::legalMovesOf(position);
            WowChessStrategy& strategy = *position.strategy;
            // 0 for White and 1 for Black, the numbering the pieces' color field is compared
            // against.
            const int colour = c.whiteToMove ? 0 : 1;

            const std::string answer =
                strategy.findMove(position.replay.gameMoves, "UCI", "", 3, c.whiteToMove, false,
                                  false, 4, budgetMs, 5);
            // The test deletes the finished clones itself and empties the list, so the next case
            // starts with none.
            for (WowChessStrategy* clone : strategy.finishedClones) {
                delete clone;
            }
            strategy.finishedClones.clear();

            ASSERT_FALSE(strategy.candidateMoves.empty());
            for (const std::string& candidate : strategy.candidateMoves) {
                // The piece on the candidate's square read with true must exist and belong to the
                // side to move.
                const ChessPiece* mover = strategy.pieceAt(squareFromMoveText(candidate, true));
                ASSERT_NE(mover, nullptr) << candidate;
                EXPECT_EQ(mover->color, colour) << candidate;
                // An eight-character candidate counts as a castling and must start on that side's
                // king square: e1 for White, e8 for Black.
                if (candidate.size() == 8) {
                    ++castlings;
                    EXPECT_EQ(candidate.substr(0, 2), c.whiteToMove ? "e1" : "e8") << candidate;
                }
            }
            std::string move = answer;
            // Every '#' is removed before the answer is turned into UCI text and looked up in the
            // legal list.
            std::erase(move, '#');
            move = engineMoveToUci(move, c.whiteToMove, true);
            EXPECT_NE(std::find(legal.begin(), legal.end(), move), legal.end()) << answer;
        }
    }
    // In the two FEN positions the side to move can castle, at both budgets.
    EXPECT_GE(castlings, 4);
    setenv("HOME", saved.c_str(), 1);
    std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace com::brenod::quillmarch
