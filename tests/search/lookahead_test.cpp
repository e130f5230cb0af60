// The look-ahead over candidate moves: the slices of the workers, the choice on small positions,
// the immediate mate, promotions and castling lines leaving the board whole, the guards (stop
// flag, empty slice, time up), the scoring of a line against scripted plies (stalemates
// included), and Skill Level 3 searches with workers, among them captures that would hang a
// piece to a lone king.

#include "search/lookahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/chess_piece.h"
#include "board/notation.h"
#include "board/strategy.h"
#include "heuristics/capture_or_defend.h"
#include "heuristics/side_lists.h"
#include "plans/chess_ending.h"
#include "search/search_globals.h"
#include "search_test_support.h"
#include "support/board_snapshot.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

using test::kNoTimeLimitMs;
using test::SearchPosition;

TEST(CandidateSlice, WorkersShareTheCandidatesOnce) {
    std::vector<std::string> ten;
    for (int i = 0; i < 10; ++i) ten.push_back(std::to_string(i));
    const std::vector<std::vector<std::string>> expected = {
        {"0", "1", "9"}, {"2", "3", "8"}, {"4", "5"}, {"6", "7"}};
    for (int worker = 0; worker < 4; ++worker) {
        EXPECT_EQ(candidateSlice(ten, worker, 4), expected[worker]) << worker;
    }
    // More workers than candidates: the last ones get nothing.
    const std::vector<std::string> two = {"a", "b"};
    EXPECT_EQ(candidateSlice(two, 0, 4), std::vector<std::string>{"b"});
    EXPECT_EQ(candidateSlice(two, 1, 4), std::vector<std::string>{"a"});
    EXPECT_TRUE(candidateSlice(two, 2, 4).empty());
    // No worker count counts as one worker.
    EXPECT_EQ(candidateSlice(two, 0, 0), two);
}

// A position with the strategy's snapshot taken and the look-ahead's clock started, as the
// final phase of a direct run leaves them.
struct LookaheadPosition {
    LookaheadPosition(const std::string& fen, bool white, std::vector<std::string> candidates)
        : pos(fen, white, 3) {
        WowChessStrategy& s = *pos.strategy;
        s.snapshotPieceSquares(s.ownPieces, s.enemyPieces);
        s.candidateMoves = std::move(candidates);
        searchStopFlag.store(false);
        lookaheadStartMs.store(wallClockMs());
        before = takeBoardSnapshot(s);
        side = white;
    }
    ~LookaheadPosition() { searchStopFlag.store(false); }

    // No time limit: these tests are about what the lines choose, not about time, and must not
    // fall back on a loaded machine or in a sanitizer build.
    MoveProposal evaluate(int remainingMs = kNoTimeLimitMs) {
        WowChessStrategy& s = *pos.strategy;
        return *evaluateCandidateSlice(s, s.ownPieces, s.ownPiecesAscending, s.enemyPieces,
                                       s.enemyPiecesAscending, "UCI", "", side, false, false, 0, 1,
                                       remainingMs);
    }
    ::testing::AssertionResult whole() const { return boardUnchanged(before, *pos.strategy); }

    SearchPosition pos;
    BoardSnapshot before;
    bool side = true;
};

TEST(Lookahead, WinningCaptureBeatsQuietMoves) {
    LookaheadPosition la("4k3/8/8/3q4/8/4N3/8/4K3 w - - 0 1", true,
                         {"e3c2", "e1d1", "e3xd5", "e3g4"});
    const MoveProposal best = la.evaluate();
    EXPECT_EQ(best.move, "e3xd5");
    EXPECT_GT(best.weight, 9.0);
    EXPECT_TRUE(la.whole());
}

TEST(Lookahead, CandidateLeavingTheKingAttackedIsDropped) {
    // The rook on e2 is pinned against its king; moving it along the rank exposes the king.
    LookaheadPosition la("4r1k1/8/8/8/8/8/4R3/4K3 w - - 0 1", true, {"e2a2"});
    const MoveProposal best = la.evaluate();
    // Nothing left to score: the fallback's move, marked as such.
    EXPECT_NE(best.move, "e2a2");
    EXPECT_EQ(best.weight, -10.0);
    EXPECT_TRUE(la.whole());
}

