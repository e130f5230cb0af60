// Through the engine's standard streams: a pawn's check answered en passant is no mate; the
// answers neither stalemate the opponent nor claim a mate that is none, at Skill Level 2 and in
// the Skill Level 3 look-ahead; a stalemate while ahead gives way to a move that stays ahead, but
// not to one that loses the game; a mate in one beats a plan's move; and the waiting move never
// stalemates a random opponent. A queen promoted into a capture is no way out of a repetition,
// and a rook promotion wins where the queen's stalemates.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "board/chess_king.h"
#include "board/chess_piece.h"
#include "board/legal_moves.h"
#include "board/numbers.h"
#include "board/strategy.h"
#include "support/rules_position.h"
#include "uci/engine_process.h"
#include "uci/uci_test_support.h"

namespace com::brenod::quillmarch {
namespace {

using testing::EngineSession;

// The status line the engine prints before its bestmove line, and the move it sends.
struct Answer {
    std::string status;
    std::string move;
};

std::string positionCommand(const std::string& fen, const std::vector<std::string>& moves) {
    std::string command = "position fen " + fen;
    if (!moves.empty()) {
        command += " moves";
        for (const std::string& move : moves) command += " " + move;
    }
    return command;
}

class StalemateCheckEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = testing::makeTempFolder();
        std::filesystem::create_directories(home_ + "/quillmarch");
    }
    void TearDown() override { std::filesystem::remove_all(home_); }

    void start(EngineSession& engine, int skillLevel) {
        engine.send("uci");
        ASSERT_NE(engine.readUntil("uciok", 10000), "");
        engine.send("setoption name Skill Level value " + std::to_string(skillLevel));
        engine.send("ucinewgame");
    }

    // Sends the position and "go"; the status line before the bestmove line and the move.
    Answer ask(EngineSession& engine, const std::string& position) {
        engine.send(position);
        engine.send("go");
        const std::string line = engine.readUntil("bestmove ", 60000);
        EXPECT_NE(line, "") << position;
        Answer answer;
        if (line.empty()) return answer;
        answer.move = line.substr(9);
        const std::vector<std::string>& lines = engine.output();
        if (lines.size() >= 2) answer.status = lines[lines.size() - 2];
        return answer;
    }

    // A position and the answers a test accepts for it.
    struct Accepted {
        const char* fen;
        std::vector<std::string> moves;
    };

    // Asks each position `runs` times, each time in a new game (the direction orders are drawn
    // from the clock), and expects an answer among its accepted moves.
    void expectAnswersAmong(EngineSession& engine, const std::vector<Accepted>& rows,
                            int runs = 2) {
        for (const Accepted& row : rows) {
            SCOPED_TRACE(row.fen);
            for (int run = 0; run < runs; ++run) {
                engine.send("ucinewgame");
                const Answer answer = ask(engine, positionCommand(row.fen, {}));
                EXPECT_NE(std::find(row.moves.begin(), row.moves.end(), answer.move),
                          row.moves.end())
                    << answer.status;
            }
        }
    }

    void finish(EngineSession& engine) {
        engine.send("isready");
        EXPECT_NE(engine.readUntil("readyok", 10000), "");
        engine.closeInput();
        EXPECT_EQ(engine.waitExit(10000), 0);
    }

    std::string home_;
};


TEST_F(StalemateCheckEndToEnd, PawnCheckAnsweredEnPassantIsNoMate) {
    // The double step as a move of the line, and as the FEN's en-passant field.
    const std::string fen = "6rk/4p3/3p1n2/5P2/5K2/r7/8/8 b - - 0 1";
    const std::string fenAfterStep = "6rk/8/3p1n2/4pP2/5K2/r7/8/8 w - e6 0 1";
    for (const int skillLevel : {0, 1, 2}) {
        SCOPED_TRACE("Skill Level " + std::to_string(skillLevel));
        EngineSession engine({}, home_);
        start(engine, skillLevel);
        for (const std::string& position :
             {positionCommand(fen, {"e7e5"}), positionCommand(fenAfterStep, {})}) {
            SCOPED_TRACE(position);
            const Answer answer = ask(engine, position);
            EXPECT_EQ(answer.status.rfind("isComputerCheckedMate f5xe6 ", 0), 0u)
                << answer.status;
            EXPECT_EQ(answer.move, "f5e6");
        }
        finish(engine);
    }
}

