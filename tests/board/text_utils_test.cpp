/*
 * Table tests for three text helpers: splitText splits on a delimiter of any length, isNumber
 * tells if a text is a plain decimal number, and extractMoves keeps the words that look like
 * moves. Each case streams its input in quotes so that spaces in a failing case are visible.
 */
#include "board/text_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace com::brenod::quillmarch {
namespace {

using Words = std::vector<std::string>;

// Runs of the delimiter and delimiters at either end produce no empty words, and a delimiter
// longer than the text returns the text whole.
TEST(SplitText, DropsEmptyPieces) {
    const struct {
        std::string text;
        std::string delimiter;
        Words words;
    } cases[] = {
        {" a  b ", " ", {"a", "b"}},
        {"", " ", {}},
        {"abc", " ", {"abc"}},
        {"position  startpos moves e2e4", " ", {"position", "startpos", "moves", "e2e4"}},
        {"a,,b,", ",", {"a", "b"}},
        {"a--b--", "--", {"a", "b"}},
        {"ab", "abc", {"ab"}},
        {"abc", "", {"abc"}},  // an empty delimiter never advances: the whole text
        {"", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitText(c.text, c.delimiter), c.words) << "'" << c.text << "'";
    }
}

// Accepted: an optional leading minus, digits, then optionally a dot followed by digits; a plus
// sign, a bare or leading dot, an exponent or any space rejects the text.
TEST(IsNumber, OptionalMinusDigitsAndFraction) {
    const struct {
        std::string text;
        bool number;
    } cases[] = {
        {"5000", true}, {"-3", true},  {"2.75", true},   {"0", true},    {"-0.5", true},
        {"+3", false},  {"3.", false}, {".5", false},    {"1e3", false}, {"12a", false},
        {"", false},    {"-", false},  {"1.2.3", false}, {" 5", false},  {"5 ", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isNumber(c.text), c.number) << "'" << c.text << "'";
    }
}

// The table also fixes edge cases: a leading space yields no moves at all, "1.e4" keeps ".e4", a
// castling with "+" is dropped, and tabs and newlines separate moves.
TEST(ExtractMoves, KeepsOnlyMoveTexts) {
    const struct {
        std::string text;
        Words moves;
    } cases[] = {
        {"position startpos moves e2e4 e7e5", {"e2e4", "e7e5"}},
        {" e2e4", {}},
        {"", {}},
        {"e2e4 xyz e7e5", {"e2e4", "e7e5"}},
        {"1. e2e4", {"e2e4"}},
        {"e2e4|x", {"e2e4"}},
        {"1.e4", {".e4"}},
        {"O-O O-O-O O-O+", {"O-O", "O-O-O"}},
        {"e2e4\t\n e7e5  ", {"e2e4", "e7e5"}},
        {"Nf3 Nbd7 exd5", {"Nf3", "Nbd7", "exd5"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(extractMoves(c.text), c.moves) << "'" << c.text << "'";
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