TEST(Lookahead, MateByCastlingEndsAtOnceWithTheRookBack) {
    LookaheadPosition la("4rkr1/4p1p1/8/8/8/8/8/4K2R w K - 0 1", true, {"e1d1", "e1g1h1f1"});
    const MoveProposal best = la.evaluate();
    EXPECT_EQ(best.move, "e1g1");
    EXPECT_EQ(best.name, "isComputerCheckedMate");
    EXPECT_EQ(best.detail, "mate");
    EXPECT_EQ(best.weight, 50.0);
    EXPECT_EQ(best.level, 0);
    EXPECT_TRUE(la.whole());
}

TEST(Lookahead, PromotionQueenIsGoneAfterTheLine) {
    // Black's rook keeps the pawn ending plan out, so the promotion is played as a line.
    LookaheadPosition la("8/4P3/8/8/8/7r/k7/4K3 w - - 0 1", true, {"e7e8", "e1d1"});
    const MoveProposal best = la.evaluate();
    EXPECT_EQ(best.move, "e7e8");
    EXPECT_GT(best.weight, 7.0);
    EXPECT_TRUE(la.whole());
    for (const ChessPiece* piece : la.pos.strategy->currentBoard()->allPieces) {
        EXPECT_FALSE(piece->captured) << piece->name;
    }
    // The strategy's value-ordered lists are the entry's again, without the freed queen.
    EXPECT_EQ(la.pos.strategy->ownPieces, la.before.ownPieces);
    EXPECT_EQ(la.pos.strategy->enemyPieces, la.before.enemyPieces);
}

TEST(Lookahead, GuardsStopFlagEmptySliceAndTimeUp) {
    {
        LookaheadPosition la("4k3/8/8/3q4/8/4N3/8/4K3 w - - 0 1", true, {"e3xd5"});
        searchStopFlag.store(true);
        const MoveProposal none = la.evaluate();
        EXPECT_FALSE(none.hasMove());
        EXPECT_EQ(none.weight, 0.0);
        EXPECT_TRUE(la.whole());
    }
    {
        LookaheadPosition la("4k3/8/8/3q4/8/4N3/8/4K3 w - - 0 1", true, {});
        const MoveProposal fallback = la.evaluate();
        EXPECT_TRUE(fallback.hasMove());
        EXPECT_EQ(fallback.weight, -10.0);
        EXPECT_TRUE(la.whole());
    }
    {
        LookaheadPosition la("4k3/8/8/3q4/8/4N3/8/4K3 w - - 0 1", true, {"e3xd5"});
        lookaheadStartMs.store(wallClockMs() - 5000);
        const MoveProposal fallback = la.evaluate(1000);
        EXPECT_EQ(fallback.weight, -10.0);
        EXPECT_TRUE(la.whole());
    }
}

// A strategy whose pipeline answers every ply of a line from a script, so that a line's score
// follows from the rules of the look-ahead alone. After the script it answers "false", which
// ends a line. Every ply notes the ply number and the last move the look-ahead gives it and,
// when askCaptures is set, what capture-or-defend proposes for the side to move there, asked as
// the pipeline's capture step asks it.
class ScriptedLine : public WowChessStrategy {
  public:
    MoveProposal chooseMove(const std::string&, const std::string&, const std::string&, int,
                            bool engineSide, bool, bool, int, int, bool inLookahead, int,
                            int lookaheadPly) override {
        ++pliesAsked;
        pliesSeen.push_back(lookaheadPly);
        lastMovesSeen.push_back(lookaheadLastMove);
        if (askCaptures) {
            const test::SideLists own = test::sideListsOf(*this, engineSide ? 0 : 1);
            const test::SideLists enemy = test::sideListsOf(*this, engineSide ? 1 : 0);
            std::string returnString;
            capturesSeen.push_back(captureOrDefendPieces(*this, own.descending, own.ascending,
                                                         enemy.descending, enemy.ascending, "UCI",
                                                         engineSide, 3, returnString, inLookahead,
                                                         false, lookaheadPly)
                                       ->move);
        }
        MoveProposal answer("scripted");
        answer.move =
            pliesAsked <= static_cast<int>(script.size()) ? script[pliesAsked - 1] : "false";
        return answer;
    }
    std::vector<std::string> script;
    int pliesAsked = 0;
    std::vector<int> pliesSeen;
    std::vector<std::string> lastMovesSeen;
    bool askCaptures = false;
    std::vector<std::string> capturesSeen;
};