// The side to move after an answer: stalemated without a legal move and not in check, mated
// without a legal move and in check.
struct SideToMove {
    bool noLegalMove = false;
    bool inCheck = false;
};

SideToMove sideToMove(testing::UciPosition& position) {
    SideToMove side;
    side.noLegalMove = testing::legalMovesOf(position).empty();
    const int colour = position.replay.whiteToMove ? 0 : 1;
    for (ChessPiece* piece : position.strategy->currentBoard()->allPieces) {
        if (piece != nullptr && piece->color == colour && isKing(piece) && piece->square >= 0) {
            side.inCheck = isSquareAttacked(*position.strategy, piece->square, 1 - colour);
            break;
        }
    }
    return side;
}

bool stalemated(testing::UciPosition& position) {
    const SideToMove side = sideToMove(position);
    return side.noLegalMove && !side.inCheck;
}

// Does the status line ("name move level weight elapsed", the name may hold blanks) claim a
// mate? As the engine itself reads its winner: the look-ahead's immediate mate (50 and more),
// or a mate step's proposal at the step mate weight of 10.
bool claimsMate(const std::string& status) {
    const std::vector<std::string> fields = testing::words(status);
    if (fields.size() < 5) return false;
    std::string name;
    for (std::size_t i = 0; i + 4 < fields.size(); ++i) name += (i > 0 ? " " : "") + fields[i];
    const double weight = textToDouble(fields[fields.size() - 2]);
    return (name == "isComputerCheckedMate" && weight >= 50.0) ||
           (weight == 10.0 && (name == "performMateInTwo" || name == "prepareOrPerformMate"));
}

// The answer is legal, leaves the opponent a legal move or in check, and its status line claims
// no mate unless the answer mates.
void expectNoStalemateNoFalseMate(const std::string& fen, const Answer& answer) {
    ASSERT_TRUE(testing::isLegalMoveIn(fen, {}, answer.move)) << answer.move;
    testing::UciPosition after = testing::uciPosition(fen, {answer.move});
    ASSERT_EQ(after.replay.error, "");
    const SideToMove opponent = sideToMove(after);
    EXPECT_FALSE(opponent.noLegalMove && !opponent.inCheck)
        << answer.move << " stalemates: " << answer.status;
    if (!(opponent.noLegalMove && opponent.inCheck)) {
        EXPECT_FALSE(claimsMate(answer.status))
            << answer.move << " does not mate: " << answer.status;
    }
}

// b2b4 gives check, but a4xb3 en passant answers it: no mate in two. g5g6 leaves Black without a
// legal move, the rook and the bishop pinning the black pieces.
const char* const kEnPassantAnswer = "8/B1N5/8/k7/p7/2K5/1P6/8 w - - 0 1";
const char* const kStalematingPawn = "R5bk/6n1/3N4/6P1/8/2B5/8/K7 w - - 0 1";

TEST_F(StalemateCheckEndToEnd, NoFalseMateClaimAndNoStalemateAtSkillLevelTwo) {
    EngineSession engine({}, home_);
    start(engine, 2);
    for (const char* fen : {kEnPassantAnswer, kStalematingPawn}) {
        SCOPED_TRACE(fen);
        expectNoStalemateNoFalseMate(fen, ask(engine, positionCommand(fen, {})));
    }
    finish(engine);
}

// At Skill Level 3 (the default) the look-ahead once took Black's missing move after g5g6 for a
// pass, scored the mate two plies on and played the stalemate. The lines follow random direction
// orders, so the position is asked a few times. The thinking time is the option's maximum: the
// answer must not depend on how fast the machine is.
TEST_F(StalemateCheckEndToEnd, NoFalseMateClaimAndNoStalemateAtSkillLevelThree) {
    EngineSession engine({}, home_);
    engine.send("uci");
    ASSERT_NE(engine.readUntil("uciok", 10000), "");
    engine.send("setoption name Max thinking time value 9999999");
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        engine.send("ucinewgame");
        expectNoStalemateNoFalseMate(kStalematingPawn,
                                     ask(engine, positionCommand(kStalematingPawn, {})));
    }
    finish(engine);
}

