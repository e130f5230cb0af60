/*
 * Checks the move-text helpers: square codes to text and back, classifying and recognising move
 * texts, locating castling squares, spotting captures, and mirroring squares and moves by a half
 * turn of the board. A square code is file * 10 + row, where row is 8 minus the rank, so a8 is 0,
 * a1 is 7 and h1 is 77. Several cases pin down the exact exception messages that short or
 * non-digit texts raise.
 */
#include "board/notation.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "board/square.h"

namespace com::brenod::quillmarch {
namespace {

// Codes off the board still produce text instead of an error, as the last two cases show.
TEST(SquareToText, CornersCentreAndOffBoardCodes) {
    const struct {
        int square;
        std::string text;
    } cases[] = {
        {0, "a8"},  {7, "a1"},  {40, "e8"}, {47, "e1"},
        {70, "h8"}, {77, "h1"}, {9, "a-1"},  // row 9 is rank -1
        {-1, "`9"},                          // no square: the character before 'a' and rank 9
    };
    for (const auto& c : cases) {
        EXPECT_EQ(squareToText(c.square), c.text) << c.square;
    }
}

TEST(SquareHelpers, OnBoardAndMakeSquare) {
    EXPECT_TRUE(isOnBoard(0));
    EXPECT_TRUE(isOnBoard(77));
    EXPECT_FALSE(isOnBoard(-1));
    EXPECT_FALSE(isOnBoard(-11));  // truncating division would give file -1, row -1
    EXPECT_FALSE(isOnBoard(8));
    EXPECT_FALSE(isOnBoard(80));
    // makeSquare(4, 7) is file e with row 7, that is rank 1: 4 * 10 + 7 = 47, e1. A file or row of
    // -1 or 8 gives -1 instead of a code.
    EXPECT_EQ(makeSquare(4, 7), 47);
    EXPECT_EQ(makeSquare(-1, 3), -1);
    EXPECT_EQ(makeSquare(3, -1), -1);
    EXPECT_EQ(makeSquare(8, 0), -1);
    EXPECT_EQ(makeSquare(0, 8), -1);
}

TEST(SquareFromMoveText, FromAndToSquares) {
    // The flag picks the from square (true) or the to square (false): e2 is 4 * 10 + 6 = 46 and e4
    // is 44. A capture mark between the squares is skipped, so e2xd3 gives d3, 35.
    EXPECT_EQ(squareFromMoveText("e2e4", true), 46);
    EXPECT_EQ(squareFromMoveText("e2e4", false), 44);
    EXPECT_EQ(squareFromMoveText("e2xd3", true), 46);
    EXPECT_EQ(squareFromMoveText("e2xd3", false), 35);
    EXPECT_EQ(squareFromMoveText("a8h1", true), 0);
    EXPECT_EQ(squareFromMoveText("a8h1", false), 77);
}

TEST(SquareFromMoveText, OffBoardAndShortTextsGiveNoSquare) {
    // A file beyond h, a rank of 9 or 0, or a text too short to hold the wanted square gives -1
    // rather than throwing.
    EXPECT_EQ(squareFromMoveText("i2i4", false), -1);
    EXPECT_EQ(squareFromMoveText("e9e4", true), -1);
    EXPECT_EQ(squareFromMoveText("e0e4", true), -1);
    EXPECT_EQ(squareFromMoveText("", true), -1);
    EXPECT_EQ(squareFromMoveText("e", true), -1);
    EXPECT_EQ(squareFromMoveText("e2", false), -1);
    EXPECT_EQ(squareFromMoveText("e2e", false), -1);
    EXPECT_EQ(squareFromMoveText("e2xd", false), -1);
}

// A non-digit where the rank should be is not treated as off the board. The rank goes through a
// stoi-style conversion, which is expected to throw a std::runtime_error with this message.
TEST(SquareFromMoveText, NonDigitRankThrowsStoiError) {
    try {
        squareFromMoveText("exe4", true);
        FAIL() << "expected an exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "invalid stoi argument");
    }
}

TEST(ClassifyMoveText, EveryForm) {
    const struct {
        std::string text;
        int kind;
    } cases[] = {
        {"e4", SQUARE_ONLY},
        {"exd5", FILE_CAPTURE},
        {"Nf3", PIECE_TO_SQUARE},
        {"Nxf3", PIECE_CAPTURE},
        {"Nbd7", PIECE_FILE_TO_SQUARE},
        {"Nbxd7", PIECE_FILE_CAPTURE},
        {"N1d2", PIECE_RANK_TO_SQUARE},
        {"N1xd2", PIECE_RANK_CAPTURE},
        {"e2e4", COORDINATE_MOVE},
        {"e2xe4", COORDINATE_MOVE},
        {"O-O", COORDINATE_MOVE},
        {"O-O-O", COORDINATE_MOVE},
        {"e2e4+", COORDINATE_MOVE},
        {"e2e4*x", COORDINATE_MOVE},
        {"+e2e4", NOT_A_MOVE},  // nothing before "+": the whole text is used
        {"", NOT_A_MOVE},
        {"+", NOT_A_MOVE},
        {"hello", NOT_A_MOVE},
        {"x", NOT_A_MOVE},
        // Not moves: the null move, a result, squares off the board.
        {"0000", NOT_A_MOVE},
        {"a1x2", NOT_A_MOVE},
        {"a9a1", NOT_A_MOVE},
        {"e2i4", NOT_A_MOVE},
        {"e2xe0", NOT_A_MOVE},
        {"`2e4", NOT_A_MOVE},
        {"i4", NOT_A_MOVE},
        {"e9", NOT_A_MOVE},
        {"Qh9", NOT_A_MOVE},
        {"1-0", NOT_A_MOVE},
        {"N9d2", NOT_A_MOVE},
        {"Nzd2", NOT_A_MOVE},
        {"ixd5", NOT_A_MOVE},
        {"e7e8q", COORDINATE_MOVE},
    };
    // classifyMoveText returns an enum, compared here as int. Coordinate moves keep
    // COORDINATE_MOVE with a check mark, trailing characters or a promotion letter, while a
    // result, the null move or any off-board square gives NOT_A_MOVE.
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(classifyMoveText(c.text)), c.kind) << c.text;
    }
}

