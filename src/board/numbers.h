#pragma once

#include <string>

namespace com::brenod::quillmarch {

// Checked conversions for every number that comes from input text. They accept what std::stoi
// and std::stod accept (leading white space, a sign, trailing text ignored) but report failure
// as std::runtime_error, so callers catch one exception type.

// Throws std::runtime_error("invalid stoi argument") or ("stoi argument out of range").
int textToInt(const std::string& text);

// Throws std::runtime_error("invalid stod argument") or ("stod argument out of range").
double textToDouble(const std::string& text);

}  // namespace com::brenod::quillmarch