// Positions in which the side to move is well ahead and has a stalemating move among others (a
// capture, a promotion, a pawn push, a queen's placement, a king step, an answer to a check). At every Skill Level, in
// three runs each (the direction orders are seeded from the clock), the answer keeps the game
// going. The Skill Level 3 searches get the option's maximum thinking time, and one the minimum,
// which only shortens the look-ahead: a line cut short must not bring the stalemate back.
TEST_F(StalemateCheckEndToEnd, NoStalemateWhileAheadAtAnySkillLevel) {
    struct Row {
        const char* fen;
        int maxThinkingMs;
    };
    const Row rows[] = {
        {"B7/8/6Q1/4k3/4p3/4B3/K4P2/8 w - - 0 1", 9999999},
        {"5Q2/P7/7Q/3Q4/8/6P1/2kP1P1P/RNB1K1NR w KQ - 3 37", 9999999},
        {"7K/5k2/8/8/8/8/1p6/8 b - - 0 1", 9999999},
        {"8/8/1p6/8/2k5/8/p7/K7 b - - 0 1", 9999999},
        {"7k/5K2/8/6P1/8/8/8/8 w - - 0 1", 9999999},
        {"4k3/6K1/8/8/8/6Q1/8/8 w - - 0 1", 9999999},
        {"2Q5/3K4/8/8/8/8/8/k7 w - - 0 1", 9999999},
        {"8/8/8/8/7K/7P/1k4q1/8 b - - 0 1", 9999999},
        {"7k/7P/8/5K2/8/1P6/8/8 w - - 0 1", 9999999},
        {"7k/7P/8/5K2/8/1P6/8/8 w - - 0 1", 1000},
        // In check, where taking the checking piece stalemates and a king step does not.
        {"r2q1b1r/2p4p/7k/6Pp/1n6/2n1p2b/p7/4K3 b - - 0 31", 9999999},
        {"r3k1nr/p1p2Pbp/2n5/6p1/8/p6K/8/3q2q1 b kq - 0 29", 9999999},
        {"8/8/p3P2p/P1p4P/2N5/4QK1k/8/4nN2 w - - 3 191", 9999999},
    };
    for (const int skillLevel : {0, 1, 2, 3}) {
        SCOPED_TRACE("Skill Level " + std::to_string(skillLevel));
        EngineSession engine({}, home_);
        start(engine, skillLevel);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.fen);
            engine.send("setoption name Max thinking time value " +
                        std::to_string(row.maxThinkingMs));
            for (int run = 0; run < 3; ++run) {
                engine.send("ucinewgame");
                expectNoStalemateNoFalseMate(row.fen, ask(engine, positionCommand(row.fen, {})));
            }
        }
        finish(engine);
    }
}

// Every queen move stalemates and every other move lets bxc2 take the queen, yet White stays far
// ahead without it. At Skill Level 3 the look-ahead plays a move after which a reference engine
// still rates the mover at +3 or more (the sets below), never the stalemate. The position and
// its mirror, two runs each.
TEST_F(StalemateCheckEndToEnd, LookaheadPlaysOnRatherThanStalemateWhileFarAhead) {
    EngineSession engine({}, home_);
    start(engine, 3);
    engine.send("setoption name Max thinking time value 9999999");
    expectAnswersAmong(engine, {{"7k/7p/7P/3B4/4P3/1pP5/1PQ5/3K4 w - - 0 1",
                                 {"d5c6", "d5b7", "d5a8", "d5g8", "d1c1", "d1d2"}},
                                {"3k4/1pq5/1Pp5/4p3/3b4/7p/7P/7K b - - 0 1",
                                 {"d4a1", "d4g1", "d4b2", "d4c3", "d8d7", "d8c8"}}});
    finish(engine);
}