TEST(IsMoveText, CastlingCoordinateAndAlgebraic) {
    const struct {
        std::string text;
        bool move;
    } cases[] = {
        {"O-O", true},    {"O-O-O", true},  {"O-O+", false},     {"", false},
        {"Qh5", true},    {"e2e4", true},   {"e2e4+", true},     {"e1g1", true},
        {"hello", false}, {"moves", false}, {"position", false}, {"1.", false},
        {"0000", false},  {"a1x2", false},  {"e2e9", false},     {"Nf0", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isMoveText(c.text), c.move) << c.text;
    }
}

// A text counts as castling if O-O appears anywhere in it, as xO-Oy shows, or if it is a tested
// king move such as e1g1 or e8c8. The one-square king step e1f1 does not count.
TEST(IsCastlingText, HoldsOOOrIsKingMove) {
    EXPECT_TRUE(isCastlingText("xO-Oy"));
    EXPECT_TRUE(isCastlingText("e1g1"));
    EXPECT_TRUE(isCastlingText("e8c8"));
    EXPECT_FALSE(isCastlingText("e1f1"));
    EXPECT_FALSE(isCastlingText("O-"));
    EXPECT_FALSE(isCastlingText(""));
}

// out receives the king's start, the king's landing, the rook's start and the rook's landing; for
// O-O on side 0 these are 47, 67, 77, 57 (e1, g1, h1, f1). For O-O forms, sides 0 and 2 give
// White's squares, 1 and 3 Black's, and -1 writes four -1s. A king-move text carries its own rank,
// so e1g1 gives White's squares even with side 1.
TEST(CastlingSquares, BySideAndByKingMove) {
    const struct {
        std::string text;
        int side;
        int expected[4];
    } cases[] = {
        {"O-O", 0, {47, 67, 77, 57}},  {"O-O", 1, {40, 60, 70, 50}},  {"O-O", 3, {40, 60, 70, 50}},
        {"O-O", -1, {-1, -1, -1, -1}}, {"O-O-O", 0, {47, 27, 7, 37}}, {"O-O-O", 1, {40, 20, 0, 30}},
        {"O-O-O", 2, {47, 27, 7, 37}}, {"e1g1", 1, {47, 67, 77, 57}}, {"e1c1", 1, {47, 27, 7, 37}},
        {"e8g8", 0, {40, 60, 70, 50}}, {"e8c8", 0, {40, 20, 0, 30}},
    };
    for (const auto& c : cases) {
        // Filling with 9s first makes any entry the function failed to write show up as 9.
        int out[4] = {9, 9, 9, 9};
        castlingSquares(out, c.text, c.side);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(out[i], c.expected[i]) << c.text << " side " << c.side << " index " << i;
        }
    }
}