// An ending plan that always applies and proposes a fixed move; it counts how often it is asked.
class FixedPlan : public ChessEnding {
  public:
    FixedPlan(WowChessStrategy* owner, std::string move, int& asked)
        : ChessEnding(owner, "FixedPlan"), move_(std::move(move)), asked_(asked) {}
    bool appliesTo(const PieceList&, const PieceList&, const PieceList&,
                   const PieceList&) override {
        ++asked_;
        return true;
    }
    MoveProposal proposeMove(const std::string&, bool, int, const PieceList&, const PieceList&,
                             const PieceList&, const PieceList&) override {
        ++asked_;
        MoveProposal proposal = emptyResult();
        proposal.move = move_;
        return proposal;
    }

  private:
    std::string move_;
    int& asked_;
};

// The FEN's position on a ScriptedLine: the pieces of strategyFromFen's board, with their names
// (the snapshot restores by name) and castling rights, White to move. The fixed plan stands
// first among the ending plans, so the real plans are never asked.
struct ScriptedPosition {
    ScriptedPosition(const std::string& fen, const std::string& planMove) {
        const std::unique_ptr<WowChessStrategy> source = strategyFromFen(fen);
        s.newGame("UCI");
        s.setGameMode("UCI", 1);
        const BoardRecord& board = *source->currentBoard();
        for (const bool first : {true, false}) {
            for (const ChessPiece* piece : first ? board.firstSidePieces : board.secondSidePieces) {
                s.createPiece(first, 1, piece->name, piece->square, "UCI", true);
                ChessPiece* copy = s.pieceAt(piece->square);
                copy->name = piece->name;
                copy->castlingAllowed = piece->castlingAllowed;
            }
        }
        s.attachBoard("UCI");
        const test::SideLists own = test::sideListsOf(s, 0);
        const test::SideLists enemy = test::sideListsOf(s, 1);
        s.ownPieces = own.descending;
        s.ownPiecesAscending = own.ascending;
        s.enemyPieces = enemy.descending;
        s.enemyPiecesAscending = enemy.ascending;
        s.snapshotPieceSquares(s.ownPieces, s.enemyPieces);
        s.endings.insert(s.endings.begin(), new FixedPlan(&s, planMove, planAsked));
        searchStopFlag.store(false);
        lookaheadStartMs.store(wallClockMs());
        before = takeBoardSnapshot(s);
    }

    MoveProposal evaluate() {
        return *evaluateCandidateSlice(s, s.ownPieces, s.ownPiecesAscending, s.enemyPieces,
                                       s.enemyPiecesAscending, "UCI", "", true, false, false, 0, 1,
                                       kNoTimeLimitMs);
    }

    int planAsked = 0;  // declared before s: the plan holds a reference to it
    ScriptedLine s;
    BoardSnapshot before;
};

// A move history of 13 plies in which the move came 4 and 8 plies ago: the look-ahead's
// repetition test (own moves only) holds for it.
std::vector<std::string> historyRepeating(const std::string& move) {
    std::vector<std::string> history(13, "a2a3");
    history[13 - 4] = move;
    history[13 - 8] = move;
    return history;
}

// One candidate in a position and the script of its line; what the look-ahead makes of it.
struct ScoreRow {
    const char* label;
    const char* fen;
    const char* candidate;
    std::vector<std::string> plies;  // the scripted answers; "false" after them
    bool repeats;                    // the candidate's squares repeat the own moves
    const char* planMove;            // the applying plan's move, "" for none
    double weight;
    int level;
    int pliesAsked;  // the line's length: how often the pipeline was asked
    const char* name = "scripted";  // the proposal's name when no plan move applies
};

