/*
 * Tests the UCI front end's move-text helpers: turning the engine's move texts into coordinate
 * moves, checking the coordinate shape, choosing a bestmove that can be sent, and replaying move
 * lists onto a board. The CheckedBestMove fixture points HOME at a temporary folder, so the log
 * that checkedBestMove writes can be read back and then removed. Position tests go through
 * uciPosition, which replays the words and exposes the strategy and the replay record with its
 * error text, played moves and joined game moves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "board/chess_knight.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"
#include "board/strategy.h"
#include "uci/engine_process.h"
#include "uci/move_replay.h"
#include "uci/uci_move.h"
#include "uci/uci_test_support.h"

namespace com::brenod::quillmarch {
namespace {

using testing::uciPosition;

// Only the capture 'x' is dropped and castling is mapped to king squares. With orientation false
// the castling squares are mirrored, so White's O-O gives d1b1 instead of e1g1. Any other text,
// "e2e4#" included, comes back unchanged.
TEST(EngineMoveToUci, ConvertsCapturesAndCastlingTexts) {
    struct Case {
        const char* text;
        bool white;
        bool orientation;
        const char* expected;
    };
    const Case cases[] = {
        {"e2xe4", true, true, "e2e4"},   {"e7xd8", true, true, "e7d8"},
        {"O-O", true, true, "e1g1"},     {"O-O-O", true, true, "e1c1"},
        {"O-O", false, true, "e8g8"},    {"O-O-O", false, true, "e8c8"},
        {"O-O", true, false, "d1b1"},    {"O-O-O", false, false, "d8f8"},
        {"e1g1", true, true, "e1g1"},    {"e2e4#", true, true, "e2e4#"},
        {"", true, true, ""},            {"x", true, true, "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engineMoveToUci(c.text, c.white, c.orientation), c.expected) << c.text;
    }
}

TEST(UciMoveShape, AcceptsCoordinateMovesWithAnOptionalPromotionLetter) {
    // A good move is four coordinate characters within files a–h and ranks 1–8, plus at most one
    // promotion letter; "k", a doubled letter and an extra 'x' are refused.
    for (const char* good : {"e2e4", "a1h8", "e7e8q", "e7e8n", "b2b1r"}) {
        EXPECT_TRUE(isUciMoveShape(good)) << good;
    }
    for (const char* bad : {"", "e2", "e2e9", "i2e4", "e7e8k", "e7e8qq", "O-O", "e2xe4"}) {
        EXPECT_FALSE(isUciMoveShape(bad)) << bad;
    }
}

// checkedBestMove writes to the default log; keep it in a temporary home.
class CheckedBestMove : public ::testing::Test {
protected:
    // USERPROFILE is unset so the home comes from HOME alone. The quillmarch subfolder is created
    // because logText reads quillmarch/logging.txt under that home.
    void SetUp() override {
        home_ = testing::makeTempFolder();
        std::filesystem::create_directories(home_ + "/quillmarch");
        saved_ = std::getenv("HOME") ? std::getenv("HOME") : "";
        setenv("HOME", home_.c_str(), 1);
        unsetenv("USERPROFILE");
    }
    void TearDown() override {
        setenv("HOME", saved_.c_str(), 1);
        std::filesystem::remove_all(home_);
    }
    std::string logText() const {
        std::ifstream in(home_ + "/quillmarch/logging.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string home_;
    std::string saved_;
};

TEST_F(CheckedBestMove, SendsLegalAnswersInProtocolForm) {
    const std::vector<std::string> legalPlain{"e1g1", "e2e4", "e4d5", "a7a8q", "a7a8n"};
    EXPECT_EQ(checkedBestMove("e2e4", legalPlain, true, true, nullptr), "e2e4");
    // Capture and mate marks are stripped before matching, so "e4xd5#" becomes e4d5.
    EXPECT_EQ(checkedBestMove("e4xd5#", legalPlain, true, true, nullptr), "e4d5");
    EXPECT_EQ(checkedBestMove("O-O", legalPlain, true, true, nullptr), "e1g1");
    // A king move joined with its rook move is cut to its first four letters, e1g1.
    EXPECT_EQ(checkedBestMove("e1g1h1f1", legalPlain, true, true, nullptr), "e1g1");
    // A promotion without a letter is matched to the queen promotion a7a8q, not a7a8n.
    EXPECT_EQ(checkedBestMove("a7a8", legalPlain, true, true, nullptr), "a7a8q");
    EXPECT_EQ(checkedBestMove("a7xa8#", legalPlain, true, true, nullptr), "a7a8q");
    // An accepted answer writes nothing to the log.
    EXPECT_EQ(logText(), "");
}

TEST_F(CheckedBestMove, ReplacesAnswersThatCannotBeSentAndLogsIt) {
    const std::vector<std::string> legal{"g1f3", "e2e4"};
    // Empty text, words, an impossible move and a Black move for White all fall back to g1f3, the
    // first legal move.
    for (const char* answer : {"", "true", "e2e5", "e7e5", "Mate"}) {
        EXPECT_EQ(checkedBestMove(answer, legal, true, true, nullptr), "g1f3") << answer;
    }
    EXPECT_NE(logText().find("bestmove replaced"), std::string::npos);
    // A fallback's legal answer comes first; an illegal one is passed over.
    EXPECT_EQ(checkedBestMove("", legal, true, true, [] { return std::string("e2xe4"); }),
              "e2e4");
    // The fallback's answer a2a5 is not legal, so the first legal move is used instead.
    EXPECT_EQ(checkedBestMove("", legal, true, true, [] { return std::string("a2a5"); }),
              "g1f3");
    // No legal move: the null move, whatever the answer.
    EXPECT_EQ(checkedBestMove("e2e4", {}, true, true, nullptr), "0000");
}

// Color 0 is White, so c.color == 0 is passed as the white flag to both calls.
TEST_F(CheckedBestMove, QuietFallbackMovesAPieceOfTheSideAsked) {
    struct Case {
        const char* fen;
        const char* moves;
        int color;
    };
    const Case cases[] = {
        {"startpos", "", 0},
        {"startpos", "e2e4", 1},
        {"4k3/8/8/8/8/8/3P4/R3K3 w Q - 0 1", "", 0},
        {"4k3/8/8/8/8/8/3P4/R3K3 w Q - 0 1", "a1b1", 1},
    };
    for (const Case& c : cases) {
        testing::UciPosition position = uciPosition(c.fen, testing::words(c.moves));
        ASSERT_EQ(position.replay.error, "") << c.fen;
        const std::vector<std::string> legal = testing::legalMovesOf(position);
        const std::string answer =
            quietFallbackMove(*position.strategy, "UCI", c.color, c.color == 0);
        const std::string move = checkedBestMove(answer, legal, c.color == 0, true, nullptr);
        EXPECT_NE(answer, "") << c.fen << " " << c.moves;
        // Passing through checkedBestMove must only convert the fallback's text, never replace it.
        // This proves the fallback answered a legal move for the side asked.
        EXPECT_EQ(engineMoveToUci(answer, c.color == 0, true), move)
            << c.fen << " " << c.moves << ": fallback answered '" << answer << "'";
    }
}

// Castling counts as one replayed move, yet gameMoves also lists the rook's h1f1 after e1g1.
TEST(ReplayMoves, PlaysLegalMovesAndJoinsCastlingWithTheRookMove) {
    testing::UciPosition position = uciPosition(
        "startpos", testing::words("e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1"));
    EXPECT_EQ(position.replay.error, "");
    EXPECT_EQ(position.replay.replayed.size(), 7u);
    EXPECT_EQ(position.replay.gameMoves, "e2e4,e7e5,g1f3,b8c6,f1c4,g8f6,e1g1,h1f1");
    EXPECT_FALSE(position.replay.whiteToMove);
    EXPECT_NE(position.strategy->pieceAt(67), nullptr);  // king on g1
    EXPECT_NE(position.strategy->pieceAt(57), nullptr);  // rook on f1
    // Square numbers are the file index times ten plus the rows counted down from rank 8. So h1 is
    // 7*10+7 = 77, and the rook has left it.
    EXPECT_EQ(position.strategy->pieceAt(77), nullptr);

    // The engine's own notation replays too (batch game files).
    testing::UciPosition engine = uciPosition("startpos", testing::words("e2e4 d7d5 e4xd5"));
    EXPECT_EQ(engine.replay.error, "");
    EXPECT_EQ(engine.replay.gameMoves, "e2e4,d7d5,e4xd5");
}

// played counts the moves made before the fault. For example, "e6e5" finds e6 empty, and a second
// e2e3 finds e2 already vacated.
TEST(ReplayMoves, StopsAtTheFirstMoveThatCannotBePlayed) {
    struct Case {
        const char* moves;
        std::size_t played;
        const char* fault;
    };
    const Case cases[] = {
        {"e2e4 xyz e7e5", 1, "unknown move text"},
        {"e2e4 e6e5 g1f3", 1, "no piece"},
        {"e2e4 e2e3", 1, "no piece"},
        {"e2e5 e7e5", 0, "illegal move"},
        {"e2e4 d2d4", 1, "illegal move"},   // White twice
        {"e2e4 e7e5 e1g1", 2, "illegal move"},  // castling through pieces
        {"e2e4q", 0, "illegal move"},       // a letter on a move that does not promote
    };
    for (const Case& c : cases) {
        testing::UciPosition position = uciPosition("startpos", testing::words(c.moves));
        EXPECT_EQ(position.replay.replayed.size(), c.played) << c.moves;
        EXPECT_NE(position.replay.error.find(c.fault), std::string::npos)
            << c.moves << ": " << position.replay.error;
    }
}

// White's pawn on a7 promotes on a8, which is square 0 in the same numbering.
TEST(ReplayMoves, PromotionLetterMakesThatPiece) {
    const char* fen = "4k3/P7/8/8/8/8/8/4K3 w - - 0 1";
    struct Case {
        const char* move;
        bool (*isKind)(const ChessPiece*);
    };
    const Case cases[] = {
        {"a7a8", [](const ChessPiece* p) { return dynamic_cast<const ChessQueen*>(p) != nullptr; }},
        {"a7a8q", [](const ChessPiece* p) { return dynamic_cast<const ChessQueen*>(p) != nullptr; }},
        {"a7a8r", [](const ChessPiece* p) { return dynamic_cast<const ChessRook*>(p) != nullptr; }},
        {"a7a8n", [](const ChessPiece* p) { return dynamic_cast<const ChessKnight*>(p) != nullptr; }},
    };
    for (const Case& c : cases) {
        testing::UciPosition position = uciPosition(fen, {c.move});
        ASSERT_EQ(position.replay.error, "") << c.move;
        const ChessPiece* promoted = position.strategy->pieceAt(0);
        ASSERT_NE(promoted, nullptr) << c.move;
        EXPECT_TRUE(c.isKind(promoted)) << c.move;
        EXPECT_EQ(promoted->color, 0);
        // The new piece must belong to the position's own strategy, not to a detached one.
        EXPECT_EQ(promoted->getStrategy(), position.strategy.get());
        // One entry in allPieces and in White's side list (the second side), none left over.
        const BoardRecord* board = position.strategy->currentBoard();
        EXPECT_EQ(std::count(board->allPieces.begin(), board->allPieces.end(), promoted), 1);
        EXPECT_EQ(std::count(board->secondSidePieces.begin(), board->secondSidePieces.end(),
                             promoted),
                  1);
        // Two kings plus the promoted piece make three entries, so the pawn was removed from
        // allPieces.
        EXPECT_EQ(board->allPieces.size(), 3u);
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
