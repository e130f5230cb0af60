#include "board/numbers.h"

#include <stdexcept>

#include "board/text_utils.h"

namespace com::brenod::quillmarch {

int textToInt(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (const std::invalid_argument&) {
        throw std::runtime_error("invalid stoi argument");
    } catch (const std::out_of_range&) {
        throw std::runtime_error("stoi argument out of range");
    }
}

double textToDouble(const std::string& text) {
    try {
        return std::stod(text);
    } catch (const std::invalid_argument&) {
        throw std::runtime_error("invalid stod argument");
    } catch (const std::out_of_range&) {
        throw std::runtime_error("stod argument out of range");
    }
}

int wholeTextToInt(const std::string& text) {
    if (!isWholeNumber(text)) {
        throw std::runtime_error("invalid stoi argument");
    }
    // The shape is checked; only the range is left for stoi to judge.
    return textToInt(text);
}

double wholeTextToDouble(const std::string& text) {
    if (!isDecimalFraction(text)) {
        throw std::runtime_error("invalid stod argument");
    }
    // A long run of digits can still overflow, or underflow past the smallest double.
    return textToDouble(text);
}

}  // namespace com::brenod::quillmarch
