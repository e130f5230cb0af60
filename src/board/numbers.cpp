#include "board/numbers.h"

#include <cctype>
#include <stdexcept>

namespace com::brenod::quillmarch {

namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The position after an optional leading sign.
std::size_t afterSign(const std::string& text) {
    return !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
}

bool isWholeNumber(const std::string& text) {
    const std::size_t start = afterSign(text);
    if (start == text.size()) {
        return false;
    }
    for (std::size_t i = start; i < text.size(); ++i) {
        if (!isDigit(text[i])) {
            return false;
        }
    }
    return true;
}

bool isDecimalFraction(const std::string& text) {
    bool digitSeen = false;
    bool pointSeen = false;
    for (std::size_t i = afterSign(text); i < text.size(); ++i) {
        if (isDigit(text[i])) {
            digitSeen = true;
        } else if (text[i] == '.' && !pointSeen) {
            pointSeen = true;
        } else {
            return false;
        }
    }
    return digitSeen;
}

}  // namespace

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