// In check, where the only move that does not lose stalemates (or, in the third position, where
// it and a queen-for-rook trade hold): the draw is played at every Skill Level, three runs each,
// rather than a move after which the opponent takes the queen or mates. A reference engine rates
// every other move in these positions at -5 or worse. In the last position Kh2 keeps the
// material, but ...Qg2 mates.
TEST_F(StalemateCheckEndToEnd, ASavingStalemateIsNotTradedForALoss) {
    for (const int skillLevel : {0, 1, 2, 3}) {
        SCOPED_TRACE("Skill Level " + std::to_string(skillLevel));
        EngineSession engine({}, home_);
        start(engine, skillLevel);
        engine.send("setoption name Max thinking time value 9999999");
        std::vector<Accepted> rows = {
            {"8/8/2K5/p7/k7/2r5/8/2Q5 w - - 0 1", {"c1c3"}},
            {"3k4/3P4/3r2Q1/8/8/3K4/8/8 w - - 0 1", {"g6d6"}},
            {"8/8/5r2/5K2/7k/5Q2/8/8 w - - 0 1", {"f5f6", "f5e4"}},
            {"3k4/1K3q2/8/2P5/2Q5/8/8/8 w - - 0 1", {"c4f7"}},
            {"8/2K5/k3P3/2q3Q1/8/8/8/8 w - - 0 1", {"g5c5"}},
            {"8/8/2Q5/8/2q5/k7/8/2KN4 w - - 0 1", {"c6c4"}},
            {"8/1P6/2K5/k7/2q2Q1P/8/8/8 w - - 0 1", {"f4c4"}},
            {"8/8/8/8/7Q/5k2/2N5/5qK1 w - - 0 1", {"g1f1"}},
        };
        // Every move but the stalemate gives the pawn up to a bare-kings draw: no move keeps the
        // lead, and the look-ahead, which weighs the stalemate among its candidates, plays it.
        // Below Skill Level 3 no step proposes the stalemate, and the king step the quiet-move
        // fallback plays draws the same way.
        if (skillLevel == 3) rows.push_back({"6k1/6P1/5K2/8/8/8/8/8 w - - 0 1", {"f6g6"}});
        expectAnswersAmong(engine, rows, 3);
        finish(engine);
    }
}

// The queen's promotion stalemates, and every other move but the rook's promotion gives the
// pawn up: at every Skill Level, three runs each, the refused stalemate gives way to the rook's
// promotion, sent with its letter and named in the status line as the engine writes it. A
// reference engine rates b2b1r a forced mate and b7b8r a mate in 9.
TEST_F(StalemateCheckEndToEnd, ARookPromotionWinsWhereTheQueensStalemates) {
    const struct {
        const char* fen;
        const char* move;
    } rows[] = {
        {"8/8/8/k7/8/K7/1p6/8 b - - 0 1", "b2b1r"},
        {"8/1P6/k7/8/1K6/8/8/8 w - - 0 1", "b7b8r"},
    };
    for (const int skillLevel : {0, 1, 2, 3}) {
        SCOPED_TRACE("Skill Level " + std::to_string(skillLevel));
        EngineSession engine({}, home_);
        start(engine, skillLevel);
        engine.send("setoption name Max thinking time value 9999999");
        for (const auto& row : rows) {
            SCOPED_TRACE(row.fen);
            for (int run = 0; run < 3; ++run) {
                engine.send("ucinewgame");
                const Answer answer = ask(engine, positionCommand(row.fen, {}));
                EXPECT_EQ(answer.move, row.move);
                EXPECT_EQ(
                    answer.status.rfind(std::string("avoidDrawWhileAhead ") + row.move + " ", 0),
                    0u)
                    << answer.status;
            }
        }
        finish(engine);
    }
}

// Bxf2 takes the rook into stalemate, and once it is refused the decision steps leave a quiet
// move, which keeps no lead while the rook is still on the board (a bishop and a pawn against
// a rook). The first legal move that keeps the lead takes the draw's place: Kxf2, after which
// the bishop and the h-pawn win. Its status line names it.
TEST_F(StalemateCheckEndToEnd, ALegalMoveThatKeepsTheLeadTakesTheDrawsPlace) {
    const std::string fen = "8/8/8/8/7P/6K1/5r2/4B2k w - - 0 1";
    for (const int skillLevel : {1, 2}) {
        SCOPED_TRACE("Skill Level " + std::to_string(skillLevel));
        EngineSession engine({}, home_);
        start(engine, skillLevel);
        for (int run = 0; run < 3; ++run) {
            engine.send("ucinewgame");
            const Answer answer = ask(engine, positionCommand(fen, {}));
            EXPECT_EQ(answer.status.rfind("avoidDrawWhileAhead g3f2 ", 0), 0u) << answer.status;
            EXPECT_EQ(answer.move, "g3f2");
        }
        finish(engine);
    }
}