TEST(LookaheadScoring, LineScoreOfEachScript) {
    // White: king e1, knight e3. Black: king e8, queen d5, pawn h7 (three pieces: no bonus for
    // a capture against a two-piece side).
    const char* kn = "4k3/7p/8/3q4/8/4N3/8/4K3 w - - 0 1";
    // White: rook d1, king e1, knight g1; the black queen takes on d1 or, after g1f3, on f3.
    const char* loose = "4k3/7p/8/3q4/8/8/8/3RK1N1 w - - 0 1";
    const char* castle = "4k3/7p/8/8/8/8/8/4K2R w K - 0 1";
    // White: king b6, queen c1. Black: king a8 and a rook on c7 that the queen takes.
    const char* takeIntoStalemate = "k7/2r5/1K6/7p/7P/8/8/2Q5 w - - 0 1";
    // Black: king b8, knight c7; the queen takes the knight once the king stands on a8.
    const char* stalemateLater = "1k6/2n5/1K6/7p/7P/8/8/2Q5 w - - 0 1";
    // White: king a1, rook e2. Black: king b3 and a queen that takes the rook on c2.
    const char* ownStalemate = "2q5/8/8/7p/7P/1k6/4R3/K7 w - - 0 1";
    // White, behind (two pawns against bishop and pawn): a6a7 walls the black king in on a8.
    const char* stalemateBehind = "k6b/6p1/PK4P1/8/8/8/8/8 w - - 0 1";
    // White: king a1 walled in by the black king c2 and pawn b3, a pawn to promote on b8.
    const char* newQueen = "8/1P6/8/7p/7P/1p6/2k5/K7 w - - 0 1";
    const char* mateInOne = "k7/8/1K6/7p/7P/8/8/2Q5 w - - 0 1";
    // Black: king d6 and a pawn d5 (two pieces). The knight takes it and hangs to the king;
    // with a pawn on e4 the knight's square is protected.
    const char* hangs = "8/8/3k4/3p4/8/4N3/8/4K3 w - - 0 1";
    const char* keeps = "8/8/3k4/3p4/4P3/4N3/8/4K3 w - - 0 1";
    const double noMove = 0.5 / 0.85;
    const std::vector<std::string> ownMate1 = {"e8d8", "true"};
    const std::vector<std::string> enemyMate2 = {"e8d8", "e1f1", "true"};
    const std::vector<std::string> ownMate3 = {"e8d8", "e1f1", "d8e8", "true"};
    const std::vector<std::string> ownMate5 = {"e8d8", "e1f1", "d8e8", "f1e1", "e8d8", "true"};
    const std::vector<ScoreRow> rows = {
        {"quiet move", kn, "e3c2", {}, false, "", 0.01, 0, 1},
        {"repetition starts 10 lower", kn, "e3c2", {}, true, "", -9.99, 0, 1},
        {"king move starts 0.5 lower", kn, "e1f1", {}, false, "", -0.49, 0, 1},
        // 2 x base + 2 x (9 - 3) / 5 + 9.
        {"capture counts its term twice", kn, "e3xd5", {}, false, "", 11.01, 0, 1},
        // Against a two-piece side a capture whose piece the lone king cannot take back earns
        // 3.0 in its term, counted twice: 2 x 3 + 1. One the king takes back earns nothing.
        {"last piece taken, the capture kept", keeps, "e3xd5", {}, false, "", 7.01, 0, 1},
        {"last piece taken, the capture hung", hangs, "e3xd5", {}, false, "", 1.01, 0, 1},
        {"repeating capture counts the base twice", kn, "e3xd5", {}, true, "", -8.99, 0, 1},
        {"no answer, then no own move", kn, "e3c2", {"", ""}, false, "", -noMove, 1, 2},
        {"no answer twice", kn, "e3c2", {"", "e1f1", ""}, false, "", -noMove + 0.01, 2, 3},
        {"own side mated at ply 1", kn, "e3c2", ownMate1, false, "", 0.02 - 15.0, 0, 2},
        {"opponent mated at ply 2", kn, "e3c2", enemyMate2, false, "", 15.03, 0, 3},
        {"own side mated at ply 3", kn, "e3c2", ownMate3, false, "", 0.04 - 15.0 * 0.85, 0, 4},
        {"own side mated at ply 5", kn, "e3c2", ownMate5, false, "", 0.06 - 15.0 * 0.65 * 0.65, 0,
         6},
        // -10 + 0.01 - 5 falls below -14.5 after the opponent's ply: the line ends there.
        {"rook lost after a repetition: cut", loose, "g1h3", {"d5d1"}, true, "", -14.99, 0, 1},
        {"rook lost without one", loose, "g1h3", {"d5d1"}, false, "", -4.98, 0, 2},
        {"knight lost after a repetition", loose, "g1f3", {"d5f3"}, true, "", -12.98, 0, 2},
        {"castling", castle, "e1g1h1f1", {}, false, "", 0.51, 0, 1},
        {"the plan's move: no line", castle, "e1f1", {}, false, "e1f1", 0.8, 0, 0},
        {"castling that is the plan's move", castle, "e1g1h1f1", {}, false, "e1g1", 1.8, 0, 0},
        // A side to move without a legal move and not in check: the line is a draw and ends
        // before the pipeline is asked again, named "Pat". Its score replaces whatever the line
        // gained: -5 without decay when the engine's side has more material there, else 0.
        {"the candidate stalemates the opponent while ahead", takeIntoStalemate, "c1xc7", {},
         false, "", -5.0, 0, 0, "Pat"},
        {"the opponent stalemated at ply 2 while ahead", stalemateLater, "c1c2",
         {"b8a8", "c2xc7"}, false, "", -5.0, 0, 2, "Pat"},
        {"the candidate stalemates the opponent while behind", stalemateBehind, "a6a7", {}, false,
         "", 0.0, 0, 0, "Pat"},
        {"own side stalemated at ply 1, behind", ownStalemate, "e2c2", {"c8xc2"}, false, "", 0.0,
         0, 1, "Pat"},
        {"own side stalemated at ply 3, behind", ownStalemate, "e2d2", {"c8c7", "d2c2", "c7xc2"},
         false, "", 0.0, 0, 3, "Pat"},
        // A plan move that stalemates while ahead gets no shortcut: its line is played.
        {"the plan's stalemating move", takeIntoStalemate, "c1xc7", {}, false, "c1xc7", -5.0, 0,
         0, "Pat"},
        // The created queen is the only white piece that can move: no stalemate.
        {"a new queen's moves count", newQueen, "b7b8", {"c2c1"}, false, "", 8.02, 0, 2},
        // The king attacked and no legal move is a mate, not a stalemate.
        {"a mate keeps its score", mateInOne, "c1c8", {"true"}, false, "", 50.0, 0, 1,
         "isComputerCheckedMate"},
    };
    for (const ScoreRow& row : rows) {
        SCOPED_TRACE(row.label);
        ScriptedPosition pos(row.fen, row.planMove);
        const std::string candidate = row.candidate;
        pos.s.candidateMoves = {candidate};
        pos.s.script = row.plies;
        if (row.repeats) {
            const int from = squareFromMoveText(candidate, true);
            const int to = squareFromMoveText(candidate, false);
            pos.s.gameRecord.moveHistory = historyRepeating(squareToText(from) + squareToText(to));
            pos.before.moveHistory = pos.s.gameRecord.moveHistory;
        }
        // The scored line: the draw rule may play another move in place of a draw while ahead.
        const MoveProposal chosen = pos.evaluate();
        const MoveProposal best =
            pos.s.lineProposals.empty() ? chosen : pos.s.lineProposals.front();
        EXPECT_EQ(best.move, candidate.substr(0, candidate.size() == 8 ? 4 : candidate.size()));
        EXPECT_NEAR(best.weight, row.weight, 1e-9);
        EXPECT_EQ(best.level, row.level);
        EXPECT_EQ(pos.s.pliesAsked, row.pliesAsked);
        if (*row.planMove != '\0' && best.weight > 0.0) {
            EXPECT_NE(best.name.find("FixedPlan"), std::string::npos) << best.name;
        } else {
            EXPECT_EQ(best.name, row.name);
        }
        EXPECT_TRUE(boardUnchanged(pos.before, pos.s));
    }
}

