// Every decision step of the pipeline table, run alone on many positions, leaves the board as it
// found it: each piece on its square, the side lists and the four value-ordered lists as before.
// The test walks the table itself, so a step that joins the table later is covered too.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/chess_king.h"
#include "board/strategy.h"
#include "search/decision_steps.h"
#include "search/search_globals.h"
#include "search_test_support.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

using test::SearchPosition;

const char* const kPositions[] = {
    // Openings and middlegames, both sides to move, castling rights kept or lost.
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
    "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
    "r3k2r/8/8/8/8/8/8/R3K2R w KQ - 0 1",
    "r3k2r/8/8/8/8/8/8/R3K2R b kq - 0 1",
    "r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/5N1P/PPBN1PP1/R1BQR1K1 w - - 0 13",
    "2rq1rk1/pp1bppbp/3p1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R b - - 0 12",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r1b1k2r/ppppqppp/2n2n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQK2R w KQkq - 0 6",
    "rnbqkbnr/ppp2ppp/8/3pp3/4P3/2N2Q2/PPPP1PPP/R1B1KBNR w KQkq - 0 3",
    "r2qk2r/ppp2ppp/2n1bn2/3pp3/1b1PP3/2N1BN2/PPP1BPPP/R2QK2R w KQkq - 0 7",
    "r4rk1/pp3ppp/2p5/4n3/2B5/8/PPP2PPP/3RR1K1 b - - 0 18",
    // En passant open.
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "rnbqkbnr/pppp1ppp/8/8/3Pp3/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 3",
    "8/2k5/8/3pP3/8/8/5K2/8 w - d6 0 1",
    "8/8/8/8/2Pp4/8/2k5/4K3 b - c3 0 1",
    // Promotions near.
    "2r3k1/1P3ppp/8/8/8/8/5PPP/6K1 w - - 0 40",
    "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1",
    "4k3/8/8/8/8/8/1p6/4K3 b - - 0 1",
    "1r4k1/P4ppp/8/8/8/8/p4PPP/1R4K1 w - - 0 1",
    "1r4k1/P4ppp/8/8/8/8/p4PPP/1R4K1 b - - 0 1",
    // Checks, mates near and stalemates.
    "4k3/8/8/8/8/8/8/r3K3 w - - 0 1",
    "4k3/8/8/8/8/8/8/R3K3 b - - 0 1",
    "rnb1kbnr/pppp1ppp/8/4p3/5PPq/8/PPPPP2P/RNBQKBNR w KQkq - 1 3",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 30",
    "k7/8/1Q6/8/8/8/8/7K w - - 0 1",
    "k7/8/8/8/8/4B3/8/1R5K w - - 0 1",
    "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",
    "3k4/8/8/1q1r4/8/8/4N3/3K4 w - - 0 1",
    // Tactics: forks, hanging pieces, counter-attacks.
    "4k3/8/8/3q4/8/8/8/3QK3 w - - 0 1",
    "5k2/6q1/P7/5KN1/8/8/8/8 w - - 0 1",
    "4k3/8/2r3b1/8/8/5N2/8/4K3 w - - 0 1",
    "4k3/8/5n2/8/8/2R3B1/8/4K3 b - - 0 1",
    "1N5K/k7/3N4/2q1pP2/8/8/8/8 w - - 0 1",
    "4k3/4r3/8/8/8/3q4/4B3/4K3 w - - 0 1",
    "6k1/pp3ppp/8/3N4/8/1q6/5PPP/3Q2K1 w - - 0 1",
    // Endgames.
    "8/8/8/p7/k1P5/7K/8/8 b - - 0 1",
    "8/p4pk1/1p4p1/8/8/1P4P1/P4PK1/8 w - - 0 40",
    "8/8/8/8/4k3/8/1Q6/4K3 w - - 0 60",
    "8/5k2/8/3K4/8/8/4P3/8 w - - 0 50",
    // A side without its king: every step finds nothing and touches nothing.
    "8/8/8/3q4/8/8/8/3QK3 w - - 0 1",
    "4k3/8/8/3q4/8/8/8/3Q4 w - - 0 1",
};

// How the step is run: the Skill Level, inside the look-ahead or not, and whether an earlier
// step has already closed the pipeline with a block defence (steps 8 and 12 run on then).
struct Setting {
    int skillLevel;
    bool inLookahead;
    bool afterBlockDefence;
};

const Setting kSettings[] = {
    {0, false, false}, {1, false, false}, {2, false, false}, {2, false, true}, {3, true, false},
};

bool whiteToMove(const std::string& fen) { return fen.find(" b ") == std::string::npos; }

TEST(StepInvariance, EveryStepLeavesTheBoardAsItFoundIt) {
    int stepsRun = 0;
    for (const PipelineStep& step : pipelineSteps()) {
        if (step.run == nullptr) {
            continue;
        }
        ++stepsRun;
        for (const char* fen : kPositions) {
            for (const Setting& setting : kSettings) {
                SCOPED_TRACE("step " + std::to_string(step.number) + " skill " +
                             std::to_string(setting.skillLevel) + " " + fen);
                SearchPosition pos(fen, whiteToMove(fen), setting.skillLevel, setting.inLookahead);
                WowChessStrategy& strategy = *pos.strategy;
                strategy.gameRecord.searchSkillLevel = setting.skillLevel;
                const std::string enPassant = enPassantMoveText(fen);
                if (!enPassant.empty()) {
                    strategy.gameRecord.moveHistory.push_back(enPassant);
                }
                // As chooseMove's entry leaves the context.
                pos.ctx->ownKing = firstKingOf(strategy.ownPieces);
                if (BoardRecord* board = strategy.currentBoard()) {
                    pos.ctx->entrySideLists = {board->firstSidePieces, board->secondSidePieces};
                }
                if (setting.afterBlockDefence) {
                    bestProposal = MoveProposal("captureOrDefendPieces");
                    bestProposal.move = "a1a2";
                    bestProposal.detail = "blocka1a2";
                    bestProposal.weight = 1.0;
                    bestProposal.secondaryWeight = 3.0;
                    strategy.deciding = false;
                }
                BoardSnapshot before = takeBoardSnapshot(strategy);
                MoveProposal working;
                step.run(*pos.ctx, working);
                // A step may record moves; only the squares and the lists must be as before.
                before.moveHistory = strategy.gameRecord.moveHistory;
                ASSERT_TRUE(boardUnchanged(before, strategy));
            }
        }
    }
    EXPECT_GT(stepsRun, 0);
}

}  // namespace
}  // namespace com::brenod::quillmarch