// The pawn ending's plan would walk the king, but promoting mates at once: at Skill Level 3 the
// mate is played.
TEST_F(StalemateCheckEndToEnd, MateInOneBeatsThePlanMove) {
    EngineSession engine({}, home_);
    start(engine, 3);
    engine.send("setoption name Max thinking time value 9999999");
    const std::string fen = "4K3/8/3P3k/8/8/8/8/8 w - - 0 1";
    const std::vector<std::string> moves = {"e8f7", "h6h7", "f7f6", "h7h8",
                                            "f6g6", "h8g8", "d6d7", "g8h8"};
    for (int run = 0; run < 2; ++run) {
        engine.send("ucinewgame");
        EXPECT_EQ(ask(engine, positionCommand(fen, moves)).move, "d7d8q");
    }
    finish(engine);
}

// Does the game reach a threefold repetition, by the rules of chess, with its last move or with
// some legal reply to it? The replies come from the engine's legal-move list; which positions
// are the same comes from RulesPosition, which owes nothing to the engine's board.
bool threefoldByMoveOrReply(const std::string& fen, const std::vector<std::string>& played) {
    if (mostOccurrences(fen, played) >= 3) return true;
    testing::UciPosition after = testing::uciPosition(fen, played);
    for (const std::string& reply : testing::legalMovesOf(after)) {
        std::vector<std::string> replied = played;
        replied.push_back(reply);
        if (mostOccurrences(fen, replied) >= 3) return true;
    }
    return false;
}

// Games in which the side to move is ahead and some position has occurred twice. At every Skill
// Level, three runs each, the answer is legal, and by the rules of chess:
// - KQK: Kd7 once more would let Black's Kb6-a7 complete a threefold repetition; the answer
//   neither completes one nor leaves Black a reply that does;
// - the king walk from a start that allowed exd6 en passant: a1b1, White's one legal move,
//   brings back the start's placement, but the start differs by the en-passant capture, so
//   neither a1b1 nor a reply completes a threefold repetition;
// - the same walk from a start without en passant: a1b1 lets Black's Ke8 complete one;
// - the king walk from a start with White's castling right: e2e1 brings back the start's
//   placement, but without the right; the answer neither completes a threefold repetition nor
//   leaves Black a reply that does;
// - the knight walk beside a king and rook that may still castle: d7b8 would bring the same
//   position, castling right included, a third time, also after a decision step has recorded a
//   rook move of its own during the search.
// An answer the engine names "repetitionDraw" must be one that completes a threefold
// repetition or lets a reply complete it.
TEST_F(StalemateCheckEndToEnd, NoThreefoldRepetitionWhileAhead) {
    struct Row {
        const char* fen;
        std::vector<std::string> moves;
        const char* onlyMove;  // White's one legal move, or null when there is a choice
        bool forcedThreefold;  // the rules leave no way around a threefold repetition
    };
    const Row rows[] = {
        {"1k6/3K4/2Q5/8/8/8/8/8 w - - 0 1",
         {"c6c8", "b8a7", "d7d8", "a7b6", "d8d7", "b6a7", "d7d8", "a7b6"},
         nullptr,
         false},
        {"4k3/8/4p3/3pP3/7p/p4p1P/P4P1P/1K4B1 w - d6 0 1",
         {"b1a1", "e8d8", "a1b1", "d8e8", "b1a1", "e8d8"},
         "a1b1",
         false},
        {"4k3/8/4p3/3pP3/7p/p4p1P/P4P1P/1K4B1 w - - 0 1",
         {"b1a1", "e8d8", "a1b1", "d8e8", "b1a1", "e8d8"},
         "a1b1",
         true},
        {"3k4/8/8/8/8/8/P7/4K2R b K - 0 1",
         {"d8e8", "e1e2", "e8d8", "e2e1", "d8e8", "e1e2", "e8d8"},
         nullptr,
         false},
        {"1N4k1/5p2/5P2/8/8/8/8/4K2R b K - 0 1",
         {"g8f8", "b8d7", "f8g8", "d7b8", "g8f8", "b8d7", "f8g8"},
         nullptr,
         false},
    };
    for (const int skillLevel : {0, 1, 2, 3}) {
        SCOPED_TRACE("Skill Level " + std::to_string(skillLevel));
        EngineSession engine({}, home_);
        start(engine, skillLevel);
        engine.send("setoption name Max thinking time value 9999999");
        for (const Row& row : rows) {
            SCOPED_TRACE(row.fen);
            for (int run = 0; run < 3; ++run) {
                engine.send("ucinewgame");
                const Answer answer = ask(engine, positionCommand(row.fen, row.moves));
                ASSERT_TRUE(testing::isLegalMoveIn(row.fen, row.moves, answer.move)) << answer.move;
                if (row.onlyMove != nullptr) {
                    EXPECT_EQ(answer.move, row.onlyMove);
                }
                std::vector<std::string> played = row.moves;
                played.push_back(answer.move);
                const bool threefold = threefoldByMoveOrReply(row.fen, played);
                EXPECT_EQ(threefold, row.forcedThreefold) << answer.status;
                if (answer.status.rfind("repetitionDraw ", 0) == 0) {
                    EXPECT_TRUE(threefold) << answer.status;
                }
            }
        }
        finish(engine);
    }
}