// Inside a line the pipeline gets the line's ply and the line's own last move: the candidate at
// ply 0, then each ply's move. So the opponent's double step at ply 0 lets capture-or-defend
// take that pawn en passant at ply 1. (A bare FEN has no move history and so no last move at
// all: the game's last two moves are given.)
TEST(LookaheadScoring, EachPlySeesItsPlyTheLineLastMoveAndAnEnPassantCapture) {
    ScriptedPosition pos("4k3/3p4/8/4P3/8/8/8/4K3 w - - 0 1", "");
    pos.s.gameRecord.moveHistory = {"e4e5", "e7e8"};
    pos.before.moveHistory = pos.s.gameRecord.moveHistory;
    pos.s.candidateMoves = {"e1f1"};
    // Black passes at ply 2: the ply after a pass has no last move.
    pos.s.script = {"d7d5", "e5xd6", "", "f1e1"};
    pos.s.askCaptures = true;
    const MoveProposal best = pos.evaluate();
    EXPECT_EQ(best.move, "e1f1");
    EXPECT_EQ(pos.s.pliesSeen, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(pos.s.lastMovesSeen, (std::vector<std::string>{"e1f1", "d7d5", "e5xd6", "", "f1e1"}));
    ASSERT_EQ(pos.s.capturesSeen.size(), 5u);
    EXPECT_EQ(pos.s.capturesSeen[1], "e5xd6");
    EXPECT_TRUE(boardUnchanged(pos.before, pos.s));
}

TEST(LookaheadScoring, EndingPlansAreAskedOnlyForCandidatesToPlay) {
    ScriptedPosition empty("4k3/7p/8/8/8/8/8/4K2R w K - 0 1", "e1f1");
    const MoveProposal fallback = empty.evaluate();
    EXPECT_EQ(fallback.weight, -10.0);
    EXPECT_EQ(empty.planAsked, 0);

    ScriptedPosition one("4k3/7p/8/8/8/8/8/4K2R w K - 0 1", "e1f1");
    one.s.candidateMoves = {"h1h2"};
    one.evaluate();
    EXPECT_EQ(one.planAsked, 2);  // once whether it applies, once for its move
}

// A clock that moves one millisecond at every reading, so a time budget of N ms runs out at a
// fixed point of the line: the cut falls after every number of plies in turn.
std::int64_t tickingClock() {
    static std::int64_t now = 0;
    return ++now;
}

TEST(Lookahead, FallbackAfterACutLineMovesTheSideToMove) {
    // Black can castle, so a fallback asked for the wrong side could hand White "e8g8".
    const test::ScopedTestClock clock(tickingClock);
    for (int budget = 0; budget < 120; ++budget) {
        LookaheadPosition la("r3k2r/pppq1ppp/8/8/8/8/PPP2PPP/R3K2R w KQkq - 0 1", true, {"e1d1"});
        lookaheadStartMs.store(wallClockMs());
        const MoveProposal answer = la.evaluate(budget);
        ASSERT_TRUE(la.whole()) << budget;
        if (!answer.hasMove()) continue;
        const int from = squareFromMoveText(answer.move, true);
        const ChessPiece* mover = la.pos.strategy->pieceAt(from);
        ASSERT_NE(mover, nullptr) << budget << " " << answer.move;
        EXPECT_EQ(mover->color, 0) << "budget " << budget << ": " << answer.move;
    }
}

// A Skill Level 3 search with workers on a small position, with a budget it cannot run out of.
// That the budget stops a search is shown with the test clock in find_move_test.cpp.
TEST(Lookahead, SkillLevelThreeSearchOnASmallPosition) {
    auto strategy = strategyFromFen("4k3/8/8/3q4/8/4N3/8/4K3 w - - 0 1");
    BoardSnapshot before = takeBoardSnapshot(*strategy);
    testing::internal::CaptureStdout();
    const std::string move =
        strategy->findMove("", "UCI", "", 3, true, false, false, 4, kNoTimeLimitMs, 5);
    const std::string status = testing::internal::GetCapturedStdout();
    for (WowChessStrategy* clone : strategy->finishedClones) delete clone;
    EXPECT_EQ(move, "e3xd5");
    EXPECT_NE(status.find(" e3xd5 "), std::string::npos) << status;
    before.ownPieces = strategy->ownPieces;
    before.ownPiecesAscending = strategy->ownPiecesAscending;
    before.enemyPieces = strategy->enemyPieces;
    before.enemyPiecesAscending = strategy->enemyPiecesAscending;
    EXPECT_TRUE(boardUnchanged(before, *strategy));
}

// A capture that leaves the opponent its lone king must not hang the capturing piece to that
// king: the lone king takes it (and the line scores the loss), and the engine then gives a won
// piece for a dead draw. The side that owns the lone king takes such a piece itself.
TEST(Lookahead, NoPieceHangsToALoneKing) {
    struct Row {
        const char* fen;
        bool white;
        const char* avoid;   // the capture that hangs the piece, "" for none
        const char* expect;  // the move the search must play, "" when any other will do
    };
    const std::vector<Row> rows = {
        {"8/8/3k4/3p4/8/8/3R4/4K3 w - - 0 1", true, "d2xd5", ""},
        {"8/8/3k4/3p4/8/4N3/8/4K3 w - - 0 1", true, "e3xd5", ""},
        {"8/8/3k4/3p4/8/8/6B1/4K3 w - - 0 1", true, "g2xd5", ""},
        {"8/8/8/4k3/3p4/8/3R4/4K3 w - - 0 1", true, "d2xd4", ""},
        {"8/8/8/3pk3/8/8/3R3P/4K3 w - - 0 1", true, "d2xd5", ""},
        {"8/8/3k4/3R4/8/8/8/4K3 b - - 0 1", false, "", "d6xd5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fen);
        auto strategy = strategyFromFen(row.fen, FenBoard::Normal);
        testing::internal::CaptureStdout();
        const std::string move =
            strategy->findMove("", "UCI", "", 3, row.white, false, false, 4, kNoTimeLimitMs, 5);
        testing::internal::GetCapturedStdout();
        for (WowChessStrategy* clone : strategy->finishedClones) delete clone;
        EXPECT_FALSE(move.empty());
        if (*row.avoid != '\0') {
            EXPECT_NE(move, row.avoid);
        }
        if (*row.expect != '\0') {
            EXPECT_EQ(move, row.expect);
        }
    }
}

// Inside the look-ahead the lone king's own reply takes an unprotected piece beside it (the
// check answer when the piece gives check, the capture step otherwise) and leaves a protected
// one alone.
TEST(Lookahead, LoneKingReplyTakesAnUnprotectedPiece) {
    struct Row {
        const char* fen;
        const char* take;  // the king's capture
        bool taken;        // whether the reply is that capture
    };
    const std::vector<Row> rows = {
        {"8/8/3k4/3R4/8/8/8/4K3 b - - 0 1", "d6xd5", true},
        {"8/8/3k4/3N4/8/8/8/4K3 b - - 0 1", "d6xd5", true},
        {"8/8/3k4/3B4/8/8/8/4K3 b - - 0 1", "d6xd5", true},
        {"8/8/8/4k3/3R4/8/8/4K3 b - - 0 1", "e5xd4", true},
        {"8/8/3k4/3R4/4P3/8/8/4K3 b - - 0 1", "d6xd5", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fen);
        SearchPosition pos(row.fen, false, 3, true);
        const MoveProposal reply = pos.strategy->chooseMove("", "UCI", "", 3, false, false, false,
                                                            0, 1, true, kNoTimeLimitMs, 0);
        EXPECT_TRUE(reply.hasMove());
        EXPECT_EQ(reply.move == row.take, row.taken) << reply.name << " " << reply.move;
    }
}

MoveProposal line(const std::string& move, double weight, LineEnd end) {
    MoveProposal proposal("line");
    proposal.move = move;
    proposal.weight = weight;
    proposal.lineEnd = end;
    return proposal;
}

// The draw rule over the lines of every worker, best first, as the merge of the workers' choices
// applies it on the searching strategy's board. A candidate that itself draws while ahead gives
// way to the best line whose move plays on keeping the lead, however low that line scored, but
// never to a line whose move loses the lead: with none left, the draw is played.
TEST(LookaheadChoice, ADrawWhileAheadGivesWayOnlyToALineThatKeepsTheLead) {
    struct Row {
        const char* what;
        const char* fen;
        bool white;
        std::vector<MoveProposal> lines;  // best first
        const char* chosen;               // the choice of the workers before the rule
        const char* played;
    };
    // Every queen move stalemates; every other move lets bxc2 take the queen and stays far ahead.
    const char* const farAhead = "7k/7p/7P/3B4/4P3/1pP5/1PQ5/3K4 w - - 0 1";
    // In check: the queen takes the checking queen into stalemate, and every other move lets the
    // black queen take White's.
    const char* const savingDraw = "8/1P6/2K5/k7/2q2Q1P/8/8/8 w - - 0 1";
    const Row rows[] = {
        {"one worker's stalemate gives way to another worker's line that stays ahead",
         farAhead,
         true,
         {line("c2h2", -5.0, LineEnd::DrawWhileAhead), line("d1d2", -6.0, LineEnd::Unknown),
          line("d5c6", -8.6, LineEnd::Unknown)},
         "c2h2",
         "d1d2"},
        {"a line drawn only later by the modelled replies is no draw of its candidate",
         farAhead,
         true,
         {line("d1d2", -4.0, LineEnd::DrawWhileAhead), line("d5c6", -8.6, LineEnd::Unknown)},
         "d1d2",
         "d1d2"},
        {"no refused draw: the choice stands",
         farAhead,
         true,
         {line("d5c6", -8.6, LineEnd::Unknown), line("d1d2", -9.0, LineEnd::Unknown)},
         "d5c6",
         "d5c6"},
        {"the heavier line loses the queen: the draw is played",
         savingDraw,
         true,
         {line("c6d7", -3.77, LineEnd::Unknown), line("f4xc4", -5.0, LineEnd::DrawWhileAhead),
          line("c6d6", -8.0, LineEnd::Unknown)},
         "c6d7",
         "f4xc4"},
        {"the draw chosen does not give way to a line that loses the queen",
         savingDraw,
         true,
         {line("f4xc4", -5.0, LineEnd::DrawWhileAhead), line("c6d7", -6.0, LineEnd::Unknown)},
         "f4xc4",
         "f4xc4"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SearchPosition pos(row.fen, row.white, 3);
        WowChessStrategy& s = *pos.strategy;
        const BoardSnapshot before = takeBoardSnapshot(s);
        const auto chosen =
            std::find_if(row.lines.begin(), row.lines.end(),
                         [&row](const MoveProposal& l) { return l.move == row.chosen; });
        ASSERT_NE(chosen, row.lines.end());
        const MoveProposal played =
            preferLineKeepingTheLead(s, *chosen, row.lines, s.ownPieces, s.ownPiecesAscending,
                                     s.enemyPieces, s.enemyPiecesAscending, "");
        EXPECT_EQ(played.move, row.played) << played.name;
        EXPECT_TRUE(boardUnchanged(before, s));
    }
}

// Every queen move stalemates, and every other move leaves the queen to bxc2: the stalemate
// line scores -5, the others about -9, yet White is far ahead after losing the queen. The
// look-ahead plays on, and leaves its scored lines for the merge of the workers.
TEST(LookaheadChoice, AStalemateDoesNotBeatALineThatStaysFarAhead) {
    for (const char* fen : {"7k/7p/7P/3B4/4P3/1pP5/1PQ5/3K4 w - - 0 1",
                            "3k4/1pq5/1Pp5/4p3/3b4/7p/7P/7K b - - 0 1"}) {
        SCOPED_TRACE(fen);
        const bool white = fen[std::string(fen).find(' ') + 1] == 'w';
        const std::vector<std::string> candidates =
            white ? std::vector<std::string>{"c2h2", "c2e2", "d5c6", "d1e1"}
                  : std::vector<std::string>{"c7h7", "c7e7", "d4c3", "d8e8"};
        LookaheadPosition la(fen, white, candidates);
        const MoveProposal chosen = la.evaluate();
        EXPECT_NE(chosen.name, "Pat") << chosen.move;
        EXPECT_TRUE(chosen.move == candidates[2] || chosen.move == candidates[3]) << chosen.move;
        EXPECT_EQ(la.pos.strategy->lineProposals.size(), candidates.size());
        EXPECT_TRUE(la.whole());
    }
}

// A plan move that mates at once gets no shortcut: its line finds the mate and ends the
// evaluation with the mate's weight, above a line that mates later.
TEST(LookaheadChoice, APlanMoveThatMatesIsPlayedAsTheMate) {
    LookaheadPosition la("7k/3P4/6K1/8/8/8/8/8 w - - 0 1", true, {"g6f7", "d7d8"});
    const MoveProposal chosen = la.evaluate();
    EXPECT_EQ(chosen.move, "d7d8");
    EXPECT_EQ(chosen.name, "isComputerCheckedMate");
    EXPECT_GE(chosen.weight, 50.0);
    EXPECT_TRUE(la.whole());
}

}  // namespace
}  // namespace com::brenod::quillmarch
