#include "board/numbers.h"

#include <stdexcept>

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

}  // namespace com::brenod::quillmarch