// White is ahead by a pawn and Rg3+ would repeat the position a third time. b7b8q is no way
// out: ...Rxb8 takes the new queen at once and leaves rook against rook. At every Skill Level,
// three runs each, the answer neither promotes into the capture nor completes a threefold
// repetition, by the move or by a reply.
TEST_F(StalemateCheckEndToEnd, APromotionTakenAtOnceIsNoWayOutOfARepetition) {
    const std::string fen = "8/1P4k1/8/3K4/8/6R1/8/1r6 b - - 0 1";
    const std::vector<std::string> moves = {"g7f7", "g3h3", "f7g7", "h3g3", "g7f7", "g3h3", "f7g7"};
    for (const int skillLevel : {0, 1, 2, 3}) {
        SCOPED_TRACE("Skill Level " + std::to_string(skillLevel));
        EngineSession engine({}, home_);
        start(engine, skillLevel);
        engine.send("setoption name Max thinking time value 9999999");
        for (int run = 0; run < 3; ++run) {
            engine.send("ucinewgame");
            const Answer answer = ask(engine, positionCommand(fen, moves));
            ASSERT_TRUE(testing::isLegalMoveIn(fen, moves, answer.move)) << answer.move;
            EXPECT_NE(answer.move.substr(0, 4), "b7b8") << answer.status;
            std::vector<std::string> played = moves;
            played.push_back(answer.move);
            EXPECT_FALSE(threefoldByMoveOrReply(fen, played)) << answer.status;
        }
        finish(engine);
    }
}

// Skill Level 1 against a seeded random mover, each game to its end: a mate, a stalemate or the
// ply limit. The waiting move must never be the move that leaves the opponent without a move.
TEST_F(StalemateCheckEndToEnd, WaitingMoveNeverStalematesARandomMover) {
    constexpr int kPlyLimit = 150;
    const std::string fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    // Seeds of games in which the waiting move once gave the stalemate; the engine plays White
    // when the seed is even.
    for (const unsigned seed : {22u, 68u, 89u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const bool engineWhite = seed % 2 == 0;
        EngineSession engine({}, home_);
        start(engine, 1);
        std::mt19937 random(seed);
        std::vector<std::string> moves;
        for (int ply = 0; ply < kPlyLimit; ++ply) {
            testing::UciPosition position = testing::uciPosition(fen, moves);
            ASSERT_EQ(position.replay.error, "");
            const std::vector<std::string> legal = testing::legalMovesOf(position);
            if (legal.empty()) break;  // mate or stalemate given by another move
            std::string move;
            const bool engineToMove = position.replay.whiteToMove == engineWhite;
            std::string status;
            if (engineToMove) {
                const Answer answer = ask(engine, positionCommand(fen, moves));
                move = answer.move;
                status = answer.status;
                ASSERT_NE(std::find(legal.begin(), legal.end(), move), legal.end())
                    << "ply " << ply << ": " << move;
            } else {
                move =
                    legal[std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(random)];
            }
            moves.push_back(move);
            if (engineToMove && status.rfind("setPiecesNextMoveCaptured ", 0) == 0) {
                testing::UciPosition after = testing::uciPosition(fen, moves);
                EXPECT_FALSE(stalemated(after)) << positionCommand(fen, moves);
            }
        }
        finish(engine);
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