// A text that is neither an O-O form nor a castling king move returns without writing, so the
// caller's values stay as they were.
TEST(CastlingSquares, UnknownTextLeavesOutputAlone) {
    int out[4] = {1, 2, 3, 4};
    castlingSquares(out, "e2e4", 0);
    castlingSquares(out, "", 1);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[2], 3);
    EXPECT_EQ(out[3], 4);
}

TEST(IsCaptureText, NeedsAnX) {
    EXPECT_TRUE(isCaptureText("e2xd3"));
    EXPECT_FALSE(isCaptureText("e2d3"));
    EXPECT_FALSE(isCaptureText(""));
}

// Mirroring maps file f to 7 - f and rank r to 9 - r, so e2 becomes d7 and a8 becomes h1. A long
// text such as xSMALL_CASTLING comes back unchanged, while ex throws in the next test.
TEST(MirrorSquareText, HalfTurnOfTheBoard) {
    EXPECT_EQ(mirrorSquareText("e2"), "d7");
    EXPECT_EQ(mirrorSquareText("a8"), "h1");
    EXPECT_EQ(mirrorSquareText("h1"), "a8");
    EXPECT_EQ(mirrorSquareText("xSMALL_CASTLING"), "xSMALL_CASTLING");
}

TEST(MirrorSquareText, ShortOrNonDigitTextsThrow) {
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "invalid string position"},
        {"e", "invalid string position"},
        {"ex", "invalid stoi argument"},
    };
    // An empty or one-character text fails on the rank's string position before any conversion. ex
    // gets as far as converting x and fails there.
    for (const auto& c : cases) {
        try {
            mirrorSquareText(c.text);
            ADD_FAILURE() << "no exception for " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.text;
        }
    }
}

// Only the square parts change, and e2e4+ also loses its check mark. Castling texts, the king move
// e1g1 and the dashed e2-e4 come back as they are, and a1h8 swaps into h8a1.
TEST(MirrorMoveText, MovesCapturesAndUnchangedTexts) {
    const struct {
        std::string text;
        std::string mirrored;
    } cases[] = {
        {"e2e4", "d7d5"}, {"e2xd3", "d7xe6"}, {"e4", "d5"},     {"e2e4+", "d7d5"},
        {"Mate", "Mate"}, {"O-O", "O-O"},     {"e1g1", "e1g1"}, {"e2-e4", "e2-e4"},
        {"", ""},         {"O-O-O", "O-O-O"}, {"a1h8", "h8a1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mirrorMoveText(c.text), c.mirrored) << c.text;
    }
}

TEST(MirrorMoveText, TooShortTextsThrowInsteadOfReadingPastTheEnd) {
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"e", "invalid string position"},   {"e2e", "invalid string position"},
        {"e2x", "invalid string position"}, {"e2xd", "invalid string position"},
        {"Nf3", "invalid stoi argument"},
    };
    // Texts that begin a coordinate move but stop before the second square fail on the string
    // position. Nf3 reaches the rank conversion of a letter and fails there.
    for (const auto& c : cases) {
        try {
            mirrorMoveText(c.text);
            ADD_FAILURE() << "no exception for " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.text;
        }
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
