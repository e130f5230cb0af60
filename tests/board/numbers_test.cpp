#include "board/numbers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace com::brenod::quillmarch {
namespace {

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

}  // namespace
}  // namespace com::brenod::quillmarch
