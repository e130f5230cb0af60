/*
 * Checks the number parsers. textToInt and textToDouble read a leading number the way std::stoi
 * and std::stod do, skipping leading spaces and ignoring trailing text. The wholeText forms accept
 * a field only when all of it is the number. Every failure is expected as a std::runtime_error
 * whose message names the conversion and says whether the text was invalid or out of range.
 */
#include "board/numbers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace com::brenod::quillmarch {
namespace {

// 5000ms gives 5000 because parsing stops at the first character that cannot continue the number,
// and 007 reads as decimal 7. The lowest int is written as -2147483647 - 1 because the literal
// 2147483648 does not fit in int before negation.
TEST(TextToInt, AcceptsWhatStoiAccepts) {
    const struct {
        std::string text;
        int value;
    } cases[] = {
        {"42", 42},
        {"-7", -7},
        {"+3", 3},
        {"  12", 12},
        {"5000ms", 5000},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textToInt(c.text), c.value) << c.text;
    }
}

// A lone sign or only spaces is invalid, like an empty text. 2147483648 is one past the largest
// int accepted above, so it is out of range rather than invalid.
TEST(TextToInt, FailuresAreRuntimeErrorsWithStoiTexts) {
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "invalid stoi argument"},
        {"x", "invalid stoi argument"},
        {"-", "invalid stoi argument"},
        {" ", "invalid stoi argument"},
        {"2147483648", "stoi argument out of range"},
        {"-99999999999", "stoi argument out of range"},
    };
    for (const auto& c : cases) {
        try {
            textToInt(c.text);
            ADD_FAILURE() << "no exception for '" << c.text << "'";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.text;
        }
    }
}

TEST(TextToDouble, ValuesAndFailures) {
    EXPECT_DOUBLE_EQ(textToDouble("2.75"), 2.75);
    // The leading space and trailing x are passed over, and the exponent in 1e3 is read. 1e999
    // overflows double and is reported as out of range.
    EXPECT_DOUBLE_EQ(textToDouble(" -0.5x"), -0.5);
    EXPECT_DOUBLE_EQ(textToDouble("1e3"), 1000.0);
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "invalid stod argument"},
        {"abc", "invalid stod argument"},
        {"1e999", "stod argument out of range"},
    };
    for (const auto& c : cases) {
        try {
            textToDouble(c.text);
            ADD_FAILURE() << "no exception for '" << c.text << "'";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.text;
        }
    }
}

// The strict forms take a field that is the number and nothing else.
TEST(WholeTextNumbers, AcceptOnlyTheWholeTextAsTheNumber) {
    const struct {
        std::string text;
        int value;
    } ints[] = {
        {"0", 0}, {"2", 2}, {"-1", -1}, {"+3", 3}, {"007", 7}, {"2147483647", 2147483647},
    };
    // Leading zeros and an explicit plus sign are still accepted by the strict int form.
    for (const auto& c : ints) {
        EXPECT_EQ(wholeTextToInt(c.text), c.value) << c.text;
    }
    const struct {
        std::string text;
        double value;
    } doubles[] = {
        {"0.5", 0.5}, {"-0.25", -0.25}, {"+2", 2.0}, {".5", 0.5}, {"3.", 3.0}, {"0.90", 0.9},
    };
    // The strict double form accepts a point with digits on only one side, as .5 and 3. show.
    for (const auto& c : doubles) {
        EXPECT_DOUBLE_EQ(wholeTextToDouble(c.text), c.value) << c.text;
    }
}

// Any character the number cannot use makes a strict form invalid, including a leading or trailing
// space. So do exponents and hex, and in the double form also inf, nan and a lone point. A text
// that is all digits but too large is out of range instead: 2147483648 for int, and 400 nines for
// double.
TEST(WholeTextNumbers, RefuseTrailingTextFractionsExponentsAndEmptyText) {
    const std::string badInt = "invalid stoi argument";
    const std::string badDouble = "invalid stod argument";
    const struct {
        std::string text;
        bool isDouble;
        std::string message;
    } cases[] = {
        {"2abc", false, badInt},
        {"2.5", false, badInt},
        {"1e3", false, badInt},
        {"", false, badInt},
        {"-", false, badInt},
        {" 2", false, badInt},
        {"2 ", false, badInt},
        {"0x10", false, badInt},
        {"--2", false, badInt},
        {"2147483648", false, "stoi argument out of range"},
        {"-99999999999", false, "stoi argument out of range"},
        {"0.5x", true, badDouble},
        {"1e3", true, badDouble},
        {"1E-2", true, badDouble},
        {"0x1p3", true, badDouble},
        {"inf", true, badDouble},
        {"nan", true, badDouble},
        {"", true, badDouble},
        {".", true, badDouble},
        {"-.", true, badDouble},
        {"1.2.3", true, badDouble},
        {" 0.5", true, badDouble},
        {"1,5", true, badDouble},
        {std::string(400, '9'), true, "stod argument out of range"},
    };
    for (const auto& c : cases) {
        try {
            if (c.isDouble) {
                wholeTextToDouble(c.text);
            } else {
                wholeTextToInt(c.text);
            }
            ADD_FAILURE() << "no exception for '" << c.text << "'";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.text;
        }
    }
}

}  // namespace
}  // namespace com::brenod::quillmarch
